// The program itself on a desktop of its own: an X server with a window manager, or a headless Wayland
// compositor with XWayland. Each test starts its own server, so nothing else on the display interferes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "data/lesson_data.h"
#include "data/options_data.h"
#include "platform/sys/record_file.h"
#include "data/list_record.h"
#include "tests/support/lesson_fixture.h"
#include "tests/support/desktop_session.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

#ifdef TAVELION_PROGRAM
namespace {

using testing_support::ChildProcess;
using testing_support::Exists;
using testing_support::ReadBytes;

const char* const kTitle = "Tavelion - Spanish. S. American";

// The program started in the installation folder that is the current folder, on `display`: a copy of it in
// the folder's bin/ (made by the first start), since the program works in the folder that holds its bin/.
bool StartProgram(ChildProcess& program, const std::string& display, std::vector<std::string> environment = {},
                  const std::string& output = "program-output.txt") {
    environment.push_back("DISPLAY=" + display);
    environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    std::filesystem::create_directories("bin");
    if (!Exists("bin/tavelion")) {
        std::error_code ec;
        std::filesystem::copy_file(TAVELION_PROGRAM, "bin/tavelion", ec);
        if (ec) return false;
    }
    return program.Start({(std::filesystem::current_path() / "bin/tavelion").string()}, environment, output);
}

std::string ProgramOutput(const std::string& output = "program-output.txt") {
    const std::vector<uint8_t> bytes = ReadBytes(output);
    return std::string(bytes.begin(), bytes.end());
}

// Waits for `done`, polling; true when it came within `seconds`.
template <typename Done>
bool WaitFor(Done done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

// Start-up is over once its last step shows: the start dialog, the program's third window beside the
// frame and the list-selection window. A program that ended meanwhile ends the wait too.
// The program's windows on the screen now.
long VisibleWindowCount(const std::string& display, const ChildProcess& program) {
    const std::string windows = testing_support::CommandOutput("DISPLAY=" + display + " xdotool search --onlyvisible --pid " +
                                                               std::to_string(program.Pid()) + " 2>/dev/null");
    return std::count(windows.begin(), windows.end(), '\n');
}

bool WaitUntilStartUpEnded(const std::string& display, ChildProcess& program) {
    return WaitFor([&] { return VisibleWindowCount(display, program) >= 3 || !program.Running(); }, 60.0);
}

// Starts the program and waits until its start-up is over: the window is up, the working copy made and
// the start dialog shown. `window`, when given, takes the frame's window.
void StartAndWaitUntilUp(ChildProcess& program, const std::string& display,
                         const std::string& output = "program-output.txt", std::vector<std::string> environment = {},
                         unsigned long* window = nullptr) {
    ASSERT_TRUE(StartProgram(program, display, std::move(environment), output));
    const unsigned long frame = testing_support::WaitForWindow(display, kTitle, 60.0);
    ASSERT_NE(frame, 0u) << ProgramOutput(output);
    if (window) *window = frame;
    ASSERT_TRUE(WaitFor([] { return Exists("text/savedlsn"); }, 60.0)) << ProgramOutput(output);
    ASSERT_TRUE(WaitUntilStartUpEnded(display, program)) << ProgramOutput(output);
    ASSERT_TRUE(program.Running()) << ProgramOutput(output);
}

// Presses `key` in `window` as the learner would, through the window manager.
void PressKeyIn(const std::string& display, unsigned long window, const std::string& key) {
    testing_support::CommandOutput("DISPLAY=" + display + " timeout 10 xdotool windowactivate --sync " +
                                   std::to_string(window) + " key --clearmodifiers " + key + " 2>&1");
}

class WindowManagerTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        testing_support::WriteLessonWithLists("text/lesson", {0, 7});
        ASSERT_TRUE(m_server.Start()) << "Xvfb did not start";
        ASSERT_TRUE(testing_support::StartWindowManager(m_manager, GetParam(), m_server.Display()))
            << GetParam() << " did not take the display";
    }

    testing_support::TempInstallDir m_dir;
    testing_support::XServer m_server;
    ChildProcess m_manager;
};

TEST_P(WindowManagerTest, TheProgramStartsCentredAndAStopSignalClosesItWithItsOptionsSaved) {
    ChildProcess program;
    unsigned long window = 0;
    // The title is set during start-up; the program must still be running once it has ended.
    ASSERT_NO_FATAL_FAILURE(StartAndWaitUntilUp(program, m_server.Display(), "program-output.txt", {}, &window));

    const std::optional<testing_support::WindowRect> rect = testing_support::OuterRect(m_server.Display(), window);
    ASSERT_TRUE(rect.has_value());
    EXPECT_NEAR(rect->x + rect->width / 2, 1280 / 2, 8) << rect->x << " " << rect->width;
    EXPECT_NEAR(rect->y + rect->height / 2, 1024 / 2, 8) << rect->y << " " << rect->height;

    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(30.0), std::optional<int>(0)) << ProgramOutput();
    EXPECT_EQ(ReadBytes("options.txt").size(), 92u);
    // A start and an end print nothing of the toolkit's (a frame allocated too small for its menu bar did).
    EXPECT_EQ(ProgramOutput().find("Gtk-"), std::string::npos) << ProgramOutput();
}

