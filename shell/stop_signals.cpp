/*
 * Replaces the handlers of three signals with one that sets a flag, and puts the previous ones
 * back on request.
 */
#include "shell/stop_signals.h"

#include <csignal>
#include <iterator>

namespace {

// A volatile sig_atomic_t can be written from a signal handler without disturbing the code it
// interrupts.
volatile std::sig_atomic_t g_stopRequested = 0;
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Holds the earlier action of the signal at the same index in kStopSignals.
struct sigaction g_previous[std::size(kStopSignals)];
bool g_installed = false;

void OnStopSignal(int) { g_stopRequested = 1; }

}  // namespace

void InstallStopSignals() {
    // A second install would save OnStopSignal as the previous handler, and restoring could then
    // never remove it.
    if (g_installed) return;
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
