#pragma once
// The program started in-process on a copy of the installation (the learner's folders copied, the rest
// linked), so that the shutdown's saves touch only the copy. Needs an X display.
#include <chrono>
#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include "data/globals.h"
#include "data/options_data.h"
#include "platform/sys/record_file.h"
#include "shell/main_frame.h"
#include "shell/tavelion_app.h"
#include "tests/support/installation_copy.h"

namespace bench_support {

class RunningProgram {
public:
    // adjust changes the options the program starts with (the start dialog is always off: its modal loop
    // would hold the benchmark before the first frame).
    explicit RunningProgram(const std::string& tag, const std::function<void()>& adjust = {})
        : m_copy(TAVELION_APP_DIR, tag) {
        g_Globals.SetDefaultOptions();
        if (!g_Globals.LoadOptions()) g_Globals.SetDefaultOptions();
        g_OptionsData.bStartDialog = 0;
        if (adjust) adjust();
        sys::WriteRecordFile("options.txt", &g_OptionsData, sizeof(g_OptionsData));
        m_pApp = new CTavelionApp();
        wxApp::SetInstance(m_pApp);
        static char name[] = "tavelion";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        m_bStarted = wxEntryStart(argc, argv);
        if (!m_bStarted) return;
        m_pLoop = new wxEventLoop();
        wxEventLoopBase::SetActive(m_pLoop);
        m_bStarted = m_pApp->CallOnInit() && Pump([] { return !g_Globals.IsLoadingScreenOn(); }, 60.0);
    }
    ~RunningProgram() {
        if (m_pLoop) {
            if (g_pMainFrame) g_pMainFrame->Close();
            Pump([] { return g_pMainFrame == nullptr; }, 10.0);
            m_pApp->OnExit();
            wxEventLoopBase::SetActive(nullptr);
            delete m_pLoop;
            wxEntryCleanup();
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return m_bStarted && g_pMainFrame; }

    // Runs the event loop and its idle passes until done or the seconds are over.
    bool Pump(const std::function<bool()>& done, double seconds = 10.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            DispatchPending();
            wxTheApp->ProcessIdle();
        }
        return done();
    }
    void DispatchPending() {
        while (m_pLoop->Pending()) m_pLoop->Dispatch();
    }

private:
    testing_support::InstallationCopy m_copy;
    CTavelionApp* m_pApp = nullptr;
    wxEventLoop* m_pLoop = nullptr;
    bool m_bStarted = false;
};

}  // namespace bench_support