// F1 on the main menu opens the help window, and that prints nothing of the toolkit's either (the help
// frame's Index page laid out its list in no room).
TEST_P(WindowManagerTest, HelpOpensFromF1WithoutAWordOfTheToolkit) {
    testing_support::WriteLessonWithLists("text/lesson", {0, 7});
    const std::filesystem::path shipped = std::filesystem::path(TAVELION_PROGRAM).parent_path().parent_path();
    std::filesystem::create_directories("common");
    std::filesystem::copy(shipped / "common/help", "common/help", std::filesystem::copy_options::recursive);
    ChildProcess program;
    unsigned long window = 0;
    ASSERT_NO_FATAL_FAILURE(StartAndWaitUntilUp(program, m_server.Display(), "program-output.txt", {}, &window));
    // Return goes to the start dialog, which has the focus, and continues; its window goes.
    testing_support::CommandOutput("DISPLAY=" + m_server.Display() + " timeout 10 xdotool key Return 2>&1");
    ASSERT_TRUE(WaitFor([&] { return VisibleWindowCount(m_server.Display(), program) == 2; }, 10.0))
        << "the start dialog stayed\n"
        << ProgramOutput();
    unsigned long help = 0;
    for (int tries = 0; tries < 5 && !help; ++tries) {
        PressKeyIn(m_server.Display(), window, "F1");
        help = testing_support::WaitForWindow(m_server.Display(), "Help: Tavelion Help", 3.0);
    }
    ASSERT_NE(help, 0u) << "no help window\n" << ProgramOutput();
    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(30.0), std::optional<int>(0)) << ProgramOutput();
    EXPECT_EQ(ProgramOutput().find("Gtk-"), std::string::npos) << ProgramOutput();
}

// At rest the program schedules nothing, so a stop signal must end it with nothing else to wake its loop:
// here on the main menu with its frame minimized (a first run, ended at its start dialog, saves options
// with the start dialog off).
TEST_P(WindowManagerTest, AStopSignalEndsTheProgramRestingMinimizedOnTheMainMenu) {
    {
        ChildProcess first;
        ASSERT_TRUE(StartProgram(first, m_server.Display()));
        ASSERT_TRUE(WaitFor([] { return Exists("text/savedlsn"); }, 60.0)) << ProgramOutput();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        first.Signal(SIGTERM);
        ASSERT_EQ(first.Wait(30.0), std::optional<int>(0)) << ProgramOutput();
    }
    std::vector<uint8_t> options = ReadBytes("options.txt");
    ASSERT_EQ(options.size(), sizeof(OptionsData));
    options[offsetof(OptionsData, bStartDialog)] = 0;
    ASSERT_TRUE(sys::WriteRecordFile("options.txt", options.data(), options.size()));

    ChildProcess program;
    ASSERT_TRUE(StartProgram(program, m_server.Display()));
    const unsigned long window = testing_support::WaitForWindow(m_server.Display(), kTitle, 60.0);
    ASSERT_NE(window, 0u) << ProgramOutput();
    std::this_thread::sleep_for(std::chrono::seconds(3));  // start-up and the loading screen
    ASSERT_TRUE(program.Running()) << ProgramOutput();
    ASSERT_EQ(std::system(("DISPLAY=" + m_server.Display() + " xdotool windowminimize " + std::to_string(window))
                              .c_str()),
              0);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(10.0), std::optional<int>(0)) << ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(Managers, WindowManagerTest, ::testing::Values("openbox", "metacity"));

using DisplayLossTest = WindowManagerTest;

TEST_P(DisplayLossTest, TheLearnersFilesAreWrittenWhenTheXServerEndsUnderTheProgram) {
    ChildProcess program;
    // The working copy is made from the master during start-up; it goes again, so that only the save at
    // the end can bring it back, with the lists.
    ASSERT_NO_FATAL_FAILURE(StartAndWaitUntilUp(program, m_server.Display()));
    for (const char* file : {"text/savedlsn", "lists/0", "lists/7"}) std::filesystem::remove(file);
    ASSERT_FALSE(Exists("options.txt"));
    ASSERT_FALSE(Exists("text/score.twb"));

    m_server.Stop();
    ASSERT_TRUE(program.Wait(30.0).has_value()) << "the program outlived its display";
    EXPECT_EQ(ReadBytes("text/savedlsn").size(), sizeof(LessonData)) << ProgramOutput();
    EXPECT_EQ(ReadBytes("lists/0").size(), sizeof(ListRecord));
    EXPECT_EQ(ReadBytes("lists/7").size(), sizeof(ListRecord));
    EXPECT_EQ(ReadBytes("options.txt").size(), 92u);
    EXPECT_EQ(ReadBytes("text/score.twb").size(), 8812u);
}

