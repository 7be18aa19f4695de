#pragma once
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/window.h>

#include "data/globals.h"
#include "screens/frame_driver.h"
#include "shell/frame_guard.h"
#include "shell/frame_loop.h"
#include "shell/start_dialog.h"

// Ends the start dialog as soon as its modal loop runs, so that a test's start-up goes on, and records what
// was seen meanwhile: whether frames stood still under it, and the clicks on its box that a test asked for.
class StartDialogCloser : public wxModalDialogHook {
public:
    int shown = 0;
    int dontShowClicks = 0;          // clicks on "Don't show this screen again." before it closes
    bool framesStoodStill = true;    // no frame was presented while the dialog ran
    int focusedId = wxID_NONE;       // the control that held the focus, which takes a Return
    bool loadingOnUnder = false;     // the loading screen still ran when the dialog came
    long screenFramesUnder = 0;      // the screens' frames presented by then (PresentedFrames)

protected:
    int Enter(wxDialog* dialog) override {
        if (!dynamic_cast<CStartDialog*>(dialog)) return wxID_NONE;
        ++shown;
        loadingOnUnder = g_Globals.IsLoadingScreenOn();
        screenFramesUnder = PresentedFrames();
        dialog->CallAfter([this, dialog] {
            const long before = PresentedFrames();
            for (int i = 0; i < 5; ++i) wxTheApp->ProcessIdle();
            if (PresentedFrames() != before || CFrameGuard::FramesAllowed()) framesStoodStill = false;
            if (const wxWindow* focused = wxWindow::FindFocus()) focusedId = focused->GetId();
            for (int i = 0; i < dontShowClicks; ++i) {
                wxCommandEvent click(wxEVT_CHECKBOX, CStartDialog::kDontShowAgain);
                click.SetEventObject(dialog);
                dialog->ProcessWindowEvent(click);
            }
            dialog->EndModal(wxID_OK);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};
