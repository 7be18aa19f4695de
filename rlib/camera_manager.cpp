/*
 * Keeps a camera that slides along x, and converts between world points, screen fractions and
 * picking rays. SetUp supplies the position, up vector and aspect ratio that the rest builds on.
 * Each FrameMove pans at the window's edges, renews view and projection, and then derives the
 * billboard matrix, frustum and pick ray from them; ApplyTransforms hands the matrices to the
 * host. The host also provides sizes, pointer and frame time, so the same code runs without a
 * device.
 */
#include "rlib/camera_manager.h"

#include <algorithm>
#include <cmath>

#include "data/globals.h"

using gfx::Matrix;
using gfx::Vec3;

CCameraManager* g_pCameraManager = nullptr;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kFieldOfView = kPi / 4;
constexpr float kNearDistance = 1;
// SetUp and OrbitView use this short range; the next FrameMove or resize replaces their projection
// with one that reaches 1000.
constexpr float kSetUpFarDistance = 100;
constexpr float kFrameFarDistance = 1000;
constexpr float kMinX = -1000;
constexpr float kMaxX = 1000;
constexpr float kLimitedPanStep = 10.6f;

// Heading of a direction, measured from +z toward +x, in [0, 2 pi).
float HeadingOf(Vec3 d) {
    float h = std::sqrt(d.x * d.x + d.z * d.z);
    if (d.z == 0 || h == 0) return 0;
    // Rounding can push the ratio just past 1, where acos would give NaN.
    float from_x = std::acos(std::clamp(d.x / h, -1.0f, 1.0f));
    // acos covers only 0 to pi, so the signs of z and x choose the branch: (1, 0, 1) has from_x =
    // pi/4 and heading pi/4, while (-1, 0, 1) has 3 pi/4 and heading 7 pi/4.
    if (d.z > 0) return d.x >= 0 ? kPi / 2 - from_x : 5 * kPi / 2 - from_x;
    return kPi / 2 + from_x;
}

float PitchOf(Vec3 d) {
    float h = std::sqrt(d.x * d.x + d.z * d.z);
    return (d.y != 0 && h != 0) ? std::atan(d.y / h) : 0;
}

// A singular matrix yields the identity, so callers need no failure path.
Matrix InverseOrIdentity(const Matrix& m) {
    std::optional<Matrix> inverse = gfx::Inverse(m);
    return inverse ? *inverse : gfx::Identity();
}

}  // namespace

CCameraManager::CCameraManager() {
    for (State& s : m_State) {
        s.world = s.view = s.projection = s.billboard = gfx::Identity();
    }
}

// Null switches back to the built-in device host. The pointer is kept, so a host passed in must
// stay alive while the camera uses it.
void CCameraManager::SetHost(CameraHost* host) { m_pHost = host ? host : &m_DeviceHost; }

void CCameraManager::ReadAspect() {
    PixelSize size = m_pHost->GetBackBufferSize();
    // An empty view (a window shrunk to nothing) keeps the last usable ratio.
    if (size.width > 0 && size.height > 0) {
        Live().aspect = static_cast<float>(size.width) / static_cast<float>(size.height);
    }
}

// Places the eye at (x, height, 0), looking at (x, height, depth). It also enables panning,
// restarts the edge timer and drops a saved view, so a PopView right after it does nothing. Pan
// limits stay as they were.
void CCameraManager::SetUp(float x, float height, float depth) {
    State& s = Live();
    m_bPanEnabled = 1;
    s.x = x;
    s.height = height;
    s.depth = depth;
    s.eye = {x, height, 0};
    s.look_at = {x, height, depth};
    s.up = {0, 1, 0};
    s.world = gfx::Identity();
    s.view = gfx::LookAtLH(s.eye, s.look_at, s.up);
    ReadAspect();
    s.projection = gfx::PerspectiveFovLH(kFieldOfView, s.aspect, kNearDistance, kSetUpFarDistance);
    s.was_at_edge = 0;
    s.edge_time = 0;
    m_nSavedViewCount = 0;
}

