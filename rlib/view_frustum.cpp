/*
 * Derives a camera's bounding planes and an enclosing cone from its matrices, then sorts spheres
 * and boxes into outside, partly inside or inside. FillViewFrustum must run first, since the tests
 * read only what it stored. A cull test tries the cone before anything else; what survives is
 * measured against the planes, by its sphere when no box is given and by the eight box corners
 * when both ends are.
 */
#include "rlib/view_frustum.h"

#include <algorithm>
#include <cmath>

using gfx::Matrix;
using gfx::Plane;
using gfx::Vec3;

namespace {

// Column j of m as a plane (a, b, c, d): its dot product with (x, y, z, 1) is clip coordinate j.
Plane Column(const Matrix& m, int j) { return {m.m[0][j], m.m[1][j], m.m[2][j], m.m[3][j]}; }

Plane Negated(Plane p) { return {-p.a, -p.b, -p.c, -p.d}; }
// A sign of 1 adds q and -1 subtracts it, d included.
Plane Sum(Plane p, Plane q, float sign) { return {p.a + sign * q.a, p.b + sign * q.b, p.c + sign * q.c, p.d + sign * q.d}; }

float AngleBetweenNormals(const Plane& p, const Plane& q) {
    // Rounding can push the dot product of two unit normals just past 1, where acos would give
    // NaN.
    float cosine = std::clamp(gfx::Dot(gfx::PlaneNormal(p), gfx::PlaneNormal(q)), -1.0f, 1.0f);
    return std::acos(cosine);
}

// Bits 0, 1 and 2 of the index choose the high x, y and z: corner 5 is (hi.x, lo.y, hi.z).
void BoxCorners(Vec3 lo, Vec3 hi, Vec3 (&corners)[8]) {
    for (int i = 0; i < 8; ++i) {
        corners[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    }
}

// Relies on kFar coming straight after the five tested planes in PlaneIndex.
constexpr int kTestedPlanes = ViewFrustum::kFar;  // near, left, right, top and bottom

}  // namespace

void FillViewFrustum(ViewFrustum& volume, const Matrix& view, const Matrix& projection) {
    Matrix m = view * projection;
    Plane c1 = Column(m, 0), c2 = Column(m, 1), c3 = Column(m, 2), c4 = Column(m, 3);
    // A visible point has clip z from 0 to w and x and y from -w to w. Each condition is written
    // as a sum that is at least 0 inside, then negated so that the normal points outwards.
    // Normalizing makes plane distances comparable with a radius.
    volume.planes[ViewFrustum::kNear] = gfx::Normalize(Negated(c3));
    volume.planes[ViewFrustum::kLeft] = gfx::Normalize(Negated(Sum(c4, c1, 1)));
    volume.planes[ViewFrustum::kRight] = gfx::Normalize(Negated(Sum(c4, c1, -1)));
    volume.planes[ViewFrustum::kTop] = gfx::Normalize(Negated(Sum(c4, c2, -1)));
    volume.planes[ViewFrustum::kBottom] = gfx::Normalize(Negated(Sum(c4, c2, 1)));
    volume.planes[ViewFrustum::kFar] = gfx::Normalize(Negated(Sum(c4, c3, -1)));

    const float pi = 3.14159265358979f;
    // Outward normals of facing sides turn away from each other as the opening narrows: a 60
    // degree opening has normals 120 degrees apart, hence the subtraction from pi.
    volume.horizontal_angle = pi - AngleBetweenNormals(volume.planes[ViewFrustum::kLeft], volume.planes[ViewFrustum::kRight]);
    volume.vertical_angle = pi - AngleBetweenNormals(volume.planes[ViewFrustum::kTop], volume.planes[ViewFrustum::kBottom]);

    // Undoes the depth terms of a perspective projection. With near 1 and far 5 they are 1.25 and
    // -1.25, which gives 1.25 / 1.25 = 1 here and 1 * 1.25 / 0.25 = 5 below.
    volume.near_distance = projection.m[3][2] / -projection.m[2][2];
    volume.far_distance = volume.near_distance * projection.m[2][2] / (projection.m[2][2] - 1);

    std::optional<Matrix> to_world = gfx::Inverse(view);
    // A view without an inverse puts the apex at the origin, looking along +z.
    Matrix inverse = to_world ? *to_world : gfx::Identity();
    volume.cone_apex = gfx::TransformCoord({0, 0, 0}, inverse);
    volume.cone_axis = gfx::Normalize(gfx::TransformNormal({0, 0, 1}, inverse));

    // The direction to a corner of the view at depth 1; once normalized, its z is the cosine of
    // the cone's half angle.
    Vec3 corner = gfx::Normalize(
        Vec3{std::tan(volume.horizontal_angle / 2), std::tan(volume.vertical_angle / 2), 1});
    volume.cone_cosine = corner.z;
    float half_angle = std::acos(std::clamp(corner.z, -1.0f, 1.0f));
    volume.cone_sine = std::sin(half_angle);
    volume.cone_tangent = std::tan(half_angle);
}

bool BuildViewFrustum(ViewFrustum* volume, const Matrix& view, const Matrix& projection) {
    if (!volume) return false;
    FillViewFrustum(*volume, view, projection);
    return true;
}

VolumeSide TestFrustumCone(const ViewFrustum& volume, float radius, Vec3 centre) {
    Vec3 w = centre - volume.cone_apex;
    float along = gfx::Dot(w, volume.cone_axis);
    // Pythagoras gives the distance from the axis; the clamp keeps a rounding error below 0 out of
    // the square root.
    float across = std::sqrt(std::max(0.0f, gfx::LengthSquared(w) - along * along));
    // Signed distance from the cone's side, positive outside. With a 45 degree half angle, along
    // 10 and across 12 give about 1.41: a radius of 1 is outside, a radius of 2 straddles.
    float s = (across - along * volume.cone_tangent) * volume.cone_cosine;
    if (s >= radius) return VolumeSide::kOutside;
    if (s > -radius) return VolumeSide::kStraddling;
    return VolumeSide::kInside;
}

VolumeSide ClassifyBoxAgainstFrustumPlane(const Plane& plane, const Vec3 (&corners)[8]) {
    float deepest = gfx::PlaneDotCoord(plane, corners[0]);
    float farthest = deepest;
    for (int i = 1; i < 8; ++i) {
        float d = gfx::PlaneDotCoord(plane, corners[i]);
        deepest = std::min(deepest, d);
        farthest = std::max(farthest, d);
    }
    if (deepest > 0) return VolumeSide::kOutside;
    if (farthest > 0) return VolumeSide::kStraddling;
    return VolumeSide::kInside;
}

int CullTestFrustum(const ViewFrustum* volume, float radius, Vec3 centre, const Vec3* box_min,
                    const Vec3* box_max, const Matrix* corner_transform) {
    if (!volume) return kCullInside;
    if (TestFrustumCone(*volume, radius, centre) == VolumeSide::kOutside) return kCullOutside;

    int result = kCullInside;
    if (!box_min && !box_max) {
        for (int i = 0; i < kTestedPlanes; ++i) {
            float d = gfx::PlaneDotCoord(volume->planes[i], centre);
            if (d > radius) return kCullOutside;
            if (d > -radius) result = kCullPartly;
        }
    } else {
        // With a box the sphere is not measured against the planes. If only one end was given,
        // this stays the answer.
        result = kCullPartly;
    }

    if (result == kCullPartly && box_min && box_max) {
        Vec3 corners[8];
        BoxCorners(*box_min, *box_max, corners);
        if (corner_transform) {
            for (Vec3& c : corners) c = gfx::TransformCoord(c, *corner_transform);
        }
        result = kCullInside;
        for (int i = 0; i < kTestedPlanes; ++i) {
            VolumeSide side = ClassifyBoxAgainstFrustumPlane(volume->planes[i], corners);
            // One plane with the whole box beyond it settles the matter; a straddled plane does
            // not, as a later one may still exclude the box.
            if (side == VolumeSide::kOutside) return kCullOutside;
            if (side == VolumeSide::kStraddling) result = kCullPartly;
        }
    }
    return result;
}

int CullTestFrustumTransformed(const ViewFrustum* volume, float radius, Vec3 centre, const Vec3* box_min,
                               const Vec3* box_max, const Matrix* transform) {
    if (!transform) return CullTestFrustum(volume, radius, centre, box_min, box_max);
    Vec3 moved_min, moved_max;
    // An absent end is passed on as null, so the choice between sphere and box stays the same.
    if (box_min) moved_min = gfx::TransformCoord(*box_min, *transform);
    if (box_max) moved_max = gfx::TransformCoord(*box_max, *transform);
    return CullTestFrustum(volume, radius, gfx::TransformCoord(centre, *transform), box_min ? &moved_min : nullptr,
                           box_max ? &moved_max : nullptr);
}
