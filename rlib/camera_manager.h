#pragma once
#include <cstdint>

#include "platform/gfx/math/gfx_math.h"
#include "rlib/camera_host.h"
#include "rlib/device_camera_host.h"
#include "rlib/view_frustum.h"

// The one camera of the scene. It always looks along +z; only its x (-1000..1000, usually given as a
// fraction f with x = 2000 f - 1000), its height and the depth of its look-at point change. It keeps the
// transforms, pans sideways when the pointer rests at an edge of the view, projects world points to
// viewport fractions, casts the pick ray through the pointer and tests spheres and boxes against the
// view volume.
class CCameraManager {
public:
    CCameraManager();

    // Where the camera gets the window size, pointer, frame time and edge zones from, and where it
    // applies its transforms: the program's device, view, input and timer unless another is set.
    void SetHost(CameraHost* host);

    // Set-up and movement.
    bool InitCamera(float x_fraction, float height, float depth_fraction);
    bool MoveTo(float x_fraction);
    bool MoveToX(float x);
    void SetSavedX(float x_fraction) { m_fSavedXFraction = x_fraction; }
    void SaveCurrentX() { m_fSavedXFraction = GetPanFraction(); }
    bool RestoreSavedView() { return InitCamera(m_fSavedXFraction, 1.95f, 1.0f); }
    bool ResetToCentre() { return InitCamera(0.5f, 1.95f, 1.0f); }
    // Back to the saved view with the saved x moved to `x_fraction`, the camera standing there at once.
    bool BackToSavedView(float x_fraction) {
        SetSavedX(x_fraction);
        RestoreSavedView();
        return MoveTo(x_fraction);
    }
    bool InitCameraFromVector(const gfx::Vec3& v) { return InitCamera(v.x, v.y, v.z); }
    void SetPanLimits(uint8_t switched_off, float left, float right);
    void SetPanEnabled(uint8_t enabled) { m_bPanEnabled = enabled; }
    bool FrameMove();
    void ApplyTransforms();
    // The back buffer changed size: the projection takes the new aspect ratio at once.
    void OnBackBufferResized();

    // Queries.
    const gfx::Vec3* GetLookAt() const { return &Live().look_at; }
    gfx::Vec3* GetLookAtCopy(gfx::Vec3* out) const;
    const gfx::Vec3* GetEye() const { return &Live().eye; }
    const gfx::Matrix* GetBillboardMatrix() const { return &Live().billboard; }
    const ViewFrustum* GetFrustum() const { return &Live().frustum; }
    gfx::Vec3* GetPickOrigin(gfx::Vec3* out) const;
    const gfx::Vec3* GetPickDirection() const { return &Live().pick_direction; }
    // A quarter of the pick ray's heading (radians from +z toward +x); callers multiply it by 4.
    float GetPickYaw() const { return Live().pick_heading_quarter; }
    float GetPickPitch() const { return Live().pick_pitch; }
    float GetPanX() const { return Live().x; }
    float GetPanFraction() const;
    const gfx::Matrix* GetViewMatrix() const { return &Live().view; }
    const gfx::Matrix* GetProjectionMatrix() const { return &Live().projection; }
    float GetAspect() const { return Live().aspect; }

    static float PanXFromFraction(float f) { return f * 2000 - 1000; }
    static float ScaleFraction(float f) { return f * 10; }
    static float GetCentreFraction() { return 0.5f; }
    float GetOrbitFraction() const;
    // Whether a pointer resting at an edge of the view pans the camera in the coming frames.
    bool IsEdgePanningOn() const { return !Live().edge_panning_off && m_bPanEnabled == 1; }

    // Projection and picking.
    bool WorldToScreen(gfx::Vec3* p) const;
    void ScreenToWorld(float x_fraction, float y_fraction, gfx::Vec3* out) const;
    void CursorToWorld(float x_fraction, float y_fraction, float* out_x, float* out_y) const;
    bool IntersectTriangle(const gfx::Vec3& t0, const gfx::Vec3& t1, const gfx::Vec3& t2, float* distance,
                           float* u, float* v) const;
    void UpdatePickRay();
    // The pick ray through a point of the view in client pixels, until the next frame move casts it
    // through the pointer again.
    void AimPickRay(PixelPoint point);

    // View-volume tests.
    bool BuildFrustum(ViewFrustum* volume, const gfx::Matrix& view, const gfx::Matrix& projection) const;
    int CullTest(const ViewFrustum* volume, float radius, const gfx::Vec3& centre, const gfx::Vec3* box_min,
                 const gfx::Vec3* box_max) const;
    int CullTestTransformed(const ViewFrustum* volume, float radius, const gfx::Vec3& centre,
                            const gfx::Vec3* box_min, const gfx::Vec3* box_max, const gfx::Matrix* transform) const;
    VolumeSide TestViewCone(const ViewFrustum* volume, float radius, const gfx::Vec3& centre) const;
    VolumeSide ClassifyBoxAgainstPlane(const gfx::Plane& plane, const gfx::Vec3 (&corners)[8]) const;

    // One saved view.
    void PushView();
    void PopView();
    void OrbitView(float unused);

private:
    // Everything that the saved view keeps a copy of.
    struct State {
        gfx::Matrix world, view, projection, billboard;
        gfx::Vec3 eye, look_at, up{0, 1, 0};
        gfx::Vec3 pick_direction{0, 0, 1}, pick_origin;
        uint8_t edge_panning_off = 0;
        uint8_t was_at_edge = 0;
        float x = 0, height = 0, depth = 0;
        float pan_offset = 0;
        float aspect = 800.0f / 600.0f;
        float pick_heading_quarter = 0, pick_pitch = 0;
        float edge_time = 0;
        float left_limit = 0, right_limit = 0;
        ViewFrustum frustum;
    };
    struct Ray {
        gfx::Vec3 origin, direction;
        float heading = 0, pitch = 0;
    };

    State& Live() { return m_State[0]; }
    const State& Live() const { return m_State[0]; }
    void SetUp(float x, float height, float depth);
    void ReadAspect();
    void PanAtEdges();
    void RebuildView();
    Ray RayThroughPixel(float px, float py) const;

    DeviceCameraHost m_DeviceHost;
    CameraHost* m_pHost = &m_DeviceHost;
    State m_State[2];
    uint8_t m_bPanEnabled = 0;
    int m_nSavedViewCount = 0;
    float m_fSavedXFraction = 0;
};

// The camera, created at start-up.
extern CCameraManager* g_pCameraManager;