bool CCameraManager::InitCamera(float x_fraction, float height, float depth_fraction) {
    SetUp(PanXFromFraction(x_fraction), height, ScaleFraction(depth_fraction));
    return true;
}

bool CCameraManager::MoveTo(float x_fraction) { return MoveToX(PanXFromFraction(x_fraction)); }

// Height and depth are kept, but this is a full SetUp and so loses a view saved by PushView.
// FrameMove must run before the transforms go out, to give the projection its longer range.
bool CCameraManager::MoveToX(float x) {
    SetUp(x, Live().height, Live().depth);
    FrameMove();
    ApplyTransforms();
    return true;
}

// The limits are given as fractions of the 2000-unit range, measured from the current x: at x =
// 100, left 0.1 and right 0.2 allow -100 to 500. Place the camera first, as a later move does not
// shift them. Two zeros mean no limits and select the accelerating pan.
void CCameraManager::SetPanLimits(uint8_t switched_off, float left, float right) {
    State& s = Live();
    s.edge_panning_off = switched_off;
    if (left == 0 && right == 0) {
        s.left_limit = 0;
        s.right_limit = 0;
    } else {
        s.left_limit = std::max(s.x - 2000 * left, kMinX);
        s.right_limit = std::min(s.x + 2000 * right, kMaxX);
    }
    s.pan_offset = 0;
}

void CCameraManager::PanAtEdges() {
    State& s = Live();
    float direction;
    if (m_pHost->IsAtLeftEdge()) {
        direction = -1;
    } else if (m_pHost->IsAtRightEdge()) {
        direction = 1;
    } else {
        s.was_at_edge = 0;
        return;
    }
    // The timer restarts on arrival at an edge; a pointer that jumps straight to the other edge
    // between two updates keeps its time.
    if (!s.was_at_edge) s.edge_time = 0;
    s.edge_time += m_pHost->GetFrameDelta();

    if (s.left_limit == 0 && s.right_limit == 0) {
        // Slow for the first 7.5 seconds at the edge, then faster up to 15 seconds.
        float t = std::min(s.edge_time / 15, 1.0f);
        t = t < 0.5f ? 0 : t - 0.5f;
        // At 12 seconds t was 0.8 and is now 0.3, which gives 0.3 + 10.3 * 0.3 = 3.39 units per
        // update; from 15 seconds on it stays at 5.45.
        float step = 0.3f + 10.3f * t;
        s.x = std::clamp(s.x + direction * step, kMinX, kMaxX);
    } else {
        // The limits are absolute x values, so a move is allowed while it ends inside them.
        float target = s.x + direction * kLimitedPanStep;
        // A step that would cross a limit is dropped whole, not shortened: with a right limit of
        // 500, x = 495 stays put because 505.6 lies outside. pan_offset adds up the accepted steps
        // only.
        if (target >= s.left_limit && target <= s.right_limit) {
            s.pan_offset += direction * kLimitedPanStep;
            s.x = std::clamp(target, kMinX, kMaxX);
        }
    }
    s.was_at_edge = 1;
}

void CCameraManager::RebuildView() {
    State& s = Live();
    s.eye = {s.x, s.height, 0};
    s.look_at = {s.x, s.height, s.depth};
    s.world = gfx::Identity();
    s.view = gfx::LookAtLH(s.eye, s.look_at, s.up);
}

