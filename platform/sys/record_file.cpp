#include "platform/sys/record_file.h"

#include "platform/sys/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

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

namespace {

void Tell(std::string* reason, const std::string& text) {
    if (reason) *reason = text;
}

}  // namespace

int OpenRegularFile(const char* path, uint64_t maxBytes, std::string* reason) {
    if (!path) return -1;
    // A device is not even opened: opening some of them does something. What is regular now is checked
    // again once open, as it may have been swapped meanwhile.
    struct stat before {};
    if (::stat(path, &before) == 0 && !S_ISREG(before.st_mode)) {
        Tell(reason, S_ISDIR(before.st_mode) ? "it is a folder" : "it is not a regular file");
        return -1;
    }
    // Without O_NONBLOCK the open itself would wait for a pipe's writer, before fstat could refuse it.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        Tell(reason, std::strerror(errno));
        return -1;
    }
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0) {
        Tell(reason, std::strerror(errno));
    } else if (S_ISDIR(st.st_mode)) {
        Tell(reason, "it is a folder");
    } else if (!S_ISREG(st.st_mode)) {
        Tell(reason, "it is not a regular file");
    } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        Tell(reason, "it is larger than " + std::to_string(maxBytes) + " bytes");
    } else if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        Tell(reason, std::strerror(errno));
    } else {
        return fd;
    }
    ::close(fd);
    return -1;
}

FILE* OpenRegularStream(const char* path, uint64_t maxBytes) {
    const int fd = OpenRegularFile(path, maxBytes);
    if (fd < 0) return nullptr;
    FILE* file = ::fdopen(fd, "rb");
    if (!file) ::close(fd);
    return file;
}

namespace {

// Opens for one of the readers below: a missing file is told apart from one that is refused.
int OpenForRead(const char* path, uint64_t maxBytes, ReadResult& result) {
    std::string reason;
    const int fd = OpenRegularFile(path, maxBytes, &reason);
    if (fd >= 0) return fd;
    struct stat st {};
    // A dangling link is as missing as no file at all.
    const bool missing = path && ::stat(path, &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
    result.outcome = missing ? ReadOutcome::Missing : ReadOutcome::Refused;
    if (!missing) result.reason = reason;
    return -1;
}

}  // namespace

ReadResult ReadRecord(const char* path, void* buffer, size_t capacity) {
    ReadResult result;
    const int fd = OpenForRead(path, UINT64_MAX, result);
    if (fd < 0) return result;
    const int error = (result.count = ReadUpTo(fd, static_cast<unsigned char*>(buffer), capacity)) < 0 ? errno : 0;
    ::close(fd);
    result.outcome = error ? ReadOutcome::Refused : ReadOutcome::Read;
    if (error) result.reason = std::strerror(error);
    return result;
}

ReadResult ReadFileBytes(const char* path, size_t maxBytes, std::vector<uint8_t>& bytes) {
    bytes.clear();
    ReadResult result;
    const int fd = OpenForRead(path, maxBytes, result);
    if (fd < 0) return result;
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0) {
        error = errno;
    } else {
        bytes.resize(static_cast<size_t>(st.st_size));
        result.count = ReadUpTo(fd, bytes.data(), bytes.size());
        if (result.count < 0) error = errno;
        // A file that grew meanwhile is read up to the size it had; one that shrank gives its bytes.
        if (result.count >= 0) bytes.resize(static_cast<size_t>(result.count));
    }
    ::close(fd);
    result.outcome = error ? ReadOutcome::Refused : ReadOutcome::Read;
    if (error) {
        result.reason = std::strerror(error);
        result.count = -1;
        bytes.clear();
    }
    return result;
}

bool ReadWholeFile(const char* path, size_t maxBytes, std::vector<uint8_t>& bytes) {
    const int fd = OpenRegularFile(path, maxBytes);
    bytes.clear();
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && st.st_size > 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(st.st_size));
        ok = ReadUpTo(fd, bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
    }
    ::close(fd);
    if (!ok) bytes.clear();
    return ok;
}

long ReadRecordFile(const char* path, void* buffer, size_t capacity) {
    const ReadResult result = ReadRecord(path, buffer, capacity);
    return result.outcome == ReadOutcome::Read ? result.count : -1;
}

bool WriteRecordFile(const char* path, const void* data, size_t size, std::string* reason) {
    AtomicFile file;
    const bool ok = file.Create(path) && file.Write(data, size) && file.Commit();
    if (!ok) Tell(reason, file.Reason());
    return ok;
}

bool FileExists(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool PathExists(const char* path) {
    struct stat st {};
    return ::lstat(path, &st) == 0;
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
