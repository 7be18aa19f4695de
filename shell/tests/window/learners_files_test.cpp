// The learner's files at start and at exit of the running program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/statusbr.h>
#include <wx/timer.h>

#include "data/install_folders.h"
#include "data/learner_files.h"
#include "shell/tests/window/app_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/lesson_fixture.h"
#include "tests/support/unreadable_file.h"

namespace {

using testing_support::Exists;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Ends the message boxes the program shows, keeping what they said.
class MessageCatcher {
public:
    // A modal message box runs an event loop of its own inside the call that opened it, so the
    // test's code stands still until the box ends. The timer still fires in that inner loop, and
    // that is how a box can be read and ended from here.
    MessageCatcher() {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* box = dynamic_cast<wxGenericMessageDialog*>(window);
                // EndModal may be called only on a dialog that is running modally; a box not yet
                // at that point is met again at a later tick, 50 ms on.
                if (box && box->IsModal()) {
                    m_messages.push_back(box->GetMessage().utf8_string());
                    box->EndModal(wxID_OK);
                }
            }
        });
        m_timer.Start(50);
    }
    const std::vector<std::string>& Messages() const { return m_messages; }

private:
    wxTimer m_timer;
    std::vector<std::string> m_messages;
};

// Three leftovers carry ".tavelion-part-" and six characters after a real file's name, one in each
// place where such files are saved here; the other two only look temporary.
class InterruptedSavesTest : public RunningAppTest {
protected:
    void PrepareInstallation() override {
        for (const char* name : {"text/savedlsn.tavelion-part-Ab12Cd", "lists/0.tavelion-part-000001",
                                 "options.txt.tavelion-part-zzzzzz", "text/notes.tmp", "lists/0.XXXXXX"}) {
            WriteBytes(name, "x", 1);
        }
    }
};

TEST_F(InterruptedSavesTest, OurOwnTemporariesAreRemovedAtTheNextStart) {
    ASSERT_TRUE(m_bStarted);
    EXPECT_FALSE(Exists("text/savedlsn.tavelion-part-Ab12Cd"));
    EXPECT_FALSE(Exists("lists/0.tavelion-part-000001"));
    EXPECT_FALSE(Exists("options.txt.tavelion-part-zzzzzz"));
    // These two lack the marker, so they must survive: a cleanup that went by ".tmp" or by any
    // six-character ending would take files that are not the program's.
    EXPECT_TRUE(Exists("text/notes.tmp"));
    EXPECT_TRUE(Exists("lists/0.XXXXXX"));
}

// A working lesson with list 0 whose file, and the options, cannot be read.
class UnreadableFilesTest : public RunningAppTest {
protected:
    // The order matters: the list's bytes are kept while the file can still be read, and m_asUser
    // is set last. Mode bits alone do not stop a process that runs as root, so the files count as
    // unreadable only while m_asUser holds a value.
    void PrepareInstallation() override {
        testing_support::WriteLessonWithLists("text/savedlsn", {0, 3});
        m_list = ReadBytes("lists/0");
        WriteBytes("options.txt", m_options);
        testing_support::MakeUnreadable("lists/0");
        testing_support::MakeUnreadable("options.txt");
        m_asUser.emplace();
    }
    // Runs before the base class and its m_dir are torn down, so the paths still exist. Resetting
    // m_asUser again after the test has done so has no effect.
    ~UnreadableFilesTest() override {
        m_asUser.reset();
        std::filesystem::permissions(m_dir.Path() + "/lists/0", std::filesystem::perms::owner_all);
        std::filesystem::permissions(m_dir.Path() + "/options.txt", std::filesystem::perms::owner_all);
    }
    std::vector<uint8_t> m_list;
    // A fixed pattern, compared byte for byte after the exit: options written over the file would
    // not match it.
    std::vector<uint8_t> m_options = std::vector<uint8_t>(92, 0x33);
    std::optional<testing_support::WithoutFileOverride> m_asUser;
};

