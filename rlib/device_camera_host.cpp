#include "rlib/device_camera_host.h"

#include <cstring>

#include "rlib/display_device.h"
#include "rlib/input_manager.h"
#include "rlib/timer.h"

namespace {

gfx::Matrix4 ToDevice(const gfx::Matrix& m) {
    static_assert(sizeof(gfx::Matrix4) == sizeof(gfx::Matrix));
    gfx::Matrix4 out;
    std::memcpy(out.m, m.Data(), sizeof out.m);
    return out;
}

}  // namespace

PixelSize DeviceCameraHost::GetBackBufferSize() const {
    return {static_cast<int>(g_PresentParams.backBufferWidth), static_cast<int>(g_PresentParams.backBufferHeight)};
}

PixelSize DeviceCameraHost::GetViewportSize() const {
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

float DeviceCameraHost::GetFrameDelta() const { return g_pTimer ? static_cast<float>(g_pTimer->GetFrameDelta()) : 0; }

bool DeviceCameraHost::IsAtLeftEdge() const { return g_pInputManager && g_pInputManager->IsAtLeftEdge(); }

bool DeviceCameraHost::IsAtRightEdge() const { return g_pInputManager && g_pInputManager->IsAtRightEdge(); }

void DeviceCameraHost::SetTransforms(const gfx::Matrix& world, const gfx::Matrix& view, const gfx::Matrix& projection) {
    if (!g_pDevice) return;
    g_pDevice->SetTransform(gfx::TransformKind::World, ToDevice(world));
    g_pDevice->SetTransform(gfx::TransformKind::View, ToDevice(view));
    g_pDevice->SetTransform(gfx::TransformKind::Projection, ToDevice(projection));
}
