/*
 * Keeps one copy of the window's function table and a flag saying whether it may be handed out.
 */
#include "rlib/view_window_services.h"

namespace {

ViewWindowServices g_Services{};
bool g_bConnected = false;

}  // namespace

const char* ConnectViewWindowServices(const ViewWindowServices& services) {
    if (!services.PlaceWindow) return "PlaceWindow";
    if (!services.SetFullScreen) return "SetFullScreen";
    if (!services.SetCursorImage) return "SetCursorImage";
    if (!services.ShowCursorImage) return "ShowCursorImage";
    // A new entry changes the size and stops the build here.
    static_assert(sizeof(ViewWindowServices) == 4 * sizeof(void (*)()), "every entry of the table is checked");
    // Copied, so the caller's table need not outlive the call.
    g_Services = services;
    g_bConnected = true;
    return nullptr;
}

void DisconnectViewWindowServices() {
    g_Services = {};
    g_bConnected = false;
}

const ViewWindowServices* ViewWindow() { return g_bConnected ? &g_Services : nullptr; }
