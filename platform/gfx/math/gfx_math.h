#pragma once
#include <optional>

// Vectors, matrices and planes of the scene. Space is left-handed (x right, y up, z into the screen) and
// points are row vectors: a point p is moved as p' = p * M, so in a product A * B the left matrix acts
// first and a translation sits in the fourth row. A Matrix is stored row by row; those 16 floats are
// exactly what a column-major shader uniform expects, so matrices upload unchanged.

namespace gfx {

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// a*x + b*y + c*z + d: positive on the side the normal (a, b, c) points to.
struct Plane {
    float a = 0, b = 0, c = 0, d = 0;
};

struct Matrix {
    float m[4][4] = {};

    float& operator()(int row, int column) { return m[row][column]; }
    float operator()(int row, int column) const { return m[row][column]; }
    const float* Data() const { return &m[0][0]; }
};

// The pixel rectangle and depth range that Project and Unproject map clip space onto.
struct ProjectionArea {
    float x = 0, y = 0, width = 0, height = 0, min_z = 0, max_z = 1;
};

// Vectors.
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(float s, Vec3 a) { return a * s; }
inline Vec4 operator+(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Vec4 operator-(Vec4 a, Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline Vec4 operator*(Vec4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }

inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(Vec2 v);
float Length(Vec3 v);
float Length(Vec4 v);
inline float LengthSquared(Vec3 v) { return Dot(v, v); }
// A zero vector stays zero rather than turning into NaNs.
Vec2 Normalize(Vec2 v);
Vec3 Normalize(Vec3 v);
Vec4 Normalize(Vec4 v);
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Vec4 Lerp(Vec4 a, Vec4 b, float t) { return a + (b - a) * t; }

// Matrices.
Matrix Identity();
Matrix operator*(const Matrix& a, const Matrix& b);
inline Matrix Multiply(const Matrix& a, const Matrix& b) { return a * b; }
Matrix Transpose(const Matrix& m);
float Determinant(const Matrix& m);
// Empty when the matrix is singular (determinant 0 or not finite).
std::optional<Matrix> Inverse(const Matrix& m);
bool NearlyEqual(const Matrix& a, const Matrix& b, float tolerance);

Matrix Translation(float x, float y, float z);
inline Matrix Translation(Vec3 v) { return Translation(v.x, v.y, v.z); }
Matrix Scaling(float x, float y, float z);
// Rotations by `angle` radians; looking from the positive end of the axis toward the origin, a positive
// angle turns clockwise (the left-handed sense): RotationY(pi/2) takes +z to +x.
Matrix RotationX(float angle);
Matrix RotationY(float angle);
Matrix RotationZ(float angle);
// Roll about z first, then pitch about x, then yaw about y.
Matrix RotationYawPitchRoll(float yaw, float pitch, float roll);

// View matrix of an eye looking at `target`, `up` giving the screen's upward direction: the eye goes to
// the origin, the view direction to +z, the right-hand side to +x.
Matrix LookAtLH(Vec3 eye, Vec3 target, Vec3 up);
// Perspective projection: vertical field of view in radians, width / height, near and far distances.
// View-space z = near maps to depth 0 and z = far to depth 1 after the divide by w (w = view z).
Matrix PerspectiveFovLH(float fov_y, float aspect, float near_z, float far_z);
// Orthographic projection of a width x height box centred on the view axis, depth near..far to 0..1.
Matrix OrthoLH(float width, float height, float near_z, float far_z);

// Point (w = 1) through m, then divided by the resulting w.
Vec3 TransformCoord(Vec3 p, const Matrix& m);
// Direction (w = 0) through m: the translation does not apply.
Vec3 TransformNormal(Vec3 v, const Matrix& m);
// Point (w = 1) through m, keeping the resulting w.
Vec4 Transform(Vec3 p, const Matrix& m);
Vec4 Transform(Vec4 v, const Matrix& m);

// World point to pixels (x, y) and depth (z) through world * view * projection; y runs downward.
Vec3 Project(Vec3 p, const ProjectionArea& area, const Matrix& projection, const Matrix& view,
             const Matrix& world);
// The inverse of Project; empty when the combined matrix is singular.
std::optional<Vec3> Unproject(Vec3 screen, const ProjectionArea& area, const Matrix& projection,
                              const Matrix& view, const Matrix& world);

// Planes.
// Through three points; the normal is (p1 - p0) x (p2 - p0), normalised.
Plane PlaneFromPoints(Vec3 p0, Vec3 p1, Vec3 p2);
Plane PlaneFromPointNormal(Vec3 point, Vec3 normal);
// Scales all four values so that the normal has length 1; a zero normal stays zero.
Plane Normalize(Plane p);
inline float PlaneDotCoord(const Plane& p, Vec3 v) { return p.a * v.x + p.b * v.y + p.c * v.z + p.d; }
inline float PlaneDotNormal(const Plane& p, Vec3 v) { return p.a * v.x + p.b * v.y + p.c * v.z; }
inline Vec3 PlaneNormal(const Plane& p) { return {p.a, p.b, p.c}; }

}  // namespace gfx