bool CCameraManager::FrameMove() {
    State& s = Live();
    // With panning off the view matrix is not rebuilt either, so a view set by OrbitView lasts;
    // with panning on, the next update replaces it.
    if (!s.edge_panning_off && m_bPanEnabled == 1) {
        PanAtEdges();
        RebuildView();
    }
    // Following the back buffer here keeps the picture unstretched after a resize.
    ReadAspect();
    s.projection = gfx::PerspectiveFovLH(kFieldOfView, s.aspect, kNearDistance, kFrameFarDistance);

    // The inverse view turns the camera's forward axis into world space, and the billboard takes
    // its heading about y. When forward.z is 0 the previous billboard matrix is kept.
    Vec3 forward = gfx::TransformNormal({0, 0, 1}, InverseOrIdentity(s.view));
    if (forward.z != 0) s.billboard = gfx::RotationY(std::atan2(forward.x, forward.z));

    // Both calls read the view and projection just stored, so they have to come last.
    BuildFrustum(&s.frustum, s.view, s.projection);
    UpdatePickRay();
    return true;
}

// Renews only what depends on the ratio; the pick ray waits for the next FrameMove.
void CCameraManager::OnBackBufferResized() {
    State& s = Live();
    ReadAspect();
    s.projection = gfx::PerspectiveFovLH(kFieldOfView, s.aspect, kNearDistance, kFrameFarDistance);
    BuildFrustum(&s.frustum, s.view, s.projection);
}

void CCameraManager::ApplyTransforms() {
    // A resize since the last update takes effect in this very frame.
    PixelSize size = m_pHost->GetBackBufferSize();
    // ReadAspect computes the ratio with the same expression, so an unchanged size compares equal
    // and nothing is rebuilt.
    if (size.width > 0 && size.height > 0 &&
        static_cast<float>(size.width) / static_cast<float>(size.height) != Live().aspect) {
        OnBackBufferResized();
    }
    const State& s = Live();
    m_pHost->SetTransforms(s.world, s.view, s.projection);
}

Vec3* CCameraManager::GetLookAtCopy(Vec3* out) const {
    *out = Live().look_at;
    return out;
}

Vec3* CCameraManager::GetPickOrigin(Vec3* out) const {
    *out = Live().pick_origin;
    return out;
}

// Maps x from -1000..1000 to 0..1, so x = 500 gives 0.75.
float CCameraManager::GetPanFraction() const { return std::clamp((Live().x + 1000) / 2000, 0.0f, 1.0f); }

float CCameraManager::GetOrbitFraction() const { return std::fabs(Live().look_at.x / 2000); }

// On success x and y of the point become fractions of the viewport, with y growing downward, and z
// is left alone. On false the point is unchanged.
bool CCameraManager::WorldToScreen(Vec3* p) const {
    const State& s = Live();
    const Matrix& proj = s.projection;
    gfx::Vec4 q = gfx::Transform(*p, s.view);
    // A point behind the camera would come out mirrored through the centre of the view.
    float near_distance = proj.m[2][2] != 0 ? proj.m[3][2] / -proj.m[2][2] : kNearDistance;
    // The near distance is recovered from the projection itself: with near 1 and far 1000, m[2][2]
    // is 1000/999 and m[3][2] is -1000/999, so the quotient is 1.
    if (q.z <= near_distance) return false;
    float inv_w = 1 / (q.x * proj.m[0][3] + q.y * proj.m[1][3] + q.z * proj.m[2][3] + proj.m[3][3]);
    PixelSize vp = m_pHost->GetViewportSize();
    float w = static_cast<float>(vp.width), h = static_cast<float>(vp.height);
    // Dividing by w gives -1 to 1 across the view, which is mapped to pixels: 0.5 on a width of
    // 800 gives 1.5 * 800 / 2 = 600.
    float sx = ((q.x * proj.m[0][0] + q.y * proj.m[1][0] + q.z * proj.m[2][0] + proj.m[3][0]) * inv_w + 1) * w / 2;
    float sy = (1 - (q.x * proj.m[0][1] + q.y * proj.m[1][1] + q.z * proj.m[2][1] + proj.m[3][1]) * inv_w) * h / 2;
    // The size test must stay ahead of the divisions below, which would divide by zero for an
    // empty viewport.
    if (vp.width <= 0 || vp.height <= 0 || sx < 0 || sx > w || sy < 0 || sy > h) return false;
    p->x = sx / w;
    p->y = sy / h;
    return true;
}

