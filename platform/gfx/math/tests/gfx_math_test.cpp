/*
 * Checks the scene maths against positions worked out by hand, and checks the inverse operations
 * by going there and back. Most cases push a point or direction through a built matrix and compare
 * it by component, so a wrong handedness, multiplication order or sign shows up as a wrong
 * position. Table-driven tests name the current row in a trace, because the comparison helper is
 * shared by all rows. No state passes between tests.
 */
#include "platform/gfx/math/gfx_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace gfx {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTolerance = 1e-4f;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = kTolerance) {
    // EXPECT rather than ASSERT, so one failure still lets the remaining components report.
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(GfxMathLayout, TranslationSitsWhereAColumnMajorUploadExpectsIt) {
    Matrix move = Translation(1, 2, 3);
    const float* data = move.Data();
    // Index 12 is row 3, column 0: the start of the fourth row in memory.
    EXPECT_EQ(data[12], 1);
    EXPECT_EQ(data[13], 2);
    EXPECT_EQ(data[14], 3);
    EXPECT_EQ(data[15], 1);
    // Row 0, column 3 would hold the x offset if the matrix were stored transposed.
    EXPECT_EQ(data[3], 0);
}

TEST(GfxMathVectors, CrossFollowsTheAxesAndNormalizeKeepsZero) {
    ExpectNear(Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
    ExpectNear(Cross({0, 1, 0}, {0, 0, 1}), {1, 0, 0});
    // 9 + 16 + 144 = 169, whose root is 13.
    EXPECT_FLOAT_EQ(Length(Vec3{3, 4, 12}), 13);
    ExpectNear(Normalize(Vec3{0, 3, 4}), {0, 0.6f, 0.8f});
    Vec3 zero = Normalize(Vec3{});
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
    EXPECT_EQ(zero.z, 0);
    ExpectNear(Lerp(Vec3{0, 10, -2}, Vec3{4, 20, 2}, 0.25f), {1, 12.5f, -1});
}

// Where each rotation takes a unit axis, by the left-handed definition.
TEST(GfxMathRotations, TakeAxesWhereTheLeftHandedSenseSays) {
    struct Case {
        const char* name;
        Matrix rotation;
        Vec3 in, out;
    } cases[] = {
        {"x: +y to +z", RotationX(kPi / 2), {0, 1, 0}, {0, 0, 1}},
        {"x: +z to -y", RotationX(kPi / 2), {0, 0, 1}, {0, -1, 0}},
        {"y: +z to +x", RotationY(kPi / 2), {0, 0, 1}, {1, 0, 0}},
        {"y: +x to -z", RotationY(kPi / 2), {1, 0, 0}, {0, 0, -1}},
        {"z: +x to +y", RotationZ(kPi / 2), {1, 0, 0}, {0, 1, 0}},
        {"ypr: pitch before yaw", RotationYawPitchRoll(kPi / 2, kPi / 2, 0), {0, 1, 0}, {1, 0, 0}},
        {"ypr: roll before pitch", RotationYawPitchRoll(0, kPi / 2, kPi / 2), {1, 0, 0}, {0, 0, 1}},
        {"ypr: yaw alone", RotationYawPitchRoll(kPi, 0, 0), {0, 0, 1}, {0, 0, -1}},
    };
    // The combined rows tell the orders apart. Pitch takes +y to +z and yaw then takes it to +x,
    // while yaw first would leave +y alone and end at +z. Likewise roll then pitch takes +x
    // through +y to +z, while pitch first would end at +y.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(TransformNormal(c.in, c.rotation), c.out);
    }
}

TEST(GfxMathTransforms, CoordDividesByWAndNormalIgnoresTranslation) {
    // The move acts first and is then scaled: (1, 1, 1) goes to (6, -1, 2) and on to (12, -2, 4).
    // The opposite order would give (7, 0, 3).
    Matrix move = Translation(5, -2, 1) * Scaling(2, 2, 2);
    ExpectNear(TransformCoord({1, 1, 1}, move), {12, -2, 4});
    ExpectNear(TransformNormal({1, 1, 1}, move), {2, 2, 2});
    Vec4 homogeneous = Transform(Vec3{1, 1, 1}, move);
    EXPECT_FLOAT_EQ(homogeneous.w, 1);

    Matrix projection = PerspectiveFovLH(kPi / 2, 1, 1, 101);
    Vec4 clip = Transform(Vec3{2, 3, 4}, projection);
    EXPECT_FLOAT_EQ(clip.w, 4);  // w is the view depth
    // The field of view of 90 degrees makes both scales 1, so x and y are simply 2 / 4 and 3 / 4.
    // The z value tests only the divide here; the depth formula is checked in the camera test.
    ExpectNear(TransformCoord({2, 3, 4}, projection), {0.5f, 0.75f, clip.z / 4});
}