TEST_F(UnreadableFilesTest, TheyAreNamedAtStartAndNeverWrittenOverAtExit) {
    ASSERT_TRUE(m_bStarted);
    const std::string status = g_pMainFrame->GetStatusBar()->GetStatusText(0).utf8_string();
    EXPECT_NE(status.find("options.txt"), std::string::npos) << status;
    EXPECT_NE(status.find("lists/0"), std::string::npos) << status;
    // Gives list 0 a content in memory that differs from its file, so a save that went through
    // would show in the comparison below.
    g_ListRecords[0].nWordCount = 9;
    // Must exist before Close, which would otherwise wait on a box that nobody answers.
    MessageCatcher catcher;
    Close();
    EXPECT_EQ(m_pApp->ExitStatus(), 1);
    ASSERT_EQ(catcher.Messages().size(), 1u);
    EXPECT_NE(catcher.Messages()[0].find("lists/0: it could not be read"), std::string::npos) << catcher.Messages()[0];
    // The bytes can be read back only after this, since the files keep their unreadable modes
    // until the destructor.
    m_asUser.reset();
    EXPECT_EQ(ReadBytes("lists/0"), m_list);
    EXPECT_EQ(ReadBytes("options.txt"), m_options);
    EXPECT_EQ(ReadBytes("lists/3").size(), sizeof(ListRecord));  // the others are saved as ever
}

class FailedSaveTest : public RunningAppTest {
protected:
    void PrepareInstallation() override { testing_support::WriteLessonWithLists("text/savedlsn", {0}); }
};

// The folder goes after the start, so the lists were loaded but have nowhere to be saved. The
// lesson lies in text/ and must still be written in full: one failed file does not stop the
// others.
TEST_F(FailedSaveTest, TheLearnerIsToldWhichFilesWereNotSavedAndWhy) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(RunFrames(2));
    std::filesystem::remove_all("lists");
    MessageCatcher catcher;
    Close();
    EXPECT_EQ(m_pApp->ExitStatus(), 1);
    ASSERT_EQ(catcher.Messages().size(), 1u);
    EXPECT_NE(catcher.Messages()[0].find("lists/0: No such file or directory"), std::string::npos)
        << catcher.Messages()[0];
    EXPECT_EQ(ReadBytes("text/savedlsn").size(), sizeof(LessonData));
}

// The counterpart to the failures: the same lesson with its folders intact must end with status 0
// and no box.
TEST_F(FailedSaveTest, WhenEverythingIsSavedTheStatusIsZeroAndNothingIsShown) {
    ASSERT_TRUE(m_bStarted);
    MessageCatcher catcher;
    Close();
    EXPECT_EQ(m_pApp->ExitStatus(), 0);
    EXPECT_TRUE(catcher.Messages().empty());
}

#ifdef TAVELION_PROGRAM
// The program itself, copied into an installation folder's bin/ and ended by a stop signal.
struct Finished {
    // Holds the exit code, or 128 plus the signal's number when a signal ended the program, as
    // shells report it: 143 for SIGTERM (15), 137 for SIGKILL (9).
    int status = -1;
    std::string error;
};

bool HandlesStopSignals(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // SigCgt is a hexadecimal mask of the caught signals in which signal n has bit n - 1.
        // SIGTERM is 15, so a mask of 4000 shifted right by 14 gives 1. substr(7) drops the label,
        // and stoull skips the blank after it.
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

// Starts `install`/bin/tavelion in `cwd`, stops it once it handles the stop signal, and waits for its end.
Finished RunAndStop(const std::string& install, const std::string& cwd, const std::string& errorFile) {
    Finished result;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child leaves with _exit, so the test process's exit handlers and buffered output are
        // not run a second time. 120 means that the folder could not be entered, 121 that the
        // program could not be started.
        if (::chdir(cwd.c_str()) != 0) ::_exit(120);
        const int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0) ::dup2(err, 2);
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        const std::string program = install + "/bin/tavelion";
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(121);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A signal sent before the handler is in place would kill the program by default, giving 143
    // and no saves at exit.
    while (!HandlesStopSignals(pid) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    // Polls instead of blocking, so that a program that hangs can be killed 90 seconds after the
    // start; the loop then goes on until the killed child is collected.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline + std::chrono::seconds(30)) ::kill(pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const std::vector<uint8_t> text = ReadBytes(errorFile);
    result.error.assign(text.begin(), text.end());
    return result;
}

void Install(const std::string& folder) {
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(folder) / "bin");
    for (const char* sub : kInstallFolders) fs::create_directories(fs::path(folder) / sub);
    fs::copy_file(TAVELION_PROGRAM, fs::path(folder) / "bin/tavelion");
}

