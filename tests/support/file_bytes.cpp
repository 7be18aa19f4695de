/*
 * Whole-file helpers for tests, in which a failed write or time change throws while a failed read
 * just gives no bytes.
 */
#include "tests/support/file_bytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/time.h>

namespace testing_support {

void WriteBytes(const std::string& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A failed open leaves the stream in error too, so one check covers both steps.
    if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteBytes(path, bytes.data(), bytes.size());
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) {
    struct stat st {};
    // stat follows links: a folder counts as existing, a link to nothing does not.
    return ::stat(path.c_str(), &st) == 0;
}

void SetModificationTime(const std::string& path, int64_t secondsSinceEpoch) {
    // Access time comes first, then modification time; both get the same second.
    struct timeval times[2] = {{static_cast<time_t>(secondsSinceEpoch), 0},
                               {static_cast<time_t>(secondsSinceEpoch), 0}};
    if (::utimes(path.c_str(), times) != 0) throw std::runtime_error("utimes failed on " + path);
}

}  // namespace testing_support
