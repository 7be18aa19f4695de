#include "platform/sys/move_aside.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace sys {

namespace {

// Far more than any learner keeps; a folder full of them is a fault to report, not to search on.
constexpr int kMaxDamagedCopies = 1000;

}  // namespace

bool MoveAside(const char* path, std::string& movedTo, std::string* reason) {
    movedTo.clear();
    int error = ENOENT;
    for (int n = 1; path && *path && n <= kMaxDamagedCopies; ++n) {
        const std::string name = std::string(path) + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n));
        // RENAME_NOREPLACE fails on a name already taken instead of replacing it, with no race between a
        // test and the rename.
        if (::renameat2(AT_FDCWD, path, AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
            movedTo = name;
            return true;
        }
        error = errno;
        if (error != EEXIST) break;
    }
    if (reason) *reason = error == EEXIST ? "too many damaged copies beside it" : std::strerror(error);
    return false;
}

}  // namespace sys
