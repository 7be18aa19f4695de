/*
 * Puts files into the installation folder, and skips the work when it is not wanted. Both entry
 * points share one writing step and differ in what stops them first: identical bytes in one,
 * anything at all at the path in the other.
 */
#include "tools/shipped/shipped_file.h"

#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

#include "platform/sys/record_file.h"

namespace shipped {

namespace {

bool HoldsExactly(const std::string& path, const void* data, size_t size) {
    std::vector<uint8_t> bytes;
    const sys::ReadResult read = sys::ReadFileBytes(path.c_str(), size, bytes);
    return read.outcome == sys::ReadOutcome::Read && bytes.size() == size &&
           (size == 0 || std::memcmp(bytes.data(), data, size) == 0);
}

bool Write(const std::string& path, const void* data, size_t size) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    // A failure here is not checked, because the write below fails too when the folder is missing.
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (!sys::WriteRecordFile(path.c_str(), data, size)) return false;
    // Success clears the error code, so the result does not carry over an earlier folder error.
    fs::permissions(path, fs::perms(0644), ec);
    return !ec;
}

}  // namespace

bool WriteShippedFile(const std::string& path, const void* data, size_t size) {
    if (HoldsExactly(path, data, size)) return true;
    return Write(path, data, size);
}

bool WriteStartingFile(const std::string& path, const void* data, size_t size) {
    struct stat st {};
    // lstat looks at a link itself, so even a dangling one counts as present and gives false
    // instead of being written through.
    if (::lstat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode);
    return Write(path, data, size);
}

}  // namespace shipped
