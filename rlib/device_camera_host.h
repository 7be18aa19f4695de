#pragma once
#include "rlib/camera_host.h"

// The camera's view of the running program: the device's presentation size and viewport, the scene
// view's client area, the input manager's pointer and edge zones, and the frame timer.
class DeviceCameraHost : public CameraHost {
public:
    PixelSize GetBackBufferSize() const override;
    PixelSize GetViewportSize() const override;
    PixelSize GetClientSize() const override;
    PixelPoint GetCursorInClient() const override;
    PixelPoint GetDemoCursorPoint() const override;
    float GetFrameDelta() const override;
    bool IsAtLeftEdge() const override;
    bool IsAtRightEdge() const override;
    void SetTransforms(const gfx::Matrix& world, const gfx::Matrix& view, const gfx::Matrix& projection) override;
};
