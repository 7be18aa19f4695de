#include "platform/display/display_loss.h"

#include <X11/Xlib.h>

namespace display {

namespace {

XIOErrorHandler g_previousHandler = nullptr;
DisplayLossServices g_Services{};

int OnFatalIoError(Display* connection) {
    static bool s_bHandled = false;
    if (!s_bHandled) {
        s_bHandled = true;
        g_Services.OnDisplayLost();
    }
    // The toolkit's handler reports the loss and ends the process; Xlib would end it otherwise.
    return g_previousHandler ? g_previousHandler(connection) : 0;
}

}  // namespace

const char* WatchForDisplayLoss(const DisplayLossServices& services) {
    if (!services.OnDisplayLost) return "OnDisplayLost";
    g_Services = services;
    const XIOErrorHandler previous = XSetIOErrorHandler(&OnFatalIoError);
    if (previous != &OnFatalIoError) g_previousHandler = previous;
    return nullptr;
}

}  // namespace display