INSTANTIATE_TEST_SUITE_P(Openbox, DisplayLossTest, ::testing::Values("openbox"));

// The toolkit's GL canvas needs GLX, so on a Wayland desktop the program runs through XWayland.
TEST(WaylandDesktop, TheProgramRunsThroughXWaylandInsideWestonAndClosesCleanly) {
    testing_support::TempInstallDir dir;
    testing_support::WriteLessonWithLists("text/lesson", {0});
    std::string runtime = dir.Path() + "/runtime";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    const std::string socket = "tavelion-test-" + std::to_string(getpid());
    const std::string log = dir.Path() + "/weston.log";
    ChildProcess weston;
    if (!weston.Start({"weston", "--backend=headless-backend.so", "--xwayland", "--socket=" + socket,
                       "--idle-time=0", "--log=" + log},
                      {"XDG_RUNTIME_DIR=" + runtime})) {
        GTEST_SKIP() << "weston could not be started";
    }
    // Weston names the X display of its XWayland in its log as soon as it listens on it.
    std::string display;
    WaitFor(
        [&] {
            std::ifstream in(log);
            for (std::string line; std::getline(in, line);) {
                const auto at = line.find("xserver listening on display ");
                if (at != std::string::npos) display = line.substr(at + 29);
            }
            return !display.empty() || !weston.Running();
        },
        20.0);
    if (display.empty()) GTEST_SKIP() << "weston did not start with XWayland (package weston, xwayland)";

    ChildProcess program;
    ASSERT_TRUE(StartProgram(program, display, {"WAYLAND_DISPLAY=" + socket, "XDG_RUNTIME_DIR=" + runtime}));
    ASSERT_NE(testing_support::WaitForWindow(display, kTitle, 60.0), 0u) << ProgramOutput();
    ASSERT_TRUE(WaitFor([] { return Exists("text/savedlsn"); }, 60.0)) << ProgramOutput();
    ASSERT_TRUE(WaitUntilStartUpEnded(display, program)) << ProgramOutput();
    ASSERT_TRUE(program.Running()) << ProgramOutput();
    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(30.0), std::optional<int>(0)) << ProgramOutput();
    EXPECT_EQ(ReadBytes("options.txt").size(), 92u);
    weston.Signal(SIGTERM);
    weston.Wait(10.0);
}


// Presses Return in `window` as the learner would, through the window manager.
void PressReturnIn(const std::string& display, unsigned long window) { PressKeyIn(display, window, "Return"); }

using OneProgramPerFolderTest = WindowManagerTest;

TEST_P(OneProgramPerFolderTest, ASecondStartSaysSoAndEndsLeavingTheFirstAndItsFilesAlone) {
    ChildProcess first;
    ASSERT_NO_FATAL_FAILURE(StartAndWaitUntilUp(first, m_server.Display(), "first-output.txt"));
    // What the first program holds in memory it writes at its exit; nothing of the learner's may change
    // before then.
    const std::vector<uint8_t> lesson = ReadBytes("text/savedlsn");
    ASSERT_FALSE(Exists("options.txt"));
    ASSERT_FALSE(Exists("text/score.twb"));
    ASSERT_FALSE(Exists("lists/7"));
    const std::vector<uint8_t> firstList = ReadBytes("lists/0");

    ChildProcess second;
    ASSERT_TRUE(StartProgram(second, m_server.Display(), {}, "second-output.txt"));
    const unsigned long box = testing_support::WaitForWindow(m_server.Display(), "Tavelion is already running", 60.0);
    ASSERT_NE(box, 0u) << "no message box\n" << ProgramOutput("second-output.txt");
    EXPECT_NE(ProgramOutput("second-output.txt").find("already running in " + m_dir.Path()), std::string::npos)
        << ProgramOutput("second-output.txt");
    // The box waits for the learner.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(second.Running());
    PressReturnIn(m_server.Display(), box);
    const std::optional<int> status = second.Wait(30.0);
    ASSERT_TRUE(status.has_value()) << "the second start did not end with its box";
    EXPECT_NE(*status, 0);
    EXPECT_FALSE(Exists("options.txt"));
    EXPECT_FALSE(Exists("text/score.twb"));
    EXPECT_EQ(ReadBytes("text/savedlsn"), lesson);
    EXPECT_EQ(ReadBytes("lists/0"), firstList);
    EXPECT_FALSE(Exists("lists/7"));
    EXPECT_EQ(testing_support::WaitForWindow(m_server.Display(), "Tavelion is already running", 0.5), 0u);

    ASSERT_TRUE(first.Running()) << ProgramOutput("first-output.txt");
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(30.0), std::optional<int>(0)) << ProgramOutput("first-output.txt");
    EXPECT_EQ(ReadBytes("options.txt").size(), 92u);
    EXPECT_EQ(ReadBytes("lists/7").size(), sizeof(ListRecord));
}

