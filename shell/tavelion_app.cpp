#include "shell/tavelion_app.h"

#include <cstdio>

#include <wx/app.h>
#include <wx/log.h>

#include "platform/display/display_loss.h"
#include "platform/gfx/rasterizer_threads.h"
#include "platform/sys/freed_memory.h"
#include "screens/frame_driver.h"
#include "screens/frame_services.h"
#include "shell/frame_guard.h"
#include "shell/main_frame.h"
#include "shell/scene_view.h"
#include "shell/startup_message.h"
#include "shell/stop_signals.h"

namespace {

void SaveOnDisplayLoss() {
    if (auto* app = dynamic_cast<CTavelionApp*>(wxApp::GetInstance())) app->SaveLearnersWork();
}

}  // namespace

CTavelionApp::CTavelionApp() {
    SetAppName("Tavelion");
    // Before the toolkit starts: its display may already open the GL driver.
    gfx::LimitSoftwareRasterizerThreads();
    sys::ReturnLargeBlocksWhenFreed();
}

CTavelionApp::~CTavelionApp() {
    // Normally the frame's close has run the shutdown already; this is the last chance when it did not.
    Shutdown();
}

bool CTavelionApp::OnInit() {
    // The toolkit's own diagnostics go to standard error: a failed start-up ends without a message box.
    delete wxLog::SetActiveTarget(new wxLogStderr());
    // A lost display would otherwise end the process before anything is saved.
    if (const char* missing = display::WatchForDisplayLoss({&SaveOnDisplayLoss})) {
        std::fprintf(stderr, "tavelion: the display-loss table lacks %s\n", missing);
        return false;
    }
    // No command line: the arguments are not parsed.
    return InitInstance();
}

int CTavelionApp::OnExit() {
    StopFrameLoopTimers();
    UnwatchStopSignals();
    RestoreStopSignals();
    Shutdown();
    m_folderLock.Release();
    CFrameGuard::Uninstall();
    return wxApp::OnExit();
}

bool CTavelionApp::FailStartup(const std::string& reason, const std::string& learnerText) {
    std::fprintf(stderr, "tavelion: %s\n", reason.c_str());
    Shutdown();
    // The frame can show nothing any more: the message stands alone.
    if (m_pFrame) m_pFrame->Hide();
    ShowStartupMessage(kCannotStartCaption,
                       learnerText.empty() ? "Tavelion could not start: " + reason + "." : learnerText);
    if (m_pFrame) m_pFrame->Destroy();
    m_pFrame = nullptr;
    return false;
}

void CTavelionApp::OnFrameClose(wxCloseEvent& event) {
    // The shutdown runs here, while the frame, the scene view and its GL context still exist.
    Shutdown();
    // The learner closing the window himself is told what could not be saved; a stop signal is not kept
    // waiting for him.
    if (event.CanVeto()) ShowFailedSaves();
    if (m_pFrame) m_pFrame->Destroy();
    m_pFrame = nullptr;
    event.Skip(false);
    // The frame goes, and the main loop ends, in the next idle pass; nothing else may come to bring one
    // (a stop signal to a minimized frame), so one is asked for.
    wxWakeUpIdle();
}