// The current folder is the parent of the installation, so a path resolved against it would leave
// options.txt there, which the last check rules out.
TEST(InstalledProgram, StartedFromAnotherFolderItWorksInItsInstallationFolder) {
    testing_support::TempInstallDir elsewhere;
    const std::string install = elsewhere.Path() + "/install";
    Install(install);
    testing_support::WriteLessonWithLists((install + "/text/savedlsn").c_str(), {0});
    const Finished run = RunAndStop(install, elsewhere.Path(), elsewhere.Path() + "/error.txt");
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_TRUE(Exists(install + "/options.txt"));
    EXPECT_TRUE(Exists(install + "/text/score.twb"));
    EXPECT_FALSE(Exists(elsewhere.Path() + "/options.txt"));
}

// An installation folder on a file system of its own that takes no writes at the exit.
TEST(InstalledProgram, SavesThatFailAtExitAreNamedAndTheStatusIsNotZero) {
    struct Case {
        const char* name;
        bool readOnly;
        const char* reason;
    } cases[] = {{"read-only", true, "Read-only file system"}, {"full", false, "No space left on device"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempInstallDir outside;
        const std::string install = outside.Path() + "/install";
        std::filesystem::create_directory(install);
        // Room for the program (its size differs from preset to preset) and the lesson, and little more.
        const auto room = std::filesystem::file_size(TAVELION_PROGRAM) + (8u << 20);
        const std::string size = "size=" + std::to_string(room);
        // Mounting needs privileges that a test run often lacks, hence the skip. The size is the
        // program's own plus 8 MiB (8 << 20 is 8388608 bytes).
        if (::mount("tavelion-test", install.c_str(), "tmpfs", 0, size.c_str()) != 0) {
            GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
        }
        Install(install);
        testing_support::WriteLessonWithLists((install + "/text/savedlsn").c_str(), {0});
        if (c.readOnly) {
            // Read-only only now, because the program and the lesson had to be copied in first.
            ASSERT_EQ(::mount(nullptr, install.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        } else {
            // Everything that is left is taken.
            std::ofstream filler(install + "/filler", std::ios::binary);
            // Blocks of 64 KiB are written until the stream fails, which is the sign that the file
            // system is full.
            const std::vector<char> block(1 << 16, 1);
            while (filler.write(block.data(), block.size())) {
            }
        }
        // The error file lies outside the mounted folder, which takes no more writes.
        const Finished run = RunAndStop(install, outside.Path(), outside.Path() + "/error.txt");
        EXPECT_EQ(run.status, 1) << run.error;
        // Said at start, before any work of the session (the message box went with the stop signal)...
        const size_t warned = run.error.find("Your work cannot be saved in these folders of " + install + ":\n./: " +
                                             std::string(c.reason));
        // The exit message is searched for from behind this hit, so the warning at start cannot
        // stand in for it.
        EXPECT_NE(warned, std::string::npos) << run.error;
        // ... and again at exit, file by file.
        EXPECT_NE(run.error.find("could not be saved", warned == std::string::npos ? 0 : warned + 1), std::string::npos)
            << run.error;
        // Each file must appear with the system's own reason, so a single general message would
        // not pass.
        for (const char* file : {"options.txt", "text/savedlsn", "lists/0", "text/score.twb"}) {
            EXPECT_NE(run.error.find(std::string(file) + ": " + c.reason), std::string::npos) << file << "\n"
                                                                                               << run.error;
        }
        ::umount2(install.c_str(), MNT_DETACH);
    }
}
#endif

}  // namespace
