/*
 * Answers the camera's questions by reading the program's global device, presentation parameters,
 * view rectangle, input manager and timer afresh on each call, and hands the camera's matrices on
 * to the device.
 */
#include "rlib/device_camera_host.h"

#include "rlib/display_device.h"
#include "rlib/input_manager.h"
#include "rlib/timer.h"

PixelSize DeviceCameraHost::GetBackBufferSize() const {
    return {static_cast<int>(g_PresentParams.backBufferWidth), static_cast<int>(g_PresentParams.backBufferHeight)};
}

PixelSize DeviceCameraHost::GetViewportSize() const {
    // Without a device there is no viewport to ask, so the size in the presentation parameters
    // stands in.
    if (!g_pDevice) return GetBackBufferSize();
    const gfx::Viewport& vp = g_pDevice->GetViewport();
    return {static_cast<int>(vp.width), static_cast<int>(vp.height)};
}

PixelSize DeviceCameraHost::GetClientSize() const { return {g_rcViewClient.Width(), g_rcViewClient.Height()}; }

// The input manager follows the pointer over the scene view in client pixels, recorded or live.
PixelPoint DeviceCameraHost::GetCursorInClient() const { return GetDemoCursorPoint(); }

PixelPoint DeviceCameraHost::GetDemoCursorPoint() const {
    PixelPoint p;
    if (g_pInputManager) g_pInputManager->GetCursorPoint(&p.x, &p.y);
    return p;
}

float DeviceCameraHost::GetFrameDelta() const { return FrameDeltaSeconds(); }

// With no input manager the pointer counts as being at neither edge.
bool DeviceCameraHost::IsAtLeftEdge() const { return g_pInputManager && g_pInputManager->IsAtLeftEdge(); }

bool DeviceCameraHost::IsAtRightEdge() const { return g_pInputManager && g_pInputManager->IsAtRightEdge(); }

void DeviceCameraHost::SetTransforms(const gfx::Matrix& world, const gfx::Matrix& view, const gfx::Matrix& projection) {
    // Without a device the matrices are dropped, not queued, so they must be set again once one
    // exists.
    if (!g_pDevice) return;
    g_pDevice->SetTransform(gfx::TransformKind::World, world);
    g_pDevice->SetTransform(gfx::TransformKind::View, view);
    g_pDevice->SetTransform(gfx::TransformKind::Projection, projection);
}