TEST_P(OneProgramPerFolderTest, AProgramThatDiedStopsNoLaterStart) {
    {
        ChildProcess killed;
        ASSERT_NO_FATAL_FAILURE(StartAndWaitUntilUp(killed, m_server.Display(), "killed-output.txt"));
        killed.Signal(SIGKILL);
        ASSERT_TRUE(killed.Wait(10.0).has_value());
    }
    std::filesystem::remove("text/savedlsn");
    ChildProcess next;
    ASSERT_NO_FATAL_FAILURE(StartAndWaitUntilUp(next, m_server.Display(), "next-output.txt"));
    EXPECT_EQ(testing_support::WaitForWindow(m_server.Display(), "Tavelion is already running", 0.5), 0u);
    next.Signal(SIGTERM);
    EXPECT_EQ(next.Wait(30.0), std::optional<int>(0)) << ProgramOutput("next-output.txt");
    EXPECT_EQ(ReadBytes("options.txt").size(), 92u);
}

INSTANTIATE_TEST_SUITE_P(Openbox, OneProgramPerFolderTest, ::testing::Values("openbox"));

// A screen, the desktop's scale, and the frame's whole size there in screen pixels.
struct ScreenCase {
    const char* name;
    const char* size;
    int scale;
    int width, height;
    int frameWidth, frameHeight;
};

class FrameOnScreenTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override {
        testing_support::WriteLessonWithLists("text/lesson", {0});
        ASSERT_TRUE(m_server.Start(GetParam().size)) << "Xvfb did not start";
        ASSERT_TRUE(testing_support::StartWindowManager(m_manager, "openbox", m_server.Display()));
    }

    testing_support::TempInstallDir m_dir;
    testing_support::XServer m_server;
    ChildProcess m_manager;
};

TEST_P(FrameOnScreenTest, TheWholeFrameLiesOnTheScreenCentredAtTheLargestSizeThatFits) {
    const ScreenCase& screen = GetParam();
    ChildProcess program;
    unsigned long window = 0;
    ASSERT_NO_FATAL_FAILURE(StartAndWaitUntilUp(program, m_server.Display(), "program-output.txt",
                                                {"GDK_SCALE=" + std::to_string(screen.scale)}, &window));

    const std::optional<testing_support::WindowRect> rect = testing_support::OuterRect(m_server.Display(), window);
    ASSERT_TRUE(rect.has_value());
    SCOPED_TRACE(std::to_string(rect->x) + "," + std::to_string(rect->y) + " " + std::to_string(rect->width) + "x" +
                 std::to_string(rect->height));
    EXPECT_GE(rect->x, 0);
    EXPECT_GE(rect->y, 0) << "the title bar is above the screen";
    EXPECT_LE(rect->x + rect->width, screen.width);
    EXPECT_LE(rect->y + rect->height, screen.height) << "the frame's foot is below the screen";
    EXPECT_NEAR(rect->x + rect->width / 2, screen.width / 2, 8);
    EXPECT_NEAR(rect->y + rect->height / 2, screen.height / 2, 8);
    EXPECT_NEAR(rect->width, screen.frameWidth, 4 * screen.scale) << "the largest width that fits";
    EXPECT_NEAR(rect->height, screen.frameHeight, 4 * screen.scale) << "the largest height that fits";

    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(30.0), std::optional<int>(0)) << ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(Screens, FrameOnScreenTest,
                         ::testing::Values(ScreenCase{"RoomForIt", "1280x1024", 1, 1280, 1024, 1024, 768},
                                           ScreenCase{"Netbook", "1024x600", 1, 1024, 600, 1024, 600},
                                           ScreenCase{"Small", "800x600", 1, 800, 600, 800, 600},
                                           ScreenCase{"ScaledTwice", "1280x1024", 2, 1280, 1024, 1280, 1024}),
                         [](const ::testing::TestParamInfo<ScreenCase>& screen) {
                             return std::string(screen.param.name);
                         });

}  // namespace
#endif
