#pragma once
#include "platform/gfx/math/gfx_math.h"

// What the camera needs from the device, the scene view, the frame timer and the input manager:
// DeviceCameraHost in the program, CameraHostValues in tests and tools.
struct PixelSize {
    int width = 0, height = 0;
};

struct PixelPoint {
    int x = 0, y = 0;
};

class CameraHost {
public:
    virtual ~CameraHost() = default;
    virtual PixelSize GetBackBufferSize() const = 0;  // the device's presentation size
    virtual PixelSize GetViewportSize() const = 0;    // the device's current viewport
    virtual PixelSize GetClientSize() const = 0;      // the scene view's client area
    virtual PixelPoint GetCursorInClient() const = 0;  // the pointer in client pixels
    virtual PixelPoint GetDemoCursorPoint() const = 0;  // the input demo's recorded pointer
    virtual float GetFrameDelta() const = 0;          // seconds since the previous frame
    virtual bool IsAtLeftEdge() const = 0;
    virtual bool IsAtRightEdge() const = 0;
    virtual void SetTransforms(const gfx::Matrix& world, const gfx::Matrix& view,
                               const gfx::Matrix& projection) = 0;
};

// A host made of plain values: the window's size, the pointer and the edge zones as last set, and the
// transforms as last applied.
class CameraHostValues : public CameraHost {
public:
    PixelSize back_buffer{800, 600};
    PixelSize viewport{800, 600};
    PixelSize client{800, 600};
    PixelPoint cursor{400, 300};
    PixelPoint demo_cursor{400, 300};
    float frame_delta = 0;
    bool at_left_edge = false;
    bool at_right_edge = false;
    gfx::Matrix world, view, projection;
    int transform_calls = 0;

    PixelSize GetBackBufferSize() const override { return back_buffer; }
    PixelSize GetViewportSize() const override { return viewport; }
    PixelSize GetClientSize() const override { return client; }
    PixelPoint GetCursorInClient() const override { return cursor; }
    PixelPoint GetDemoCursorPoint() const override { return demo_cursor; }
    float GetFrameDelta() const override { return frame_delta; }
    bool IsAtLeftEdge() const override { return at_left_edge; }
    bool IsAtRightEdge() const override { return at_right_edge; }
    void SetTransforms(const gfx::Matrix& w, const gfx::Matrix& v, const gfx::Matrix& p) override {
        world = w;
        view = v;
        projection = p;
        ++transform_calls;
    }
};
