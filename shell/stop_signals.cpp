/*
 * Turns SIGINT, SIGTERM and SIGHUP into a flag and a byte in a pipe. Installing opens the pipe
 * before it sets the handlers that write to it, and restoring puts the previous handlers back. The
 * pipe stays open across a restore, so a later install uses it again.
 */
#include "shell/stop_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[std::size(kStopSignals)];
bool g_installed = false;
int g_pipe[2] = {-1, -1};

void OnStopSignal(int) {
    // The write below may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    g_stopRequested = 1;
    // A full pipe already holds a wake-up; the byte is only a nudge.
    if (g_pipe[1] >= 0) [[maybe_unused]] const ssize_t written = write(g_pipe[1], "s", 1);
    errno = saved;
}

void OpenPipe() {
    if (g_pipe[0] >= 0) return;
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;
}

}  // namespace

void InstallStopSignals() {
    if (g_installed) return;
    OpenPipe();
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &action, &g_previous[i]);
    g_installed = true;
}

void RestoreStopSignals() {
    if (!g_installed) return;
    for (size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &g_previous[i], nullptr);
    g_installed = false;
}

bool StopSignalReceived() { return g_stopRequested != 0; }

void ClearStopSignal() { g_stopRequested = 0; }

int StopSignalFd() { return g_pipe[0]; }

void DrainStopSignalFd() {
    if (g_pipe[0] < 0) return;
    char bytes[64];
    // The pipe does not block, so read ends the loop with -1 once it is empty.
    while (read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
}
