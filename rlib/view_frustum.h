#pragma once
#include "platform/gfx/math/gfx_math.h"

// The view volume of a camera, handed to everything that culls against it. Plane normals point out of
// the volume and have length 1, so a point inside gives a negative value for every plane.
struct ViewFrustum {
    enum PlaneIndex { kNear, kLeft, kRight, kTop, kBottom, kFar, kPlaneCount };
    gfx::Plane planes[kPlaneCount];
    float horizontal_angle = 0;  // full openings, radians
    float vertical_angle = 0;
    float near_distance = 0;
    float far_distance = 0;
    // The cone about the view axis that passes through the volume's corners: a cheap first rejection.
    float cone_cosine = 0;
    float cone_sine = 0;
    float cone_tangent = 0;
    gfx::Vec3 cone_apex;
    gfx::Vec3 cone_axis;
};

enum class VolumeSide { kOutside, kStraddling, kInside };

// Results of the cull tests.
constexpr int kCullOutside = 0;
constexpr int kCullPartly = 1;
constexpr int kCullInside = 2;

// Fills the volume from a view and a projection matrix (the planes of view * projection).
void FillViewFrustum(ViewFrustum& volume, const gfx::Matrix& view, const gfx::Matrix& projection);
// The same on a caller's volume, for code that culls without the camera: true when a volume was filled,
// false without one.
bool BuildViewFrustum(ViewFrustum* volume, const gfx::Matrix& view, const gfx::Matrix& projection);

// Sphere against the cone: outside when its nearest point is at least its radius outside the cone.
VolumeSide TestFrustumCone(const ViewFrustum& volume, float radius, gfx::Vec3 centre);
// The eight corners of a box against one plane, by the corner deepest inside and the one farthest out.
VolumeSide ClassifyBoxAgainstFrustumPlane(const gfx::Plane& plane, const gfx::Vec3 (&corners)[8]);

// Sphere (and, when both corners are given, box) against the volume: kCullOutside, kCullPartly or
// kCullInside. The far plane is not tested, so far objects that the cone admits stay in. Without a
// volume everything counts as inside. `corner_transform`, when given, moves the eight box corners (as
// points) before the plane tests.
int CullTestFrustum(const ViewFrustum* volume, float radius, gfx::Vec3 centre, const gfx::Vec3* box_min,
                    const gfx::Vec3* box_max, const gfx::Matrix* corner_transform = nullptr);
// As CullTestFrustum after moving the centre and both box corners by `transform` (when given).
int CullTestFrustumTransformed(const ViewFrustum* volume, float radius, gfx::Vec3 centre,
                               const gfx::Vec3* box_min, const gfx::Vec3* box_max,
                               const gfx::Matrix* transform);
