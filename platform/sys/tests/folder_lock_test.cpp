/*
 * Tests FolderLock between real processes: forked children take or try the lock and answer through
 * an exit status or a pipe, while the parent compares the answer with what it expects. The lock
 * has to end with its object, with a killed holder, and on Release even while a program started
 * meanwhile is still running.
 */
#include "platform/sys/folder_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_install_dir.h"

namespace {

using Outcome = sys::FolderLock::Outcome;

// What another process finds when it tries the folder.
Outcome TakenByAnotherProcess(const std::string& folder) {
    // The exit status carries the child's Outcome back, which works for values from 0 to 255. The
    // child leaves by _exit, so it runs no destructor on the lock objects that fork copied from
    // the parent.
    const pid_t child = ::fork();
    if (child == 0) {
        sys::FolderLock lock;
        ::_exit(static_cast<int>(lock.Take(folder)));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<Outcome>(WEXITSTATUS(status));
}

TEST(FolderLockTest, OneProcessAtATimeHoldsAFolderAndTheLockEndsWithItsHolder) {
    testing_support::TempInstallDir dir;
    const std::string folder = dir.Path();
    {
        sys::FolderLock lock;
        ASSERT_EQ(lock.Take(folder), Outcome::Held) << lock.Reason();
        EXPECT_EQ(TakenByAnotherProcess(folder), Outcome::InUse);
        // Another folder is free all the same.
        std::filesystem::create_directory(folder + "/other");
        EXPECT_EQ(TakenByAnotherProcess(folder + "/other"), Outcome::Held);
    }
    EXPECT_EQ(TakenByAnotherProcess(folder), Outcome::Held) << "released with its object";
}

TEST(FolderLockTest, AHolderKilledWithoutCleaningUpLeavesTheFolderFree) {
    testing_support::TempInstallDir dir;
    int ready[2];
    // The pipe makes the parent wait until the child has tried the lock; otherwise the check for
    // InUse could run before Take.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        sys::FolderLock lock;
        const char held = lock.Take(dir.Path()) == Outcome::Held ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    EXPECT_EQ(TakenByAnotherProcess(dir.Path()), Outcome::InUse);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // SIGKILL lets no destructor run, and waitpid has confirmed the holder's end, so only the
    // system itself can have freed the folder.
    EXPECT_EQ(TakenByAnotherProcess(dir.Path()), Outcome::Held);
    ::close(ready[0]);
    ::close(ready[1]);
}

// The kernel's name for the running program, with its trailing newline; empty when the process is
// gone.
std::string ReadComm(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FolderLockTest, AProgramItStartsDoesNotInheritTheLock) {
    testing_support::TempInstallDir dir;
    sys::FolderLock lock;
    ASSERT_EQ(lock.Take(dir.Path()), Outcome::Held);
    // A child that outlives its parent's lock: it runs a program, as the desktop's opener is run.
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl("/bin/sleep", "sleep", "5", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Only once the new program runs is the child's copy of the lock gone, if it is.
    for (int i = 0; i < 500 && ReadComm(child) != "sleep\n"; ++i) ::usleep(10000);
    // The loop gives up after 500 rounds of 10 ms, about 5 seconds, so a program that never
    // started is caught here.
    ASSERT_EQ(ReadComm(child), "sleep\n");
    lock.Release();
    // The child is still running here, so a lock it had inherited would show up as InUse.
    EXPECT_EQ(TakenByAnotherProcess(dir.Path()), Outcome::Held);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST(FolderLockTest, AMissingFolderCannotBeLockedAndSaysWhy) {
    sys::FolderLock lock;
    EXPECT_EQ(lock.Take("/nonexistent/tavelion"), Outcome::NotLockable);
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_NE(lock.Reason(), "");
}

}  // namespace
