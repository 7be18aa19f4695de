/*
 * Wraps the display device's clear, end and present calls as plain functions for the frame
 * driver's table; without a device each does nothing.
 */
#include "screens/engine_link.h"

#include "rlib/display_device.h"

namespace {

long g_nPresented = 0;

void ClearTarget() {
    if (!g_pDevice) return;
    g_pDevice->Clear(gfx::clear::Target | gfx::clear::ZBuffer | gfx::clear::Stencil, 0x00000000, 1.0f, 0);
    g_pDevice->BeginScene();
}

void EndScene() {
    if (g_pDevice) g_pDevice->EndScene();
}

void Present() {
    if (!g_pDevice) return;
    g_pDevice->Present();
    // Counted only when a device was there to present to.
    ++g_nPresented;
}

}  // namespace

EngineServices ManagerEngineServices() {
    EngineServices services{};
    services.ClearTarget = &ClearTarget;
    services.EndScene = &EndScene;
    services.Present = &Present;
    return services;
}

long PresentedFrames() { return g_nPresented; }
