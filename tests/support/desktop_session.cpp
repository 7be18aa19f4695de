/*
 * Runs a virtual desktop for tests: an X server on its own display, a window manager, and lookups
 * of windows by title and outer rectangle. ChildProcess underlies the first two; it forks, polls
 * for the exit and kills what still runs when destroyed. Readiness is found by polling command
 * line tools through CommandOutput until a deadline from After. The server has to be up before the
 * manager or the window calls can use its display.
 */
#include "tests/support/desktop_session.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock keeps a change of the wall clock from cutting a wait short or stretching it.
Clock::time_point After(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

ChildProcess::~ChildProcess() {
    if (m_pid <= 0) return;
    Signal(SIGKILL);
    // Killing alone would leave a zombie; the wait collects it.
    Wait(5.0);
}

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                         const std::string& outputFile) {
    if (argv.empty()) return false;
    // Everything the child needs is made before the fork: after it, only plain system calls.
    std::vector<std::string> entries = environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string existing = *entry;
        // The name keeps its equals sign, so an added DISPLAY=:250 replaces DISPLAY=:0 but not a
        // variable whose name merely starts with DISPLAY.
        const std::string name = existing.substr(0, existing.find('=') + 1);
        bool replaced = false;
        for (const std::string& added : environment) replaced = replaced || added.rfind(name, 0) == 0;
        if (!replaced) entries.push_back(existing);
    }
    // Pointers are taken only once entries is complete, since a later push_back could move the
    // strings.
    std::vector<char*> envp;
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const char* output = outputFile.empty() ? "/dev/null" : outputFile.c_str();
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        const int out = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        execvpe(args[0], args.data(), envp.data());
        // Reached only if the exec failed. _exit skips the exit handlers and stdio buffers copied
        // from the parent. Start has still returned true there, so the failure shows up as status
        // 127 from Wait.
        _exit(127);
    }
    m_pid = pid;
    m_exitStatus.reset();
    return true;
}

// Never blocks, and returns true once no child is left to wait for. An end by signal is stored as
// 128 plus its number, so SIGKILL (9) reads as 137.
bool ChildProcess::Reap() {
    if (m_pid <= 0) return true;
    int status = 0;
    const pid_t done = waitpid(m_pid, &status, WNOHANG);
    if (done == 0) return false;
    // Reaped (or not ours to wait for): the id may be given to another process from now on, so it is
    // never signalled again.
    if (done == m_pid) m_exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    m_pid = -1;
    return true;
}

