#include "shell/tavelion_app.h"

#include <cstdio>

#include <wx/log.h>
#include <wx/utils.h>

#include "platform/display/display_loss.h"
#include "screens/engine_services.h"
#include "screens/frame_driver.h"
#include "screens/frame_services.h"
#include "shell/frame_guard.h"
#include "shell/frame_loop.h"
#include "shell/main_frame.h"
#include "shell/scene_view.h"
#include "shell/startup_message.h"
#include "shell/stop_signals.h"
#include "sound/audio_manager.h"
#include "platform/sys/ms_clock.h"

// Here rather than beside SaveLearnersWork: this file is the one the program always links.
void display::OnDisplayLost() {
    if (auto* app = dynamic_cast<CTavelionApp*>(wxApp::GetInstance())) app->SaveLearnersWork();
}

CTavelionApp::CTavelionApp() { SetAppName("Tavelion"); }

CTavelionApp::~CTavelionApp() {
    // Normally the frame's close has run the shutdown already; this is the last chance when it did not.
    Shutdown();
}

bool CTavelionApp::OnInit() {
    // The toolkit's own diagnostics go to standard error: a failed start-up ends without a message box.
    delete wxLog::SetActiveTarget(new wxLogStderr());
    // A lost display would otherwise end the process before anything is saved.
    display::WatchForDisplayLoss();
    // No command line: the arguments are not parsed.
    return InitInstance();
}

int CTavelionApp::OnExit() {
    m_stopPoll.Stop();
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

void CTavelionApp::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (!m_bStarted || m_bShutDown || !m_pFrame) return;
    // No frame and no user-interface update while a menu, a modal dialog or a message box runs its loop;
    // the idle events resume when it ends.
    if (!CFrameGuard::FramesAllowed()) return;
    // Minimized, nothing is drawn: the wake-ups of the stop-signal poll and other timers pass by, and idle
    // processing waits for the next event.
    if (m_pFrame->IsIconized()) return;
    // A frame skipped as still presents nothing, so no swap waits for the display either.
    if (CSceneView* view = m_pFrame->GetSceneView(); view && (!view->IsSyncedToDisplay() || !LastFrameDrawn()))
        PaceFrames();
    DrawSceneFrame();
    m_pFrame->UpdateUserInterface();
    // Idle processing goes on as long as the frame is not minimized: one frame per idle pass.
    event.RequestMore();
}

void CTavelionApp::OnStopPoll(wxTimerEvent&) {
    // While a menu or a dialog holds the frames, the word being spoken still needs its next parts (a part
    // is 0.37 s of speech, the poll comes every 0.1 s).
    if (g_pAudioManager && !CFrameGuard::FramesAllowed()) g_pAudioManager->DecodeWords();
    if (!StopSignalReceived() || !m_pFrame) return;
    // The start dialog holds nothing of the learner's: a stop signal ends it, and a later poll, once
    // start-up is over, closes the frame.
    if (m_pStartDialog) {
        m_pStartDialog->EndModal(wxID_CANCEL);
        return;
    }
    // So do the boxes of start-up (his work cannot be saved, or start-up failed and says why): each was said
    // on standard error as well, and a stop signal does not wait for it to be read.
    if (!m_bStarted) {
        if (CFrameGuard::ModalDepth() > 0) CFrameGuard::EndModalDialogs();
        return;
    }
    // Closing inside a modal dialog's loop would tear the program down under it: the dialogs are ended
    // first, as if cancelled, and the next poll closes. An open menu closes with the frame.
    if (CFrameGuard::ModalDepth() > 0) {
        CFrameGuard::EndModalDialogs();
        return;
    }
    ClearStopSignal();
    CFrameGuard::MenuClosed(nullptr);
    m_pFrame->Close(true);
}

void CTavelionApp::PaceFrames() {
    // Where presenting does not wait for the display, frames follow its usual 60 Hz rather than running as
    // fast as the processor allows: per-frame speeds stay as meant, and the processor is not kept busy.
    constexpr int32_t kFrameMs = 16;
    const int32_t elapsed = sys::ElapsedMs(m_nLastFrameMs, sys::MsClock());
    if (elapsed >= 0 && elapsed < kFrameMs) wxMilliSleep(static_cast<unsigned long>(kFrameMs - elapsed));
    m_nLastFrameMs = sys::MsClock();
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
}