CCameraManager::Ray CCameraManager::RayThroughPixel(float px, float py) const {
    const State& s = Live();
    PixelSize size = m_pHost->GetBackBufferSize();
    float w = size.width > 0 ? static_cast<float>(size.width) : 1;
    float h = size.height > 0 ? static_cast<float>(size.height) : 1;
    // Undoes the projection for a point at view depth 1: pixel 600 of 800 becomes 0.5, then is
    // divided by the horizontal scale. The direction is therefore not of unit length.
    Vec3 v{(2 * px / w - 1) / s.projection.m[0][0], -(2 * py / h - 1) / s.projection.m[1][1], 1};
    Matrix to_world = InverseOrIdentity(s.view);
    Ray ray;
    ray.direction = gfx::TransformNormal(v, to_world);
    // The translation row of the inverse view is the eye's position in the world.
    ray.origin = {to_world.m[3][0], to_world.m[3][1], to_world.m[3][2]};
    ray.heading = HeadingOf(ray.direction);
    ray.pitch = PitchOf(ray.direction);
    return ray;
}

void CCameraManager::UpdatePickRay() {
    // During demo playback the recorded pointer aims the ray and the real one is ignored.
    PixelPoint cursor = g_Globals.IsDemoPlayback() ? m_pHost->GetDemoCursorPoint() : m_pHost->GetCursorInClient();
    AimPickRay(cursor);
}

void CCameraManager::AimPickRay(PixelPoint point) {
    State& s = Live();
    PixelSize size = m_pHost->GetBackBufferSize();
    if (size.width <= 0 || size.height <= 0) return;  // no view to point into: keep the last ray
    Ray ray = RayThroughPixel(static_cast<float>(point.x), static_cast<float>(point.y));
    s.pick_direction = ray.direction;
    s.pick_origin = ray.origin;
    // Only a quarter of the heading is stored, so a heading of pi is kept as pi/4.
    s.pick_heading_quarter = ray.heading / 4;
    s.pick_pitch = ray.pitch;
}

// The direction has view depth 1, so the result lies 20 units deep in the view, not 20 units from
// the eye, except at the centre.
void CCameraManager::ScreenToWorld(float x_fraction, float y_fraction, Vec3* out) const {
    const State& s = Live();
    Vec3 v{(2 * x_fraction - 1) / s.projection.m[0][0], -(2 * y_fraction - 1) / s.projection.m[1][1], 1};
    Matrix to_world = InverseOrIdentity(s.view);
    Vec3 direction = gfx::TransformNormal(v, to_world);
    Vec3 origin{to_world.m[3][0], to_world.m[3][1], to_world.m[3][2]};
    *out = origin + direction * 20;
}

void CCameraManager::CursorToWorld(float x_fraction, float y_fraction, float* out_x, float* out_y) const {
    PixelSize client = m_pHost->GetClientSize();
    int px = static_cast<int>(x_fraction * static_cast<float>(client.width));
    int py = static_cast<int>(y_fraction * static_cast<float>(client.height));
    // The point returned is 30 horizontal units from the eye along the ray's heading, so its
    // height changes by 30 * tan(pitch). The second output is that height; z is not returned.
    Ray ray = RayThroughPixel(static_cast<float>(px), static_cast<float>(py));
    *out_x = ray.origin.x + 30 * std::sin(ray.heading);
    *out_y = ray.origin.y + 30 * std::tan(ray.pitch);
}

