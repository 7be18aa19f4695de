/*
 * Create opens a temporary beside the target, Write and WriteAt fill it through its descriptor,
 * and Commit renames it into place or Discard deletes it. An open descriptor means a temporary is
 * pending. The first failure sticks: later writes are refused and Commit deletes the temporary
 * instead of renaming it, so a caller may check Commit alone. The two functions at the end find
 * and delete leftovers by name, without an AtomicFile object.
 */
#include "platform/sys/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

AtomicFile::~AtomicFile() { Discard(); }

// Keeps the first reason only, since later errors are often consequences of it. Returns false so
// that callers can return its result directly.
bool AtomicFile::Fail(int error) {
    if (!m_failed) m_reason = std::strerror(error);
    m_failed = true;
    return false;
}

bool AtomicFile::Create(const char* path) {
    Discard();
    m_failed = false;
    m_reason.clear();
    m_size = 0;
    if (!path || !*path) return Fail(ENOENT);
    mode_t mode = S_IRUSR | S_IWUSR;
    struct stat old {};
    if (::stat(path, &old) == 0) {
        if (!S_ISREG(old.st_mode)) {
            m_failed = true;
            m_reason = S_ISDIR(old.st_mode) ? "it is a folder" : "it is not a regular file";
            return false;
        }
        // Its owner must still read and write it: a take saved over a mode-000 file must play back.
        mode = (old.st_mode & 07777) | S_IRUSR | S_IWUSR;
    }
    m_path = path;
    m_tempPath = m_path + kTemporaryMarker + "XXXXXX";
    // mkstemp writes the chosen name over the six X's in place, so m_tempPath then names the real
    // file.
    const int fd = ::mkstemp(m_tempPath.data());
    if (fd < 0) {
        m_tempPath.clear();
        return Fail(errno);
    }
    m_fd = fd;
    if (::fchmod(m_fd, mode) != 0) {
        // Fail comes first because the close and unlink in Discard may change errno; Discard
        // leaves the reason readable.
        Fail(errno);
        Discard();
        return false;
    }
    return true;
}

bool AtomicFile::WriteAt(uint64_t offset, const void* data, size_t size) {
    if (m_fd < 0 || m_failed) return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        // pwrite may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = ::pwrite(m_fd, bytes, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(errno);
        if (n == 0) return Fail(ENOSPC);
        bytes += n;
        size -= static_cast<size_t>(n);
        offset += static_cast<uint64_t>(n);
    }
    return true;
}

bool AtomicFile::Write(const void* data, size_t size) {
    if (!WriteAt(m_size, data, size)) return false;
    m_size += size;
    return true;
}

bool AtomicFile::Commit() {
    if (m_fd < 0) return false;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    if (!m_failed && ::fsync(m_fd) != 0) Fail(errno);
    if (::close(m_fd) != 0) Fail(errno);
    m_fd = -1;
    if (!m_failed && ::rename(m_tempPath.c_str(), m_path.c_str()) != 0) Fail(errno);
    if (m_failed) ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
    return !m_failed;
}

void AtomicFile::Discard() {
    if (m_fd < 0) return;
    ::close(m_fd);
    m_fd = -1;
    ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
}

bool IsTemporaryName(const std::string& name) {
    const size_t marker = sizeof(kTemporaryMarker) - 1;
    // At least one character must precede the marker. For "lesson.tavelion-part-Ab12Cd", 27
    // characters with a 15-character marker, the marker is expected at 27 - 6 - 15 = 6.
    if (name.size() <= marker + 6) return false;
    const size_t at = name.size() - 6 - marker;
    if (name.compare(at, marker, kTemporaryMarker) != 0) return false;
    for (size_t i = name.size() - 6; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

int RemoveTemporaries(const char* folder) {
    DIR* dir = ::opendir(folder && *folder ? folder : ".");
    if (!dir) return 0;
    const std::string prefix = folder && *folder ? std::string(folder) + "/" : std::string();
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name)) continue;
        const std::string path = prefix + entry->d_name;
        struct stat st {};
        // Never follows a link: only a file we made ourselves is removed.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::unlink(path.c_str()) == 0) {
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

}  // namespace sys
