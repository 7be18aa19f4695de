// The program's start-up, in-process, on a copy of the installation folder (so the shutdown's saves touch
// only the copy): the time from the toolkit's initialisation to the end of start-up, when the window shows
// and the loading screen has presented its first frame. Reports the time on to the first frame of the main
// menu screen (after the loading screen's steps), to the end of what start-up leaves for the idle passes
// after that frame, the resident and anonymous memory then, the slowest steps,
// and the anonymous memory that opening a list, showing each screen of the screen box and coming back to the
// main menu adds. The memory is given for the first start, in a fresh process as the learner's is, and for
// the last start, after the earlier ones in the same process have left what the libraries keep. Needs an X
// display.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/modalhook.h>

#include <wx/combobox.h>

#include "screens/command_ids.h"
#include "screens/frame_driver.h"
#include "screens/run_state.h"
#include "screens/screen_types.h"
#include "screens/startup_remainder.h"
#include "shell/command_table.h"
#include "shell/frame_loop.h"
#include "shell/word_picker.h"
#include "shell/main_frame.h"
#include "shell/start_dialog.h"
#include "shell/tavelion_app.h"
#include "tests/support/installation_copy.h"

namespace fs = std::filesystem;

namespace {

// Continues past the start dialog as soon as its modal loop runs, as a learner's first click would, so the
// start-up's "start dialog" step is what showing it costs.
class StartDialogContinue : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        if (dynamic_cast<CStartDialog*>(dialog)) dialog->CallAfter([dialog] { dialog->EndModal(wxID_OK); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// The milliseconds of one step of a start-up profile, 0 when it is not there.
double StepMs(const std::string& profile, const std::string& step) {
    std::istringstream lines(profile);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(step + " ", 0) == 0) return std::stod(line.substr(step.size() + 1));
    }
    return 0.0;
}

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Anonymous memory (heap and anonymous maps, the GL driver's included) resident in this process.
double AnonymousMegabytes() {
    double kb = 0.0;
    if (FILE* rollup = std::fopen("/proc/self/smaps_rollup", "r")) {
        char line[256];
        while (std::fgets(line, sizeof(line), rollup)) {
            long value = 0;
            if (std::sscanf(line, "Anonymous: %ld kB", &value) == 1) kb = static_cast<double>(value);
        }
        std::fclose(rollup);
    }
    return kb / 1024.0;
}

// Runs the event loop until done() or the seconds pass.
template <class Done>
bool PumpUntil(wxEventLoop* loop, Done done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
        while (loop->Pending()) loop->Dispatch();
        wxTheApp->ProcessIdle();
    }
    return done();
}

void Command(int command) {
    wxCommandEvent event(wxEVT_MENU, ToolkitId(command));
    event.SetEventObject(g_pMainFrame);
    g_pMainFrame->GetEventHandler()->ProcessEvent(event);
}

// Opens a list, shows every screen of the combo box a few frames each, closes the list and returns to the
// main menu: the screens visited, or -1 when the main menu did not come back.
int VisitEveryScreen(wxEventLoop* loop) {
    Command(cmd::kListOpen);
    if (!PumpUntil(loop, [] { return g_RunState.nCurrentScreen != kMainMenuScreenId; }, 10.0)) return 0;
    CDictDialog* picker = g_pMainFrame->GetWordPicker();
    if (picker && picker->IsShown()) picker->Close();
    wxComboBox* combo = g_pMainFrame->GetScreenCombo();
    PumpUntil(loop, [&] { return combo->IsEnabled(); }, 10.0);
    int visited = 0;
    for (unsigned i = 0; i < combo->GetCount(); ++i) {
        const ScreenId before = g_RunState.nCurrentScreen;
        combo->SetSelection(int(i));
        wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
        event.SetEventObject(combo);
        event.SetInt(int(i));
        combo->GetEventHandler()->ProcessEvent(event);
        if (PumpUntil(loop, [&] { return g_RunState.nCurrentScreen != before; }, 5.0)) ++visited;
        const long frames = PresentedFrames() + 3;
        PumpUntil(loop, [&] { return PresentedFrames() >= frames; }, 5.0);
    }
    Command(cmd::kListClose);
    if (!PumpUntil(loop, [] { return g_RunState.nCurrentScreen == kMainMenuScreenId; }, 10.0)) return -1;
    const long frames = PresentedFrames() + 3;
    PumpUntil(loop, [&] { return PresentedFrames() >= frames; }, 5.0);
    return visited;
}

// The three slowest lines "step milliseconds" of a start-up profile.
std::string SlowestSteps(const std::string& profile) {
    std::vector<std::pair<double, std::string>> steps;
    std::istringstream lines(profile);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t space = line.rfind(' ');
        if (space != std::string::npos) steps.emplace_back(std::stod(line.substr(space + 1)), line.substr(0, space));
    }
    std::sort(steps.rbegin(), steps.rend());
    std::string result;
    for (size_t i = 0; i < steps.size() && i < 3; ++i) {
        char text[96];
        std::snprintf(text, sizeof(text), "%s%s %.1f ms", i ? ", " : "", steps[i].second.c_str(), steps[i].first);
        result += text;
    }
    return result;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    testing_support::InstallationCopy copy(TAVELION_APP_DIR, "bench");
    StartDialogContinue startDialog;
    startDialog.Register();
    double startDialogMs = 0.0;
    double resident = 0.0;
    double anonymous = 0.0;
    double afterScreens = 0.0;
    double firstAnonymous = -1.0;
    double firstAfterScreens = 0.0;
    int visited = 0;
    double screenFrameMs = 0.0;
    double restMadeMs = 0.0;
    std::string slowest;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto* app = new CTavelionApp();
        wxApp::SetInstance(app);
        static char name[] = "tavelion";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        if (!wxEntryStart(argc, argv)) {
            state.SkipWithError("the toolkit could not start (no display?)");
            return;
        }
        auto* loop = new wxEventLoop();
        wxEventLoopBase::SetActive(loop);
        const double toolkitMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Counted over the process: every iteration waits for a frame of its own.
        const long presentedBefore = PresentedFrames();
        if (!app->CallOnInit()) {
            state.SkipWithError("start-up failed");
            return;
        }
        const auto started = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(started - start).count());
        while (PresentedFrames() <= presentedBefore) {
            while (loop->Pending()) loop->Dispatch();
            wxTheApp->ProcessIdle();
        }
        const auto end = std::chrono::steady_clock::now();
        screenFrameMs = std::chrono::duration<double, std::milli>(end - start).count();
        PumpUntil(loop, [] { return !IsStartupRemainderPending(); }, 10.0);
        restMadeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The memory of the main menu with all that start-up makes.
        resident = ResidentMegabytes();
        anonymous = AnonymousMegabytes();
        visited = VisitEveryScreen(loop);
        afterScreens = AnonymousMegabytes();
        if (firstAnonymous < 0) {
            firstAnonymous = anonymous;
            firstAfterScreens = afterScreens;
        }
        char outside[128];
        std::snprintf(outside, sizeof(outside), "toolkit %.2f\nloading screen to first screen frame %.2f\n",
                      toolkitMs,
                      std::chrono::duration<double, std::milli>(end - started).count());
        slowest = SlowestSteps(outside + app->StartupProfile());
        startDialogMs = StepMs(app->StartupProfile(), "start dialog");

        state.PauseTiming();
        if (g_pMainFrame) g_pMainFrame->Close();
        while (g_pMainFrame) {
            while (loop->Pending()) loop->Dispatch();
            wxTheApp->ProcessIdle();
        }
        app->OnExit();
        wxEventLoopBase::SetActive(nullptr);
        delete loop;
        wxEntryCleanup();
        state.ResumeTiming();
    }
    state.counters["resident_MB"] = resident;
    state.counters["anonymous_MB"] = firstAnonymous;
    state.counters["screens_added_MB"] = firstAfterScreens - firstAnonymous;
    state.counters["anonymous_last_start_MB"] = anonymous;
    state.counters["screens_added_last_start_MB"] = afterScreens - anonymous;
    state.counters["screens_visited"] = visited;
    state.counters["first_screen_frame_ms"] = screenFrameMs;
    // What start-up leaves until the main menu's first frame, made on the idle passes after it.
    state.counters["rest_made_ms"] = restMadeMs;
    state.counters["start_dialog_ms"] = startDialogMs;
    startDialog.Unregister();
    state.SetLabel("targets: anonymous_MB <= 45, screens_added_MB <= 15; slowest: " + slowest);
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