// Moller-Trumbore test of the current pick ray, so FrameMove or AimPickRay must have set it. The
// outputs are written only on a hit, and the distance counts lengths of pick_direction, which is
// not a unit vector.
bool CCameraManager::IntersectTriangle(const Vec3& t0, const Vec3& t1, const Vec3& t2, float* distance, float* u,
                                       float* v) const {
    const State& s = Live();
    Vec3 e1 = t1 - t0, e2 = t2 - t0;
    Vec3 pv = gfx::Cross(s.pick_direction, e2);
    float det = gfx::Dot(e1, pv);
    Vec3 tv;
    if (det > 0) {
        tv = s.pick_origin - t0;
    } else {
        // Flipping both tv and det lets a triangle facing away from the ray be hit as well.
        tv = t0 - s.pick_origin;
        det = -det;
    }
    // A determinant this small means a ray nearly parallel to the triangle, or a tiny triangle,
    // and dividing by it would blow up the results.
    if (det < 0.0001f) return false;
    float hit_u = gfx::Dot(tv, pv);
    // Bounds are compared with det rather than 1, which puts off the division until the hit is
    // certain.
    if (hit_u < 0 || hit_u > det) return false;
    Vec3 qv = gfx::Cross(tv, e1);
    float hit_v = gfx::Dot(s.pick_direction, qv);
    if (hit_v < 0 || hit_u + hit_v > det) return false;
    float t = gfx::Dot(e2, qv);
    // A triangle behind the camera is no hit: the ray starts at the eye.
    if (t < 0) return false;
    float inv_det = 1 / det;
    *distance = t * inv_det;
    *u = hit_u * inv_det;
    *v = hit_v * inv_det;
    return true;
}

bool CCameraManager::BuildFrustum(ViewFrustum* volume, const Matrix& view, const Matrix& projection) const {
    if (volume) FillViewFrustum(*volume, view, projection);
    return true;
}

int CCameraManager::CullTest(const ViewFrustum* volume, float radius, const Vec3& centre, const Vec3* box_min,
                             const Vec3* box_max) const {
    return CullTestFrustum(volume, radius, centre, box_min, box_max);
}

int CCameraManager::CullTestTransformed(const ViewFrustum* volume, float radius, const Vec3& centre,
                                        const Vec3* box_min, const Vec3* box_max, const Matrix* transform) const {
    return CullTestFrustumTransformed(volume, radius, centre, box_min, box_max, transform);
}

VolumeSide CCameraManager::TestViewCone(const ViewFrustum* volume, float radius, const Vec3& centre) const {
    // Without a volume everything counts as inside, so nothing is culled.
    return volume ? TestFrustumCone(*volume, radius, centre) : VolumeSide::kInside;
}

VolumeSide CCameraManager::ClassifyBoxAgainstPlane(const gfx::Plane& plane, const Vec3 (&corners)[8]) const {
    return ClassifyBoxAgainstFrustumPlane(plane, corners);
}

void CCameraManager::PushView() {
    // One saved view: a second push replaces it.
    m_nSavedViewCount = 1;
    m_State[1] = m_State[0];
}

// Uses up the saved view, so a second call does nothing. The whole state returns, pan position and
// limits included, but the host sees it only at the next ApplyTransforms.
void CCameraManager::PopView() {
    if (m_nSavedViewCount == 0) return;
    m_State[0] = m_State[1];
    m_nSavedViewCount = 0;
}

void CCameraManager::OrbitView(float) {
    State& s = Live();
    // A look_at.x of 1000 gives the fraction 0.5 and an angle of pi/10, or 18 degrees. The eye and
    // look_at fields are not changed, so a later RebuildView returns to the panning view.
    float a = 2 * kPi * GetOrbitFraction() / 10;
    s.world = gfx::Identity();
    s.view = gfx::LookAtLH({0, 0, 0}, {10 * std::sin(a), 3.95f, 10 * std::cos(a)}, {0, 1, 0});
    ReadAspect();
    s.projection = gfx::PerspectiveFovLH(kFieldOfView, s.aspect, kNearDistance, kSetUpFarDistance);
    BuildFrustum(&s.frustum, s.view, s.projection);
    ApplyTransforms();
}
