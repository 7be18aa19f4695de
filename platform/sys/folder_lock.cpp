#include "platform/sys/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sys {

FolderLock::~FolderLock() { Release(); }

void FolderLock::Release() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

FolderLock::Outcome FolderLock::Take(const std::string& folder) {
    Release();
    m_reason.clear();
    // Close-on-exec: a program started from this one (the desktop's opener, a browser it starts) must not
    // inherit the lock and keep the folder held after this program has ended.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        m_reason = std::strerror(errno);
        return Outcome::NotLockable;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return Outcome::InUse;
        m_reason = std::strerror(error);
        return Outcome::NotLockable;
    }
    m_fd = fd;
    return Outcome::Held;
}

}  // namespace sys
