#include "shell/on_screen_wait.h"

#include <chrono>
#include <memory>

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/window.h>

namespace {

// Mapped is not enough: a window manager that adds borders sizes the frame once more after mapping it.
bool IsOnScreen(wxWindow* window) {
    const wxSize size = window->GetClientSize();
    return window->IsShownOnScreen() && size.x > 0 && size.y > 0;
}

}  // namespace

bool WaitUntilOnScreen(wxWindow* window, double seconds, const std::function<bool()>& alive) {
    // Start-up runs before the application's main loop exists: a loop of our own dispatches meanwhile.
    std::unique_ptr<wxEventLoopBase> own;
    std::unique_ptr<wxEventLoopActivator> activate;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop) {
        own.reset(wxAppConsole::GetInstance()->GetTraits()->CreateEventLoop());
        activate = std::make_unique<wxEventLoopActivator>(own.get());
        loop = own.get();
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (alive() && !IsOnScreen(window)) {
        if (std::chrono::steady_clock::now() >= end) return false;
        // Returns at the next event, or after the time-out when none comes.
        loop->DispatchTimeout(50);
    }
    return alive() && IsOnScreen(window);
}
