#pragma once
#include <string>

namespace sys {

// Holds a folder for one program at a time: an exclusive lock on the folder itself, which the kernel drops
// when the process ends however it ends, so a program that died never keeps a later one out. The folder
// rather than a file in it is locked, since a file could be deleted or renamed over (the installer
// refreshes files that way) while the program runs, and a new one would lock afresh beside it.
class FolderLock {
public:
    enum class Outcome {
        Held,          // this program holds the folder now
        InUse,         // another program holds it
        NotLockable,   // the folder cannot be opened or locked here (the reason says why)
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock on `folder` without waiting; a lock already held by this object is let go first.
    Outcome Take(const std::string& folder);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }
    const std::string& Reason() const { return m_reason; }

private:
    int m_fd = -1;
    std::string m_reason;
};

}  // namespace sys
