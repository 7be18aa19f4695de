/*
 * Computes the vector, matrix and plane results from the arguments alone, with no shared state.
 * The matrix builders start from a zeroed Matrix or from Identity and fill in the entries that
 * differ, and products then chain them in the order they act. Determinant and Inverse share one
 * cofactor computation done in double. Project and Unproject both combine world, view and
 * projection; Unproject undoes the pixel mapping and then sends the point through the inverted
 * product.
 */
#include "platform/gfx/math/gfx_math.h"

#include <cmath>

namespace gfx {

float Length(Vec2 v) { return std::sqrt(Dot(v, v)); }
float Length(Vec3 v) { return std::sqrt(Dot(v, v)); }
float Length(Vec4 v) { return std::sqrt(Dot(v, v)); }

namespace {

template <typename V>
V NormalizeVector(V v) {
    float length = Length(v);
    // The comparison is also false for a NaN length, so a vector holding a NaN comes back as zero
    // too.
    return length > 0 ? v * (1.0f / length) : V{};
}

}  // namespace

Vec2 Normalize(Vec2 v) { return NormalizeVector(v); }
Vec3 Normalize(Vec3 v) { return NormalizeVector(v); }
Vec4 Normalize(Vec4 v) { return NormalizeVector(v); }

Matrix Identity() {
    Matrix r;
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
    return r;
}

Matrix operator*(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Row i of the product is row i of a passed through b, which is why a acts first on a
            // row vector.
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
        }
    }
    return r;
}

Matrix Transpose(const Matrix& m) {
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) r.m[i][j] = m.m[j][i];
    }
    return r;
}

namespace {

// Cofactors of the 4x4 matrix through the 2x2 minors of its first two and last two rows (Laplace
// expansion), in double so that nearly singular view matrices keep their precision.
struct Cofactors {
    double c[4][4];
    double determinant;
};

Cofactors ComputeCofactors(const Matrix& m) {
    // The product of two floats fits a double exactly, so a minor is rounded only when its two
    // products are subtracted.
    auto e = [&](int r, int c) { return static_cast<double>(m.m[r][c]); };
    // Minors of rows 0-1 and of rows 2-3 for the column pairs (01, 02, 03, 12, 13, 23).
    double s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
    double s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    double s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
    double s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    double s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
    double s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    double c5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    double c4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    double c3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
    double c2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    double c1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
    double c0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);

    Cofactors f;
    // Each minor of the upper rows meets the lower minor of the two columns it leaves out: s0
    // (columns 0 and 1) goes with c5 (columns 2 and 3). Scaling(2, 3, 4) has only s0 = 6 and c5 =
    // 4, giving 24.
    f.determinant = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Entry [i][j] is the adjugate, the transposed cofactor matrix.
    f.c[0][0] = e(1, 1) * c5 - e(1, 2) * c4 + e(1, 3) * c3;
    f.c[0][1] = -e(0, 1) * c5 + e(0, 2) * c4 - e(0, 3) * c3;
    f.c[0][2] = e(3, 1) * s5 - e(3, 2) * s4 + e(3, 3) * s3;
    f.c[0][3] = -e(2, 1) * s5 + e(2, 2) * s4 - e(2, 3) * s3;
    f.c[1][0] = -e(1, 0) * c5 + e(1, 2) * c2 - e(1, 3) * c1;
    f.c[1][1] = e(0, 0) * c5 - e(0, 2) * c2 + e(0, 3) * c1;
    f.c[1][2] = -e(3, 0) * s5 + e(3, 2) * s2 - e(3, 3) * s1;
    f.c[1][3] = e(2, 0) * s5 - e(2, 2) * s2 + e(2, 3) * s1;
    f.c[2][0] = e(1, 0) * c4 - e(1, 1) * c2 + e(1, 3) * c0;
    f.c[2][1] = -e(0, 0) * c4 + e(0, 1) * c2 - e(0, 3) * c0;
    f.c[2][2] = e(3, 0) * s4 - e(3, 1) * s2 + e(3, 3) * s0;
    f.c[2][3] = -e(2, 0) * s4 + e(2, 1) * s2 - e(2, 3) * s0;
    f.c[3][0] = -e(1, 0) * c3 + e(1, 1) * c1 - e(1, 2) * c0;
    f.c[3][1] = e(0, 0) * c3 - e(0, 1) * c1 + e(0, 2) * c0;
    f.c[3][2] = -e(3, 0) * s3 + e(3, 1) * s1 - e(3, 2) * s0;
    f.c[3][3] = e(2, 0) * s3 - e(2, 1) * s1 + e(2, 2) * s0;
    return f;
}

}  // namespace

