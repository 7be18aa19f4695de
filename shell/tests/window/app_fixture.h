#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include "data/globals.h"
#include "screens/startup_remainder.h"
#include "shell/main_frame.h"
#include "shell/tavelion_app.h"
#include "shell/tests/window/start_dialog_closer.h"
#include "tests/support/temp_install_dir.h"

// The program started in-process in a fresh installation folder, with an event loop the test drives by
// hand: Pump dispatches pending events and runs idle passes, as the message loop does.
class RunningAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond,
                              const wxString& msg) {
            ADD_FAILURE() << "toolkit assertion " << cond << " " << msg << " at " << file << ":" << line;
        });
        PrepareInstallation();
        m_startDialog.Register();
        m_pApp = new CTavelionApp();
        wxApp::SetInstance(m_pApp);
        static char name[] = "tavelion";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        ASSERT_TRUE(wxEntryStart(argc, argv));
        m_pLoop = new wxEventLoop();
        wxEventLoopBase::SetActive(m_pLoop);
        m_bStarted = m_pApp->CallOnInit();
        // The loading screen draws its bar for its steps first; the screens' frames follow it, and what
        // start-up makes after the main menu's first frame follows that.
        if (m_bStarted) {
            Pump([this] { return StartedEnough(); }, 30.0);
        }
    }

    void TearDown() override {
        Close();
        m_pApp->OnExit();
        wxEventLoopBase::SetActive(nullptr);
        delete m_pLoop;
        wxEntryCleanup();
        m_startDialog.Unregister();
    }

    // Files the installation holds before the program starts.
    virtual void PrepareInstallation() {}
    // What SetUp waits for once start-up has returned: by default all that start-up makes, also what it
    // leaves until the main menu has shown its first frame.
    virtual bool StartedEnough() const { return !g_Globals.IsLoadingScreenOn() && !IsStartupRemainderPending(); }

    // Runs the loop until `done` or the time-out; true when `done` was reached.
    bool Pump(const std::function<bool()>& done, double seconds = 10.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            PumpOnce();
        }
        return done();
    }

    void PumpOnce() {
        while (m_pLoop->Pending()) m_pLoop->Dispatch();
        wxTheApp->ProcessIdle();
        wxTheApp->ProcessPendingEvents();
    }

    // Idle passes until `frames` more frames ran (drawn or not), or until the program comes to rest with no
    // frame due.
    bool RunFrames(long frames);

    // Closes the main frame as the learner does; its close runs the shutdown.
    void Close() {
        if (g_pMainFrame) g_pMainFrame->Close();
        Pump([] { return g_pMainFrame == nullptr; }, 5.0);
        PumpOnce();
    }

    void Command(int command);

    testing_support::TempInstallDir m_dir;
    StartDialogCloser m_startDialog;
    CTavelionApp* m_pApp = nullptr;
    wxEventLoop* m_pLoop = nullptr;
    bool m_bStarted = false;
};

// Runs this test program's `filter` again on an X server of its own with openbox, where no other test's
// window can lie over the frame or take its keys; true when the run passed.
bool PassesOnADisplayOfItsOwn(const std::string& filter);
