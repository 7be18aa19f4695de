#include "tools/shipped/shipped_file.h"

#include <filesystem>

#include "platform/sys/record_file.h"

namespace shipped {

bool WriteShippedFile(const std::string& path, const void* data, size_t size) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (!sys::WriteRecordFile(path.c_str(), data, size)) return false;
    fs::permissions(path, fs::perms(0644), ec);
    return !ec;
}

}  // namespace shipped