float Determinant(const Matrix& m) { return static_cast<float>(ComputeCofactors(m).determinant); }

std::optional<Matrix> Inverse(const Matrix& m) {
    Cofactors f = ComputeCofactors(m);
    // Only an exact zero counts as singular; a tiny determinant still yields an inverse, with
    // large entries.
    if (f.determinant == 0 || !std::isfinite(f.determinant)) return std::nullopt;
    double scale = 1.0 / f.determinant;
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) r.m[i][j] = static_cast<float>(f.c[i][j] * scale);
    }
    return r;
}

bool NearlyEqual(const Matrix& a, const Matrix& b, float tolerance) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Written as a negated <= so that a NaN entry makes the matrices unequal; with > it
            // would slip through.
            if (!(std::fabs(a.m[i][j] - b.m[i][j]) <= tolerance)) return false;
        }
    }
    return true;
}

Matrix Translation(float x, float y, float z) {
    Matrix r = Identity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

Matrix Scaling(float x, float y, float z) {
    Matrix r;
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    r.m[3][3] = 1;
    return r;
}

namespace {

// A turn in the plane of axes a and b that takes axis a toward axis b.
Matrix PlaneRotation(int a, int b, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    Matrix r = Identity();
    // Row a is where axis a ends up: at pi/2 that is axis b, while axis b ends up at minus a.
    r.m[a][a] = c;
    r.m[a][b] = s;
    r.m[b][a] = -s;
    r.m[b][b] = c;
    return r;
}

}  // namespace

Matrix RotationX(float angle) { return PlaneRotation(1, 2, angle); }
// The axes go in as z, x to keep the cycle x, y, z, x; passing 0, 2 would turn the other way.
Matrix RotationY(float angle) { return PlaneRotation(2, 0, angle); }
Matrix RotationZ(float angle) { return PlaneRotation(0, 1, angle); }

Matrix RotationYawPitchRoll(float yaw, float pitch, float roll) {
    return RotationZ(roll) * RotationX(pitch) * RotationY(yaw);
}

Matrix LookAtLH(Vec3 eye, Vec3 target, Vec3 up) {
    Vec3 forward = Normalize(target - eye);
    // `up` need not be perpendicular to the view direction, only not parallel to it. If it is
    // parallel, or eye equals target, Normalize gives zero axes and the matrix is singular instead
    // of full of NaNs.
    Vec3 right = Normalize(Cross(up, forward));
    // Already of length 1, since forward and right are perpendicular unit vectors.
    Vec3 upward = Cross(forward, right);
    Matrix r;
    Vec3 axes[3] = {right, upward, forward};
    for (int column = 0; column < 3; ++column) {
        r.m[0][column] = axes[column].x;
        r.m[1][column] = axes[column].y;
        r.m[2][column] = axes[column].z;
        // Subtracts the eye's own coordinate along the axis. An eye at (3, 2, -4) looking along +z
        // gets the row -3, -2, 4, so the point (3, 2, 6) lands at (0, 0, 10).
        r.m[3][column] = -Dot(axes[column], eye);
    }
    r.m[3][3] = 1;
    return r;
}

Matrix PerspectiveFovLH(float fov_y, float aspect, float near_z, float far_z) {
    float y_scale = 1.0f / std::tan(fov_y / 2);
    // With near 1 and far 101 this is 1.01: z = 1 gives 1.01 - 1.01 = 0, and z = 101 gives 101,
    // which the divide by w = 101 turns into 1. Near and far must differ.
    float depth = far_z / (far_z - near_z);
    Matrix r;
    r.m[0][0] = y_scale / aspect;
    r.m[1][1] = y_scale;
    r.m[2][2] = depth;
    // Copies view z into w, which makes the later divide shrink distant points.
    r.m[2][3] = 1;
    r.m[3][2] = -near_z * depth;
    return r;
}

Matrix OrthoLH(float width, float height, float near_z, float far_z) {
    Matrix r;
    r.m[0][0] = 2 / width;
    r.m[1][1] = 2 / height;
    r.m[2][2] = 1 / (far_z - near_z);
    // Equals -near_z times the z scale. For 2..12 the scale is 0.1 and this is -0.2, so z = 7 maps
    // to 0.5.
    r.m[3][2] = near_z / (near_z - far_z);
    r.m[3][3] = 1;
    return r;
}

Vec4 Transform(Vec4 v, const Matrix& m) {
    Vec4 r;
    r.x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + v.w * m.m[3][0];
    r.y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + v.w * m.m[3][1];
    r.z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + v.w * m.m[3][2];
    r.w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + v.w * m.m[3][3];
    return r;
}

Vec4 Transform(Vec3 p, const Matrix& m) { return Transform(Vec4{p.x, p.y, p.z, 1}, m); }

Vec3 TransformCoord(Vec3 p, const Matrix& m) {
    Vec4 r = Transform(p, m);
    // A point in the eye's plane has w = 0 and gives the zero vector, not infinities. A negative w
    // is divided by as usual, so points behind the eye come out mirrored.
    float inv_w = r.w != 0 ? 1.0f / r.w : 0.0f;
    return {r.x * inv_w, r.y * inv_w, r.z * inv_w};
}

Vec3 TransformNormal(Vec3 v, const Matrix& m) {
    Vec4 r = Transform(Vec4{v.x, v.y, v.z, 0}, m);
    return {r.x, r.y, r.z};
}

Vec3 Project(Vec3 p, const ProjectionArea& area, const Matrix& projection, const Matrix& view,
             const Matrix& world) {
    Vec3 clip = TransformCoord(p, world * view * projection);
    // Clip x and y run from -1 to 1 across the area. With y = 20 and height 600, clip y = 1 is
    // pixel row 20 and -1 is row 620.
    return {area.x + (1 + clip.x) * area.width / 2, area.y + (1 - clip.y) * area.height / 2,
            area.min_z + clip.z * (area.max_z - area.min_z)};
}

std::optional<Vec3> Unproject(Vec3 screen, const ProjectionArea& area, const Matrix& projection,
                              const Matrix& view, const Matrix& world) {
    std::optional<Matrix> inverse = Inverse(world * view * projection);
    // The area's extents are divisors below, so an empty rectangle or depth range also gives no
    // result.
    if (!inverse || area.width == 0 || area.height == 0 || area.max_z == area.min_z) return std::nullopt;
    Vec3 clip{2 * (screen.x - area.x) / area.width - 1, 1 - 2 * (screen.y - area.y) / area.height,
              (screen.z - area.min_z) / (area.max_z - area.min_z)};
    // The clip point enters with w = 1, although its original w was divided away; dividing by the
    // resulting w removes that missing factor.
    return TransformCoord(clip, *inverse);
}

Plane PlaneFromPointNormal(Vec3 point, Vec3 normal) {
    // Chosen so that the point itself evaluates to 0. The normal is not rescaled here, so
    // PlaneDotCoord gives true distances only when it has length 1.
    return {normal.x, normal.y, normal.z, -Dot(normal, point)};
}

Plane PlaneFromPoints(Vec3 p0, Vec3 p1, Vec3 p2) {
    // Points on one line have a zero cross product, so the normal and the distance term become
    // zero.
    return PlaneFromPointNormal(p0, Normalize(Cross(p1 - p0, p2 - p0)));
}

Plane Normalize(Plane p) {
    float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
    if (length == 0) return {};
    float s = 1.0f / length;
    // The distance term shrinks with the normal, which leaves the plane where it was: (0, 3, 4,
    // 10) becomes (0, 0.6, 0.8, 2).
    return {p.a * s, p.b * s, p.c * s, p.d * s};
}

}  // namespace gfx
