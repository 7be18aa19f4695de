// The application's frame loop: a frame runs from an idle pass only when one is due (input, a command, a
// paint, a moving screen, a still screen's timer or the clouds' drift), and between frames the program
// sleeps in the toolkit's event loop. Stop signals wake that loop through a pipe.
#include <memory>

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>
#include <wx/utils.h>

#include "data/globals.h"
#include "platform/sys/ms_clock.h"
#include "screens/frame_driver.h"
#include "shell/frame_guard.h"
#include "shell/frame_loop.h"
#include "shell/main_frame.h"
#include "shell/scene_view.h"
#include "shell/stop_signals.h"
#include "shell/tavelion_app.h"
#include "sound/audio_manager.h"
#include "sound/speech_manager.h"

namespace {

class CStopSignalHandler : public wxEventLoopSourceHandler {
public:
    explicit CStopSignalHandler(CTavelionApp* app) : m_pApp(app) {}
    void OnReadWaiting() override {
        DrainStopSignalFd();
        m_pApp->HandleStopSignal();
    }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

private:
    CTavelionApp* m_pApp;
};

std::unique_ptr<CStopSignalHandler> g_pStopHandler;

}  // namespace

void CTavelionApp::BindFrameLoopTimers() {
    m_frameDue.SetOwner(this);
    Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxWakeUpIdle(); }, m_frameDue.GetId());
    m_stopRetry.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { HandleStopSignal(); }, m_stopRetry.GetId());
    m_speechTick.SetOwner(this);
    Bind(
        wxEVT_TIMER,
        [this](wxTimerEvent&) {
            // A part is 0.37 s of speech, the tick comes every 0.1 s.
            if (CFrameGuard::FramesAllowed() || !g_pSpeechManager || !g_pSpeechManager->IsTimingWord()) {
                m_speechTick.Stop();
                return;
            }
            if (g_pAudioManager) g_pAudioManager->DecodeWords();
        },
        m_speechTick.GetId());
}

void CTavelionApp::StopFrameLoopTimers() {
    m_frameDue.Stop();
    m_stopRetry.Stop();
    m_speechTick.Stop();
}

void CTavelionApp::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (!m_bStarted || m_bShutDown || !m_pFrame) return;
    // No frame and no user-interface update while a menu, a modal dialog or a message box runs its loop;
    // the idle events resume when it ends.
    if (!CFrameGuard::FramesAllowed()) {
        KeepSpeechGoingWhileFramesHeld();
        return;
    }
    // Minimized, nothing is drawn and nothing is scheduled: restoring the frame paints it, which asks for
    // the next frame.
    if (m_pFrame->IsIconized()) {
        m_frameDue.Stop();
        return;
    }
    if (MsUntilNextFrame() == 0) {
        // A frame skipped as still presents nothing, so no swap waits for the display either.
        // The loading screen's steps follow one another unpaced, as they do inside start-up.
        if (CSceneView* view = m_pFrame->GetSceneView();
            view && !g_Globals.IsLoadingScreenOn() && (!view->IsSyncedToDisplay() || !LastFrameDrawn()))
            PaceFrames();
        DrawSceneFrame();
    }
    m_pFrame->UpdateUserInterface();
    const bool startupGoesOn = ContinueStartup();
    ScheduleNextFrame(event);
    if (startupGoesOn) event.RequestMore();
}

void CTavelionApp::ScheduleNextFrame(wxIdleEvent& event) {
    const int32_t wait = MsUntilNextFrame();
    if (wait == 0) {
        m_frameDue.Stop();
        event.RequestMore();
    } else if (wait > 0) {
        m_frameDue.StartOnce(wait);
    } else {
        m_frameDue.Stop();
    }
}

void CTavelionApp::PaceFrames() {
    // Where presenting does not wait for the display, frames follow its usual 60 Hz rather than running as
    // fast as the processor allows: per-frame speeds stay as meant, and the processor is not kept busy.
    constexpr int32_t kFrameMs = 16;
    const int32_t elapsed = sys::ElapsedMs(m_nLastFrameMs, sys::MsClock());
    if (elapsed >= 0 && elapsed < kFrameMs) wxMilliSleep(static_cast<unsigned long>(kFrameMs - elapsed));
    m_nLastFrameMs = sys::MsClock();
}

void CTavelionApp::KeepSpeechGoingWhileFramesHeld() {
    if (g_pSpeechManager && g_pSpeechManager->IsTimingWord() && !m_speechTick.IsRunning()) m_speechTick.Start(100);
}

int CTavelionApp::FilterEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (m_bStarted && (type == wxEVT_MENU || type == wxEVT_BUTTON || type == wxEVT_CHECKBOX ||
                       type == wxEVT_COMBOBOX || type == wxEVT_CHOICE || type == wxEVT_LISTBOX ||
                       type == wxEVT_LISTBOX_DCLICK || type == wxEVT_SLIDER || type == wxEVT_TEXT_ENTER)) {
        // A command finds everything start-up makes.
        FinishStartup();
        RequestSceneRedraw();
    }
    if (m_pFrame && (type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP || type == wxEVT_ACTIVATE))
        m_pFrame->NoteKeyboardEvent();
    return wxApp::FilterEvent(event);
}

void CTavelionApp::WatchStopSignals() {
    if (m_pStopSource || StopSignalFd() < 0) return;
    g_pStopHandler = std::make_unique<CStopSignalHandler>(this);
    m_pStopSource = wxEventLoopBase::AddSourceForFD(StopSignalFd(), g_pStopHandler.get(), wxEVENT_SOURCE_INPUT);
}

void CTavelionApp::UnwatchStopSignals() {
    delete m_pStopSource;
    m_pStopSource = nullptr;
    g_pStopHandler.reset();
}

void CTavelionApp::HandleStopSignal() {
    if (!StopSignalReceived() || !m_pFrame) return;
    constexpr int kRetryMs = 100;
    // The start dialog holds nothing of the learner's: a stop signal ends it, and once start-up is over a
    // later try closes the frame.
    if (m_pStartDialog) {
        m_pStartDialog->EndModal(wxID_CANCEL);
        m_stopRetry.StartOnce(kRetryMs);
        return;
    }
    // So do the boxes of start-up (his work cannot be saved, or start-up failed and says why): each was said
    // on standard error as well, and a stop signal does not wait for it to be read.
    if (!m_bStarted) {
        if (CFrameGuard::ModalDepth() > 0) CFrameGuard::EndModalDialogs();
        m_stopRetry.StartOnce(kRetryMs);
        return;
    }
    // Closing inside a modal dialog's loop would tear the program down under it: the dialogs are ended
    // first, as if cancelled, and a later try closes. An open menu closes with the frame.
    if (CFrameGuard::ModalDepth() > 0) {
        CFrameGuard::EndModalDialogs();
        m_stopRetry.StartOnce(kRetryMs);
        return;
    }
    ClearStopSignal();
    CFrameGuard::MenuClosed(nullptr);
    m_pFrame->Close(true);
}
