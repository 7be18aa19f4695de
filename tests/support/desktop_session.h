#pragma once
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Processes of a desktop session for the tests that start the program itself: an X server of their own,
// a window manager or a Wayland compositor on it, the program, and the X tools that look at its windows.
namespace testing_support {

// A child process; it is killed and reaped with the object unless it ended before.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `argv` with `environment` ("NAME=value" entries) added to this process's own; its standard
    // output and error go to `outputFile` (none: /dev/null). False when it could not be started.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {},
               const std::string& outputFile = "");
    // Its exit status (128 + the signal when a signal ended it), or nothing after `seconds`.
    std::optional<int> Wait(double seconds);
    bool Running();
    void Signal(int signal);
    pid_t Pid() const { return m_pid; }

private:
    bool Reap();  // true when no child runs (any that had ended is reaped now, its status kept)

    pid_t m_pid = -1;
    std::optional<int> m_exitStatus;
};

// An Xvfb server in 24 bits on a free display number of its own, of 1280x1024 unless told.
class XServer {
public:
    bool Start(const std::string& screenSize = "1280x1024");
    void Stop();  // as at logout: the server ends under its clients
    const std::string& Display() const { return m_display; }

private:
    ChildProcess m_process;
    std::string m_display;
};

// Runs a shell command line and gives its standard output (empty when it failed).
std::string CommandOutput(const std::string& command);

// The window manager `name` on `display`, started and waited for until it has taken the display.
bool StartWindowManager(ChildProcess& manager, const std::string& name, const std::string& display);

// The X id of the first window whose title is `title`, waited for up to `seconds`; 0 when none came.
unsigned long WaitForWindow(const std::string& display, const std::string& title, double seconds);

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
};
// The window's rectangle on the screen with the borders its window manager gives it.
std::optional<WindowRect> OuterRect(const std::string& display, unsigned long window);

}  // namespace testing_support

namespace testing_support {
// A path for a file in the system's temporary folder, unique to this process.
std::string TempDirectoryFile(const std::string& name);
}  // namespace testing_support
