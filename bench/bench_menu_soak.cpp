// A soak of the running program: for some minutes (180 seconds, or the seconds given as the first
// argument) the real menus are opened with the mouse and walked along with the arrow keys, and the
// select-screen combo box chooses every screen in turn, with List > Open and Close around each round.
// Prints the resident size and the heap in use at the start and at the end. Runs in-process on a copy of
// the installation folder; needs an X display with a window manager (scripts/with-window-manager.sh).
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "data/globals.h"
#include "data/options_data.h"
#include "platform/gfx/device.h"
#include "platform/sys/record_file.h"
#include "rlib/display_device.h"
#include "screens/command_ids.h"
#include "screens/frame_driver.h"
#include "shell/command_table.h"
#include "shell/frame_guard.h"
#include "shell/frame_loop.h"
#include "shell/main_frame.h"
#include "shell/tavelion_app.h"
#include "tests/support/installation_copy.h"

namespace fs = std::filesystem;

namespace {

// The soak's working copy of the installation, with the learner's options, or the defaults of a fresh
// build, and the start dialog off: its modal loop would hold the soak before the first frame.
class SoakInstallation {
public:
    SoakInstallation() : m_copy(TAVELION_APP_DIR, "soak") {
        g_Globals.SetDefaultOptions();
        if (!g_Globals.LoadOptions()) g_Globals.SetDefaultOptions();
        g_OptionsData.bStartDialog = 0;
        sys::WriteRecordFile("options.txt", &g_OptionsData, sizeof(g_OptionsData));
    }

private:
    testing_support::InstallationCopy m_copy;
};

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Small blocks and the large ones malloc maps on their own.
double HeapInUseMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Freed blocks malloc keeps: resident, but holding nothing.
double HeapKeptFreeMegabytes() { return static_cast<double>(mallinfo2().fordblks) / (1024.0 * 1024.0); }

uint64_t ShadersCompiled() { return g_pDevice ? g_pDevice->ShaderCompileCount() : 0; }

wxEventLoop* g_pLoop = nullptr;

void PumpFor(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        while (g_pLoop->Pending()) g_pLoop->Dispatch();
        wxTheApp->ProcessIdle();
    }
}

void Command(int command) {
    wxCommandEvent event(wxEVT_MENU, ToolkitId(command));
    event.SetEventObject(g_pMainFrame);
    g_pMainFrame->GetEventHandler()->ProcessEvent(event);
}

// Opens the first menu with the mouse, walks along the bar and closes the menu with Escape.
void WalkTheMenus(wxUIActionSimulator& input) {
    wxMenuBar* bar = g_pMainFrame->GetMenuBar();
    input.MouseMove(bar->GetScreenPosition() + wxPoint(14, bar->GetSize().y / 2));
    input.MouseClick();
    PumpFor(0.1);
    for (int step = 0; step < 4; ++step) {
        input.Char(WXK_DOWN);
        PumpFor(0.05);
        input.Char(WXK_RIGHT);
        PumpFor(0.05);
    }
    input.Char(WXK_ESCAPE);
    PumpFor(0.05);
    if (CFrameGuard::IsMenuOpen()) {
        input.Char(WXK_ESCAPE);
        PumpFor(0.05);
    }
}

// Every combo entry in turn through the combo's drop-down list, opened with the mouse on its arrow, one
// step down (and, in the second half, back up) with the keys, each screen for a few frames.
void ChooseEveryScreen(wxUIActionSimulator& input) {
    Command(cmd::kListOpen);
    PumpFor(0.1);
    wxComboBox* combo = g_pMainFrame->GetScreenCombo();
    const int steps = static_cast<int>(combo->GetCount()) - 1;
    for (int step = 0; step < 2 * steps; ++step) {
        const wxRect rect = combo->GetScreenRect();
        input.MouseMove(rect.GetRight() - 8, rect.GetTop() + rect.GetHeight() / 2);
        input.MouseClick();
        PumpFor(0.15);
        input.Char(step < steps ? WXK_DOWN : WXK_UP);
        input.Char(WXK_RETURN);
        PumpFor(0.15);
    }
    Command(cmd::kListClose);
    PumpFor(0.1);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 180.0;
    SoakInstallation copy;
    auto* app = new CTavelionApp();
    wxApp::SetInstance(app);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv)) {
        std::fprintf(stderr, "bench_menu_soak: the toolkit could not start (no display?)\n");
        return 1;
    }
    g_pLoop = new wxEventLoop();
    wxEventLoopBase::SetActive(g_pLoop);
    if (!app->CallOnInit()) {
        std::fprintf(stderr, "bench_menu_soak: start-up failed\n");
        return 1;
    }
    PumpFor(3.0);  // the loading screen's steps and the first screen frames
    wxUIActionSimulator input;
    // One round first, so that caches the first round fills do not count as growth.
    WalkTheMenus(input);
    ChooseEveryScreen(input);
    const double residentStart = ResidentMegabytes(), heapStart = HeapInUseMegabytes();
    const double keptStart = HeapKeptFreeMegabytes();
    const uint64_t shadersStart = ShadersCompiled();
    const long framesStart = PresentedFrames();
    const auto start = std::chrono::steady_clock::now();
    long rounds = 0;
    while (g_pMainFrame && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
        WalkTheMenus(input);
        ChooseEveryScreen(input);
        ++rounds;
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak %.0f s, %ld rounds of menus and combo, %ld frames\n", elapsed, rounds,
                PresentedFrames() - framesStart);
    std::printf("resident MB: start %.1f end %.1f (%+.1f)\n", residentStart, ResidentMegabytes(),
                ResidentMegabytes() - residentStart);
    std::printf("heap in use MB: start %.1f end %.1f (%+.1f)\n", heapStart, HeapInUseMegabytes(),
                HeapInUseMegabytes() - heapStart);
    std::printf("heap kept free MB: start %.1f end %.1f; shader programs compiled during the soak: %llu\n",
                keptStart, HeapKeptFreeMegabytes(),
                static_cast<unsigned long long>(ShadersCompiled() - shadersStart));
    if (g_pMainFrame) g_pMainFrame->Close();
    PumpFor(0.5);
    app->OnExit();
    wxEventLoopBase::SetActive(nullptr);
    delete g_pLoop;
    wxEntryCleanup();
    return 0;
}
