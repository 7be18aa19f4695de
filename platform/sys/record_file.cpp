#include "platform/sys/record_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

bool WriteAll(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Reads until `capacity` bytes are in or the file ends; the count read, or -1 on a read error.
long ReadUpTo(int fd, unsigned char* bytes, size_t capacity) {
    size_t total = 0;
    while (total < capacity) {
        const ssize_t n = ::read(fd, bytes + total, capacity - total);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        total += static_cast<size_t>(n);
    }
    return static_cast<long>(total);
}

}  // namespace

int OpenRegularFile(const char* path) {
    if (!path) return -1;
    // Without O_NONBLOCK the open itself would wait for a pipe's writer, before fstat could refuse it.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool ReadWholeFile(const char* path, size_t maxBytes, std::vector<uint8_t>& bytes) {
    bytes.clear();
    const int fd = OpenRegularFile(path);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && st.st_size > 0 && static_cast<unsigned long long>(st.st_size) <= maxBytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(st.st_size));
        ok = ReadUpTo(fd, bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
    }
    ::close(fd);
    if (!ok) bytes.clear();
    return ok;
}

long ReadRecordFile(const char* path, void* buffer, size_t capacity) {
    const int fd = OpenRegularFile(path);
    if (fd < 0) return -1;
    const long total = ReadUpTo(fd, static_cast<unsigned char*>(buffer), capacity);
    ::close(fd);
    return total;
}

bool WriteRecordFile(const char* path, const void* data, size_t size) {
    mode_t mode = S_IRUSR | S_IWUSR;
    struct stat old {};
    if (::stat(path, &old) == 0) {
        if (!S_ISREG(old.st_mode)) return false;
        mode = old.st_mode & 07777;
    }

    std::string temp = std::string(path) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, data, size) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool FileExists(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<int64_t> FileModificationTime(const char* path) {
    struct stat st {};
    if (::stat(path, &st) != 0) return std::nullopt;
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

bool RemoveFile(const char* path) {
    return ::unlink(path) == 0;
}

}  // namespace sys