// Reaps before looking at the clock, so a child already gone gives its status even with zero
// seconds. An empty result means a timeout, or that no status was collected, as for a process
// never started.
std::optional<int> ChildProcess::Wait(double seconds) {
    const auto end = After(seconds);
    while (!Reap()) {
        if (Clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m_exitStatus;
}

bool ChildProcess::Running() { return !Reap(); }

void ChildProcess::Signal(int signal) {
    if (m_pid > 0) kill(m_pid, signal);
}

bool XServer::Start(const std::string& screenSize) {
    // A display number picked at random rather than Xvfb's own pick of the first free one, which races
    // with the servers starting and ending beside it and may leave a server no client reaches. A number
    // taken already ends the new server at once (its lock file); the server answering must be this one,
    // whose process id the number's lock file holds. It never resets, so no client meets it mid-reset.
    std::random_device seed;
    std::mt19937 pick(seed());
    std::uniform_int_distribution<int> numbers(200, 999);
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::string number = std::to_string(numbers(pick));
        const std::string lock = "/tmp/.X" + number + "-lock";
        if (std::filesystem::exists(lock)) continue;
        // Start fails here only when the fork does. A missing Xvfb shows as a child that ends at
        // once, and uses up the attempts.
        if (!m_process.Start({"Xvfb", ":" + number, "-screen", "0", screenSize + "x24", "-nolisten", "tcp", "-noreset"}))
            return false;
        const auto end = After(20.0);
        while (Clock::now() < end && m_process.Running()) {
            if (CommandOutput("xprop -display :" + number + " -root >/dev/null 2>&1 && echo up") == "up\n") {
                std::ifstream file(lock);
                pid_t holder = 0;
                if (file >> holder && holder == m_process.Pid()) {
                    m_display = ":" + number;
                    return true;
                }
                // Another server answers on this number, so waiting longer would not help.
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // The server must be gone before the next attempt, whose Start overwrites the process id.
        m_process.Signal(SIGKILL);
        m_process.Wait(5.0);
    }
    return false;
}

void XServer::Stop() {
    // SIGTERM lets the server remove its lock file on the way out, which SIGKILL would not.
    m_process.Signal(SIGTERM);
    m_process.Wait(10.0);
}

std::string CommandOutput(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[512];
    size_t read;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
    pclose(pipe);
    return output;
}

bool StartWindowManager(ChildProcess& manager, const std::string& name, const std::string& display) {
    if (!manager.Start({name}, {"DISPLAY=" + display})) return false;
    const auto end = After(20.0);
    while (Clock::now() < end) {
        // A running manager is not yet a ready one: it sets this root property when it takes over
        // the display.
        if (CommandOutput("xprop -display " + display + " -root _NET_SUPPORTING_WM_CHECK 2>/dev/null")
                .find("window id") != std::string::npos) {
            return true;
        }
        if (!manager.Running()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

unsigned long WaitForWindow(const std::string& display, const std::string& title, double seconds) {
    const auto end = After(seconds);
    while (Clock::now() < end) {
        const std::string found = CommandOutput("DISPLAY=" + display + " xdotool search --name '^" + title +
                                                "$' 2>/dev/null");
        // The ids come one to a line and strtoul stops at the line break, so the first of several
        // matches is taken; 0 is left to mean that none appeared.
        if (!found.empty()) return std::strtoul(found.c_str(), nullptr, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

std::optional<WindowRect> OuterRect(const std::string& display, unsigned long window) {
    // xwininfo gives the client area; the manager's borders are in _NET_FRAME_EXTENTS (left, right, top,
    // bottom).
    std::istringstream info(CommandOutput("xwininfo -display " + display + " -id " + std::to_string(window)));
    WindowRect rect;
    int found = 0;
    for (std::string line; std::getline(info, line);) {
        // Counting the keys found lets the check for 4 below reject a window that is gone, for
        // which these lines are not printed.
        const auto value = [&](const char* key, int& out) {
            const auto at = line.find(key);
            if (at != std::string::npos) {
                out = std::atoi(line.c_str() + at + std::string(key).size());
                ++found;
            }
        };
        value("Absolute upper-left X:", rect.x);
        value("Absolute upper-left Y:", rect.y);
        value("Width:", rect.width);
        value("Height:", rect.height);
    }
    if (found != 4) return std::nullopt;
    const std::string extents = CommandOutput("xprop -display " + display + " -id " + std::to_string(window) +
                                              " _NET_FRAME_EXTENTS");
    int left = 0, right = 0, top = 0, bottom = 0;
    const auto equals = extents.find('=');
    // Without the property, as when no manager runs, the borders stay 0 and the client area is the
    // result.
    if (equals != std::string::npos) {
        std::sscanf(extents.c_str() + equals + 1, " %d, %d, %d, %d", &left, &right, &top, &bottom);
    }
    // A 400 by 300 client area at 105,130 with extents 5, 5, 30, 5 gives 410 by 335 at 100,100.
    return WindowRect{rect.x - left, rect.y - top, rect.width + left + right, rect.height + top + bottom};
}

}  // namespace testing_support

namespace testing_support {
// The process id in front keeps test processes running side by side from sharing a file. Only the
// path is made, not the file.
std::string TempDirectoryFile(const std::string& name) {
    return std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name);
}
}  // namespace testing_support