// View and projection: hand-computed positions in view space and after the divide by w.
TEST(GfxMathCamera, PointsLandWhereTheLeftHandedDefinitionSays) {
    struct Case {
        const char* name;
        Vec3 eye, target, point;
        Vec3 in_view;
    } cases[] = {
        {"straight ahead", {0, 0, 0}, {0, 0, 10}, {0, 0, 7}, {0, 0, 7}},
        {"right stays right", {0, 0, 0}, {0, 0, 10}, {3, 2, 7}, {3, 2, 7}},
        {"moved eye", {3, 2, -4}, {3, 2, 6}, {3, 2, 6}, {0, 0, 10}},
        {"looking along +x: -z is right", {0, 0, 0}, {1, 0, 0}, {10, 0, -5}, {5, 0, 10}},
        {"looking along -z: -x is right", {0, 0, 0}, {0, 0, -1}, {-2, 1, -3}, {2, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For the view along +x, right is up x forward = (0, 0, -1), so the point (10, 0, -5) lies
        // 5 to the right and 10 ahead.
        ExpectNear(TransformCoord(c.point, LookAtLH(c.eye, c.target, {0, 1, 0})), c.in_view);
    }

    // Field of view 90 degrees at aspect 2: x spans -2z..2z, y spans -z..z; depth near 1 -> 0, far 101 -> 1.
    Matrix projection = PerspectiveFovLH(kPi / 2, 2, 1, 101);
    // At depth 10 the view reaches x = 20 and y = 10, so the point sits on the right edge and
    // halfway up.
    ExpectNear(TransformCoord({20, 5, 10}, projection), {1, 0.5f, (10 * 1.01f - 1.01f) / 10});
    EXPECT_NEAR(TransformCoord({0, 0, 1}, projection).z, 0, kTolerance);
    EXPECT_NEAR(TransformCoord({0, 0, 101}, projection).z, 1, kTolerance);

    Matrix ortho = OrthoLH(8, 4, 2, 12);
    // The box reaches 4 sideways and 2 vertically, so this is its lower right edge, at a depth
    // halfway between 2 and 12.
    ExpectNear(TransformCoord({4, -2, 7}, ortho), {1, -1, 0.5f});
}

TEST(GfxMathInverse, UndoesEveryKindOfMatrix) {
    Matrix general;
    float values[16] = {2, -1, 0, 3, 1, 4, -2, 0, 0, 5, 1, -1, 7, 0, 2, 1};
    // The values are listed row by row.
    for (int i = 0; i < 16; ++i) general.m[i / 4][i % 4] = values[i];
    struct Case {
        const char* name;
        Matrix m;
    } cases[] = {
        {"identity", Identity()},
        {"translation", Translation(1, -2, 30)},
        {"scaling", Scaling(2, 0.5f, -4)},
        {"rotation and move", RotationYawPitchRoll(0.3f, -1.1f, 2.0f) * Translation(-980, 1.95f, 0)},
        {"view", LookAtLH({-980, 1.95f, 0}, {-980, 1.95f, 10}, {0, 1, 0})},
        {"projection", PerspectiveFovLH(kPi / 4, 4.0f / 3, 1, 1000)},
        {"general", general},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Matrix> inverse = Inverse(c.m);
        // Stops here when there is no inverse, since the next lines dereference it.
        ASSERT_TRUE(inverse.has_value());
        // Multiplied on both sides, within a looser tolerance because rounding errors scale with
        // entries as large as 980.
        EXPECT_TRUE(NearlyEqual(*inverse * c.m, Identity(), 1e-3f));
        EXPECT_TRUE(NearlyEqual(c.m * *inverse, Identity(), 1e-3f));
    }
    EXPECT_TRUE(NearlyEqual(*Inverse(Translation(1, 2, 3)), Translation(-1, -2, -3), kTolerance));
    EXPECT_TRUE(NearlyEqual(*Inverse(Scaling(2, 4, 8)), Scaling(0.5f, 0.25f, 0.125f), kTolerance));
    EXPECT_FLOAT_EQ(Determinant(Scaling(2, 3, 4)), 24);
    // A rotation has determinant 1, so it leaves the scaling's 24 unchanged.
    EXPECT_FLOAT_EQ(Determinant(RotationX(0.7f) * Scaling(2, 3, 4)), 24);
    // None of the 2x2 minors of this matrix is zero, so all six terms of the expansion count: 27 +
    // 20 - 30 + 14 - 84 - 210 = -263.
    EXPECT_NEAR(Determinant(general), -263, 1e-3f);
    // Flattening y loses information, so no inverse can exist.
    EXPECT_FALSE(Inverse(Scaling(1, 0, 1)).has_value());
    EXPECT_FALSE(Inverse(Matrix{}).has_value());
}

TEST(GfxMathInverse, TransposeSwapsRowsAndColumns) {
    Matrix m = Translation(1, 2, 3);
    Matrix t = Transpose(m);
    EXPECT_EQ(t.m[0][3], 1);
    EXPECT_EQ(t.m[1][3], 2);
    EXPECT_EQ(t.m[2][3], 3);
    // A rotation's inverse is its transpose.
    Matrix r = RotationYawPitchRoll(0.4f, 0.2f, -0.9f);
    EXPECT_TRUE(NearlyEqual(Transpose(r), *Inverse(r), kTolerance));
}

TEST(GfxMathProject, CentreMapsToTheAreaCentreAndUnprojectInverts) {
    // The offsets 10 and 20 differ from each other and from zero, so a dropped or swapped offset
    // changes the expected pixels.
    ProjectionArea area{10, 20, 800, 600, 0, 1};
    Matrix view = LookAtLH({0, 3.95f, 0}, {0, 3.95f, 10}, {0, 1, 0});
    Matrix projection = PerspectiveFovLH(kPi / 4, 800.0f / 600, 1, 1000);
    Matrix world = Identity();

    // The point is on the view axis: x = 10 + 800 / 2 and y = 20 + 600 / 2. Its depth is far /
    // (far - near) * (1 - near / z) with z = 50.
    ExpectNear(Project({0, 3.95f, 50}, area, projection, view, world), {410, 320, 1000.0f / 999 * (1 - 1.0f / 50)},
               1e-3f);
    // Up in the world is up on the screen (smaller y); right is right.
    Vec3 up_right = Project({1, 4.95f, 50}, area, projection, view, world);
    EXPECT_GT(up_right.x, 410);
    EXPECT_LT(up_right.y, 320);

    Vec3 points[] = {{0, 0, 5}, {-3, 7, 20}, {12, -4, 300}, {0.5f, 3.95f, 999}};
    // A world matrix other than the identity also exercises its place at the front of the product.
    Matrix moved = Translation(2, 0, 1) * RotationY(0.2f);
    for (Vec3 p : points) {
        for (const Matrix* w : {&world, &moved}) {
            Vec3 screen = Project(p, area, projection, view, *w);
            std::optional<Vec3> back = Unproject(screen, area, projection, view, *w);
            ASSERT_TRUE(back.has_value());
            // Depth values crowd together toward the far plane, so the same rounding in screen z
            // means a larger error in the world. The allowance grows from 0.03 at z = 5 to about 2
            // at z = 999.
            ExpectNear(*back, p, 0.02f * (1 + p.z / 10));
        }
    }
    // An all-zero projection makes the whole product zero and therefore singular.
    EXPECT_FALSE(Unproject({0, 0, 0}, area, Matrix{}, view, world).has_value());
}

TEST(GfxMathPlanes, FromPointsPointsTheNormalByTheWindingAndMeasuresDistances) {
    // A floor rising with depth: through two points at depth 100 and one nearer and higher.
    Plane floor = PlaneFromPoints({-200, -42, 100}, {200, -42, 100}, {0, 0, 10});
    // The edges (400, 0, 0) and (200, 42, -90) have the cross product (0, 36000, 16800), and this
    // is its length.
    float length = std::sqrt(36000.0f * 36000 + 16800.0f * 16800);
    EXPECT_NEAR(floor.a, 0, kTolerance);
    EXPECT_NEAR(floor.b, 36000 / length, kTolerance);
    EXPECT_NEAR(floor.c, 16800 / length, kTolerance);
    EXPECT_NEAR(PlaneDotCoord(floor, {0, 0, 10}), 0, kTolerance);
    EXPECT_NEAR(PlaneDotCoord(floor, {50, -42, 100}), 0, kTolerance);
    // One unit above the third point is on the normal's side, and one unit below the far edge is
    // on the other.
    EXPECT_GT(PlaneDotCoord(floor, {0, 1, 10}), 0);
    EXPECT_LT(PlaneDotCoord(floor, {0, -43, 100}), 0);
    // Reversed winding turns the normal round.
    Plane reversed = PlaneFromPoints({200, -42, 100}, {-200, -42, 100}, {0, 0, 10});
    // Swapping the first two points negates the cross product.
    EXPECT_NEAR(reversed.b, -floor.b, kTolerance);

    Plane p = Normalize(Plane{0, 3, 4, 10});
    EXPECT_FLOAT_EQ(p.b, 0.6f);
    EXPECT_FLOAT_EQ(p.c, 0.8f);
    EXPECT_FLOAT_EQ(p.d, 2);
    // 0.8 * 1 + 2; the normal-only product on the next line leaves out the 2.
    EXPECT_FLOAT_EQ(PlaneDotCoord(p, {0, 0, 1}), 2.8f);
    EXPECT_FLOAT_EQ(PlaneDotNormal(p, {0, 0, 1}), 0.8f);
    Plane zero = Normalize(Plane{0, 0, 0, 5});
    // With no normal to scale by, the distance term is cleared as well instead of keeping its 5.
    EXPECT_EQ(zero.d, 0);
    Plane at = PlaneFromPointNormal({0, 0, 5}, {0, 0, 1});
    // Only z matters for this plane: 8 - 5 = 3.
    EXPECT_FLOAT_EQ(PlaneDotCoord(at, {3, 3, 8}), 3);
}

}  // namespace
}  // namespace gfx
