/*
 * Drives the camera with a plain record of host values and checks its results against geometry
 * worked out separately. The host supplies the view sizes, the pointer, the edge flags and the
 * frame time, and receives the view and projection. FrameMove turns these into the pan position,
 * the pick ray and the view volume, so a new pointer position needs a FrameMove before the ray is
 * read. The culling tests then use that volume, through the camera and through the free functions.
 */
#include "rlib/camera_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "data/globals.h"

using gfx::Vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Half of the 45-degree vertical view is 22.5 degrees, whose tangent is about 0.4142; multiplied
// by a depth it gives half the view's height there, and by the aspect as well half its width.
const float kTanHalfFov = std::tan(kPi / 8);

// A camera at x 0, height 3.95, looking along +z at an 800x600 view, with its first frame run.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The host goes in first, so that InitCamera already works from its 800x600 view;
        // FrameMove then fills the pick ray and the view volume.
        camera.SetHost(&host);
        camera.InitCamera(0.5f, 3.95f, 1.0f);
        camera.FrameMove();
    }

    // Where a point lands by the geometry of a 45-degree vertical field of view.
    static float ExpectedXFraction(Vec3 p, float eye_x = 0) {
        // At depth 10 half the view is 10 * 0.4142 * 4/3 = 5.52 wide, so x 5.52 gives 0.5 + 5.52 /
        // 11.05 = 1, the right edge. The eye stands at z 0, which makes p.z the depth.
        return 0.5f + (p.x - eye_x) / (2 * p.z * kTanHalfFov * 800.0f / 600.0f);
    }
    static float ExpectedYFraction(Vec3 p) { return 0.5f - (p.y - 3.95f) / (2 * p.z * kTanHalfFov); }

    CameraHostValues host;
    CCameraManager camera;
};

TEST_F(CameraTest, SetUpPlacesEyeAndLookAtAlongPlusZ) {
    camera.SetPanLimits(1, 0, 0);
    camera.BackToSavedView(0.01f);
    EXPECT_FLOAT_EQ(camera.GetPanX(), -980);
    EXPECT_FLOAT_EQ(camera.GetEye()->y, 1.95f);
    EXPECT_FLOAT_EQ(camera.GetEye()->z, 0);
    EXPECT_FLOAT_EQ(camera.GetLookAt()->x, -980);
    EXPECT_FLOAT_EQ(camera.GetLookAt()->z, 10);
    // The move applied the transforms, with the per-frame far distance of 1000.
    EXPECT_GE(host.transform_calls, 1);
    // The far distance has to be recovered from a projection term very close to 1, which costs
    // digits, so it gets a much wider tolerance than the near one.
    EXPECT_NEAR(camera.GetFrustum()->far_distance, 1000, 0.5f);
    EXPECT_NEAR(camera.GetFrustum()->near_distance, 1, 1e-4f);
    EXPECT_NEAR(camera.GetFrustum()->vertical_angle, kPi / 4, 1e-4f);
    EXPECT_FLOAT_EQ(host.view.m[3][0], 980);  // the view moves the eye to the origin
    Vec3 copy;
    EXPECT_EQ(camera.GetLookAtCopy(&copy), &copy);
    EXPECT_FLOAT_EQ(copy.x, -980);
}

TEST_F(CameraTest, PanFractionIsClamped) {
    // The fraction is (x + 1000) / 2000 held to 0..1: x 500 gives 0.75, and -1500 would give -0.25
    // but ends at 0.
    struct Case {
        float x, fraction;
    } cases[] = {{-1000, 0}, {1000, 1}, {0, 0.5f}, {-1500, 0}, {1500, 1}, {500, 0.75f}};
    for (const Case& c : cases) {
        camera.MoveToX(c.x);
        EXPECT_FLOAT_EQ(camera.GetPanFraction(), c.fraction) << "x " << c.x;
    }
    EXPECT_FLOAT_EQ(CCameraManager::PanXFromFraction(0.01f), -980);
}

// World points to viewport fractions, and back: the pick ray through that pixel passes through the point
// and hits a small triangle around it at the point's distance.
TEST_F(CameraTest, WorldToScreenAndThePickRayAgree) {
    struct Case {
        Vec3 point;
        int pixel_x, pixel_y;
    } cases[] = {
        {{0, 3.95f, 10}, 400, 300},
        {{10 * kTanHalfFov * 800 / 600 / 2, 3.95f, 10}, 600, 300},
        {{0, 3.95f - 50 * kTanHalfFov / 2, 50}, 400, 450},
        {{-500 * kTanHalfFov * 800 / 600 * 0.75f, 3.95f + 500 * kTanHalfFov * 0.5f, 500}, 100, 150},
        {{-2 * kTanHalfFov * 800 / 600 * 0.9f, 3.95f, 2}, 40, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixel_x * 1000 + c.pixel_y);
        Vec3 p = c.point;
        ASSERT_TRUE(camera.WorldToScreen(&p));
        EXPECT_NEAR(p.x, ExpectedXFraction(c.point), 1e-4f);
        EXPECT_NEAR(p.y, ExpectedYFraction(c.point), 1e-4f);
        EXPECT_NEAR(p.x * 800, c.pixel_x, 0.01f);
        EXPECT_NEAR(p.y * 600, c.pixel_y, 0.01f);
        EXPECT_FLOAT_EQ(p.z, c.point.z);

        host.cursor = {c.pixel_x, c.pixel_y};
        camera.FrameMove();
        Vec3 origin;
        camera.GetPickOrigin(&origin);
        const Vec3& d = *camera.GetPickDirection();
        // t counts lengths of d up to the plane at the point's depth; an error in the ray's angle
        // spreads with that depth, and so do the tolerances.
        float t = (c.point.z - origin.z) / d.z;
        EXPECT_NEAR(origin.x + t * d.x, c.point.x, 1e-3f * c.point.z);
        EXPECT_NEAR(origin.y + t * d.y, c.point.y, 1e-3f * c.point.z);

        float heading = std::atan2(d.x, d.z);
        // atan2 returns -pi..pi, while the camera holds a quarter of a heading in 0..2 pi. A ray
        // 0.5 radians to the left becomes 5.783, and GetPickYaw gives about 1.446.
        if (heading < 0) heading += 2 * kPi;
        EXPECT_NEAR(camera.GetPickYaw() * 4, heading, 1e-4f);
        EXPECT_NEAR(camera.GetPickPitch(), std::atan2(d.y, std::hypot(d.x, d.z)), 1e-4f);

        // With u the weight of b and v that of top, the centre is a + 0.25 * (2, 0) + 0.5 * (1,
        // 2), which gives the 0.25 and 0.5 expected below.
        Vec3 a = c.point + Vec3{-1, -1, 0}, b = c.point + Vec3{1, -1, 0}, top = c.point + Vec3{0, 1, 0};
        float distance = 0, u = 0, v = 0;
        ASSERT_TRUE(camera.IntersectTriangle(a, b, top, &distance, &u, &v));
        EXPECT_NEAR(distance, t, 1e-3f * t);
        EXPECT_NEAR(u, 0.25f, 1e-2f);
        EXPECT_NEAR(v, 0.5f, 1e-2f);
    }
}

// A point behind the eye has a negative depth, and dividing by it turns the signs round, so its
// fractions alone can look valid: x -2 at z -10 would land right of the centre. A rejected point
// keeps its x and y.
TEST_F(CameraTest, WorldToScreenRejectsPointsOutsideAndBehind) {
    struct Case {
        const char* name;
        Vec3 point;
    } cases[] = {
        {"far right", {200, 3.95f, 50}},
        {"below", {0, -100, 50}},
        {"behind the camera, would mirror to the centre", {0, 3.95f, -10}},
        {"behind and to the left, would mirror to the right", {-2, 3.95f, -10}},
        {"between the eye and the near plane", {0, 3.95f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec3 p = c.point;
        EXPECT_FALSE(camera.WorldToScreen(&p));
        EXPECT_EQ(p.x, c.point.x);
        EXPECT_EQ(p.y, c.point.y);
    }
}

TEST_F(CameraTest, ScreenAndCursorToWorld) {
    Vec3 centre;
    camera.ScreenToWorld(0.5f, 0.5f, &centre);
    EXPECT_NEAR(centre.x, 0, 1e-4f);
    EXPECT_NEAR(centre.y, 3.95f, 1e-4f);
    EXPECT_NEAR(centre.z, 20, 1e-4f);

    for (float fx : {0.1f, 0.3f, 0.8f}) {
        Vec3 p;
        camera.ScreenToWorld(fx, 0.25f, &p);
        EXPECT_NEAR(p.z, 20, 1e-3f);
        ASSERT_TRUE(camera.WorldToScreen(&p));
        EXPECT_NEAR(p.x, fx, 1e-4f);
        EXPECT_NEAR(p.y, 0.25f, 1e-4f);
    }

    host.client = {400, 300};
    float x = 0, y = 0;
    camera.CursorToWorld(0.5f, 0.5f, &x, &y);  // pixel (200, 150) of a back buffer twice that size
    // Pixel 200 of 800 is -0.5 in clip space, and dividing by the projection's scale gives the
    // slope -0.276; pixel 150 gives vy 0.207. The point is 30 units away measured horizontally, so
    // x is about -8.0 and y about 9.94.
    float vx = (2 * 200 / 800.0f - 1) / camera.GetProjectionMatrix()->m[0][0];
    float vy = -(2 * 150 / 600.0f - 1) / camera.GetProjectionMatrix()->m[1][1];
    EXPECT_NEAR(x, 30 * std::sin(std::atan2(vx, 1.0f) + 2 * kPi), 1e-3f);
    EXPECT_NEAR(y, 3.95f + 30 * vy / std::hypot(vx, 1.0f), 1e-3f);
    EXPECT_LT(x, 0);
    EXPECT_GT(y, 3.95f);
}

TEST_F(CameraTest, TrianglesBehindEdgeOnOrBesideTheRayAreMissed) {
    host.cursor = {400, 300};
    camera.FrameMove();
    float t = 0, u = 0, v = 0;
    EXPECT_TRUE(camera.IntersectTriangle({-1, 3, 10}, {1, 3, 10}, {0, 5, 10}, &t, &u, &v));
    EXPECT_NEAR(t, 10, 1e-4f);
    // The ray passes through the edge from the first to the third corner: u = 0 still hits.
    EXPECT_TRUE(camera.IntersectTriangle({0, 3, 10}, {1, 3, 10}, {0, 5, 10}, &t, &u, &v));
    EXPECT_NEAR(u, 0, 1e-6f);
    // The ray runs along +z at x 0 and height 3.95. The three misses are a crossing behind its
    // origin, a triangle in the plane x 0 that contains the ray and has no single crossing, and
    // one that starts at x 1.
    EXPECT_FALSE(camera.IntersectTriangle({-1, 3, -10}, {1, 3, -10}, {0, 5, -10}, &t, &u, &v));
    EXPECT_FALSE(camera.IntersectTriangle({0, 3, 5}, {0, 5, 5}, {0, 4, 15}, &t, &u, &v));
    EXPECT_FALSE(camera.IntersectTriangle({1, 3, 10}, {3, 3, 10}, {2, 5, 10}, &t, &u, &v));
}

TEST_F(CameraTest, DemoPlaybackTakesTheRecordedPointer) {
    host.cursor = {0, 0};
    host.demo_cursor = {400, 300};
    // The flag is global, so it is cleared right after the one FrameMove that needs it. The second
    // FrameMove is back on the live pointer, whose corner position gives a ray to the left.
    g_Globals.SetDemoPlayback(true);
    camera.FrameMove();
    g_Globals.SetDemoPlayback(false);
    EXPECT_NEAR(camera.GetPickDirection()->x, 0, 1e-5f);
    EXPECT_NEAR(camera.GetPickDirection()->y, 0, 1e-5f);
    camera.FrameMove();
    EXPECT_LT(camera.GetPickDirection()->x, 0);
}

// Spheres and boxes against the view volume of the camera above (far plane at 1000, never tested).
TEST_F(CameraTest, CullTestSortsSpheresAndBoxes) {
    const ViewFrustum* volume = camera.GetFrustum();
    // About 11.05: a centre at this x and depth 20 sits on a side plane, so its sphere or box
    // crosses that plane.
    const float half_width_at_20 = 20 * kTanHalfFov * 800 / 600;
    struct Case {
        const char* name;
        float radius;
        Vec3 centre;
        bool box;
        Vec3 lo, hi;
        int expected;
    } cases[] = {
        {"sphere inside", 1, {0, 3.95f, 50}, false, {}, {}, kCullInside},
        {"sphere behind", 1, {0, 3.95f, -50}, false, {}, {}, kCullOutside},
        {"sphere far to the right", 1, {500, 3.95f, 50}, false, {}, {}, kCullOutside},
        {"sphere across the near plane", 2, {0, 3.95f, 1}, false, {}, {}, kCullPartly},
        {"sphere across the left plane", 2, {-half_width_at_20, 3.95f, 20}, false, {}, {}, kCullPartly},
        {"sphere beyond the far distance", 1, {0, 3.95f, 5000}, false, {}, {}, kCullInside},
        {"box inside", 2, {0, 4, 41}, true, {-1, 3, 40}, {1, 5, 42}, kCullInside},
        {"box across the right plane", 2, {half_width_at_20, 4, 20}, true,
         {half_width_at_20 - 1, 3.5f, 19.5f}, {half_width_at_20 + 1, 4.5f, 20.5f}, kCullPartly},
        // Inside the cone about the view axis but right of the right plane: only the box test rejects it.
        {"box beside the right plane", 0.5f, {half_width_at_20 + 1.5f, 3.95f, 20}, true,
         {half_width_at_20 + 1, 3.75f, 19.9f}, {half_width_at_20 + 2, 4.15f, 20.1f}, kCullOutside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(camera.CullTest(volume, c.radius, c.centre, c.box ? &c.lo : nullptr, c.box ? &c.hi : nullptr),
                  c.expected);
    }
    // One corner without the other gives no box to test, so the answer is kCullPartly although the
    // sphere alone is inside. Without a volume nothing is culled.
    Vec3 lo{-1, 3, 40};
    EXPECT_EQ(camera.CullTest(volume, 1, {0, 3.95f, 50}, &lo, nullptr), kCullPartly);
    EXPECT_EQ(camera.CullTest(nullptr, 1, {0, 0, -5000}, nullptr, nullptr), kCullInside);
}

TEST_F(CameraTest, CullTestBoundaries) {
    const ViewFrustum* volume = camera.GetFrustum();
    // A sphere whose centre lies exactly its radius outside the left plane is kept; a hair more is not.
    Vec3 centre{-20, 3.95f, 20};
    // Plane normals point out of the volume, so a positive distance means outside: here about (20
    // - 11.05) * 0.875 = 7.84. Taking the radius from the plane itself gives an exact tie, which a
    // hand-worked value could miss by rounding.
    float d = gfx::PlaneDotCoord(volume->planes[ViewFrustum::kLeft], centre);
    ASSERT_GT(d, 0);
    EXPECT_EQ(camera.CullTest(volume, d, centre, nullptr, nullptr), kCullPartly);
    EXPECT_EQ(camera.CullTest(volume, d * 0.999f, centre, nullptr, nullptr), kCullOutside);
    // Inside a plane by exactly the radius counts as wholly inside it.
    Vec3 inner{-10, 3.95f, 40};
    float depth = -gfx::PlaneDotCoord(volume->planes[ViewFrustum::kLeft], inner);
    EXPECT_EQ(camera.CullTest(volume, depth, inner, nullptr, nullptr), kCullInside);
    EXPECT_EQ(camera.CullTest(volume, depth * 1.001f, inner, nullptr, nullptr), kCullPartly);
    // A cone distance equal to the radius is outside.
    Vec3 beside{100, 3.95f, 20};
    Vec3 w = beside - volume->cone_apex;
    float along = gfx::Dot(w, volume->cone_axis);
    // The root is the distance from the axis and along * cone_tangent the cone's radius at that
    // depth; the cosine turns the gap between them into the shortest distance to the slanted side.
    // Unlike the planes, the cone rejects a tie.
    float s = (std::sqrt(gfx::LengthSquared(w) - along * along) - along * volume->cone_tangent) * volume->cone_cosine;
    EXPECT_EQ(camera.TestViewCone(volume, s, beside), VolumeSide::kOutside);
    EXPECT_EQ(camera.TestViewCone(volume, s * 1.01f, beside), VolumeSide::kStraddling);
}

TEST_F(CameraTest, CullTestTransformedMovesCentreAndCorners) {
    const ViewFrustum* volume = camera.GetFrustum();
    Vec3 lo{-1, -1, -1}, hi{1, 1, 1};
    gfx::Matrix ahead = gfx::Translation(0, 3.95f, 50);
    gfx::Matrix behind = gfx::Translation(0, 3.95f, -50);
    // Matrices apply left to right: the cube turns about itself, moves 50 ahead, then swings 45
    // degrees about the world's origin. It ends about 35.4 to the side and 35.4 ahead, where half
    // the view is just 19.5 wide.
    gfx::Matrix far_right = gfx::RotationY(kPi / 2) * gfx::Translation(0, 3.95f, 50) * gfx::RotationY(kPi / 4);
    EXPECT_EQ(camera.CullTestTransformed(volume, 2, {0, 0, 0}, &lo, &hi, &ahead), kCullInside);
    EXPECT_EQ(camera.CullTestTransformed(volume, 2, {0, 0, 0}, &lo, &hi, &behind), kCullOutside);
    EXPECT_EQ(camera.CullTestTransformed(volume, 2, {0, 0, 0}, &lo, &hi, &far_right), kCullOutside);
    EXPECT_EQ(camera.CullTestTransformed(volume, 2, {0, 3.95f, 50}, nullptr, nullptr, nullptr), kCullInside);
}

// Edge panning: the pointer resting at an edge moves the camera, slowly for 7.5 seconds, then faster.
class CameraPanTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        // A first argument of 0 lets the edges pan, and zero for both limits leaves the movement
        // free up to the ends of the map.
        camera.SetPanLimits(0, 0, 0);
    }
    // Runs one frame and returns the signed movement. The delta adds to the time spent at the edge
    // and so picks the step's size; the step itself is not multiplied by it.
    float StepAtEdge(float delta) {
        float before = camera.GetPanX();
        host.frame_delta = delta;
        camera.FrameMove();
        return camera.GetPanX() - before;
    }
};

TEST_F(CameraPanTest, FreePanningAcceleratesAfterSevenAndAHalfSeconds) {
    host.at_right_edge = true;
    // The time at the edge adds up to 0.5, 7.5, 11.25, 15 and 25 seconds. Up to 7.5 a step is 0.3;
    // after that it gains 10.3 times (time - 7.5) / 15, with that factor held to 0.5. At 11.25 the
    // factor is 0.25 and the step 2.875; from 15 on the step stays at 5.45.
    struct Step {
        float delta, expected;
    } steps[] = {{0.5f, 0.3f}, {7.0f, 0.3f}, {3.75f, 0.3f + 10.3f * 0.25f}, {3.75f, 5.45f}, {10, 5.45f}};
    for (const Step& s : steps) EXPECT_NEAR(StepAtEdge(s.delta), s.expected, 1e-4f);
    EXPECT_FLOAT_EQ(camera.GetLookAt()->x, camera.GetPanX());
    EXPECT_FLOAT_EQ(camera.GetEye()->x, camera.GetPanX());

    // One update off the edge restarts the edge time.
    host.at_right_edge = false;
    EXPECT_EQ(StepAtEdge(20), 0);
    host.at_left_edge = true;
    EXPECT_NEAR(StepAtEdge(7.5f), -0.3f, 1e-4f);
    EXPECT_NEAR(StepAtEdge(7.5f), -5.45f, 1e-4f);
}

TEST_F(CameraPanTest, PanningStopsAtTheEndsOfTheMap) {
    camera.MoveToX(999.9f);
    camera.SetPanLimits(0, 0, 0);
    host.at_right_edge = true;
    // A step of 0.3 from 999.9 would reach 1000.2; free panning is cut to the end of the map
    // instead of being refused.
    StepAtEdge(1);
    EXPECT_FLOAT_EQ(camera.GetPanX(), 1000);
    StepAtEdge(1);
    EXPECT_FLOAT_EQ(camera.GetPanX(), 1000);
    host.at_right_edge = false;
    host.at_left_edge = true;
    camera.MoveToX(-999.9f);
    StepAtEdge(1);
    EXPECT_FLOAT_EQ(camera.GetPanX(), -1000);
}

TEST_F(CameraPanTest, SwitchedOffOrDisabledPanningDoesNotMove) {
    host.at_left_edge = true;
    camera.SetPanLimits(1, 0, 0);
    EXPECT_EQ(StepAtEdge(1), 0);
    camera.SetPanLimits(0, 0, 0);
    camera.SetPanEnabled(0);
    EXPECT_EQ(StepAtEdge(1), 0);
    camera.SetPanEnabled(1);
    EXPECT_NE(StepAtEdge(1), 0);
}

TEST_F(CameraPanTest, LimitedPanningStaysInsideItsLimits) {
    camera.SetPanLimits(0, 0.01f, 0.01f);  // 20 units either side of x 0
    host.at_right_edge = true;
    // Limited panning moves 10.6 in a frame of 100 seconds as in one of 1 second. A step that
    // would leave the limits is dropped whole, not shortened, so the camera rests at 10.6 and not
    // at 20.
    EXPECT_NEAR(StepAtEdge(100), 10.6f, 1e-4f);
    EXPECT_EQ(StepAtEdge(100), 0);  // 21.2 would pass the limit
    host.at_right_edge = false;
    host.at_left_edge = true;
    EXPECT_NEAR(StepAtEdge(1), -10.6f, 1e-4f);
    EXPECT_NEAR(StepAtEdge(1), -10.6f, 1e-4f);
    EXPECT_EQ(StepAtEdge(1), 0);
    EXPECT_NEAR(camera.GetPanX(), -10.6f, 1e-4f);
}

TEST_F(CameraTest, AspectFollowsTheBackBufferAndIgnoresAnEmptyOne) {
    EXPECT_FLOAT_EQ(camera.GetAspect(), 800.0f / 600.0f);
    host.back_buffer = {1000, 500};
    camera.OnBackBufferResized();
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2);
    const gfx::Matrix& p = *camera.GetProjectionMatrix();
    EXPECT_FLOAT_EQ(p.m[1][1] / p.m[0][0], 2);

    host.back_buffer = {1200, 400};
    camera.FrameMove();
    EXPECT_FLOAT_EQ(camera.GetAspect(), 3);

    // A resize between the update and the render reaches the transforms the render applies.
    host.back_buffer = {600, 600};
    camera.ApplyTransforms();
    EXPECT_FLOAT_EQ(host.projection.m[0][0], host.projection.m[1][1]);
    host.back_buffer = {1200, 400};
    camera.FrameMove();

    // A size of 0 by 0 would make the aspect 0 / 0, not a number, and spread it to the ray and the
    // planes; the last good aspect, 3, stays in use.
    host.back_buffer = {0, 0};
    host.cursor = {10, 10};
    camera.FrameMove();
    EXPECT_FLOAT_EQ(camera.GetAspect(), 3);
    EXPECT_TRUE(std::isfinite(camera.GetPickDirection()->x));
    EXPECT_TRUE(std::isfinite(camera.GetFrustum()->planes[ViewFrustum::kLeft].a));
}

TEST_F(CameraPanTest, OneSavedView) {
    camera.PopView();  // nothing saved: nothing changes
    EXPECT_FLOAT_EQ(camera.GetPanX(), 0);

    camera.PushView();
    camera.MoveToX(300);  // every set-up drops the saved view
    camera.PopView();
    EXPECT_FLOAT_EQ(camera.GetPanX(), 300);

    camera.SetPanLimits(0, 0, 0);
    host.at_right_edge = true;
    camera.PushView();
    StepAtEdge(1);
    camera.PushView();  // replaces the saved view
    StepAtEdge(1);
    EXPECT_NEAR(camera.GetPanX(), 300.6f, 1e-3f);
    camera.PopView();
    EXPECT_NEAR(camera.GetPanX(), 300.3f, 1e-3f);
    EXPECT_NEAR(camera.GetLookAt()->x, 300.3f, 1e-3f);
    // There is one slot: a stack of two would take this second call back to 300, the view saved
    // first.
    camera.PopView();
    EXPECT_NEAR(camera.GetPanX(), 300.3f, 1e-3f);
}

}  // namespace

// The free view-volume functions on a caller's own volume agree with the camera's, and the box test can
// move the corners first.
TEST_F(CameraTest, FreeViewVolumeFunctionsWorkOnACallersVolume) {
    ViewFrustum own;
    EXPECT_TRUE(BuildViewFrustum(&own, *camera.GetViewMatrix(), *camera.GetProjectionMatrix()));
    EXPECT_FALSE(BuildViewFrustum(nullptr, *camera.GetViewMatrix(), *camera.GetProjectionMatrix()));
    const ViewFrustum* live = camera.GetFrustum();
    for (int i = 0; i < ViewFrustum::kPlaneCount; ++i) {
        EXPECT_FLOAT_EQ(own.planes[i].a, live->planes[i].a);
        EXPECT_FLOAT_EQ(own.planes[i].d, live->planes[i].d);
    }
    EXPECT_FLOAT_EQ(own.cone_cosine, live->cone_cosine);
    EXPECT_GT(own.far_distance, own.near_distance);

    Vec3 lo{-1, 3, 40}, hi{1, 5, 42};
    EXPECT_EQ(CullTestFrustum(&own, 2, {0, 4, 41}, &lo, &hi), kCullInside);
    // The sphere stays ahead while the corners are moved far behind the camera.
    gfx::Matrix behind = gfx::Translation(0, 0, -200);
    // This matrix moves the corners alone, to z -160 and -158, so the sphere's centre must already
    // be in world space. CullTestFrustumTransformed moves the centre as well, here to z -200.
    EXPECT_EQ(CullTestFrustum(&own, 2, {0, 4, 41}, &lo, &hi, &behind), kCullOutside);
    EXPECT_EQ(CullTestFrustumTransformed(&own, 2, {0, 0, 0}, nullptr, nullptr, &behind), kCullOutside);
}

namespace {

// The set-ups nothing in the program calls: back to the centre, from a vector, and the saved x fraction.
TEST_F(CameraTest, TheCentreTheVectorAndTheSavedFraction) {
    EXPECT_EQ(CCameraManager::GetCentreFraction(), 0.5f);
    camera.MoveTo(0.75f);
    // This saved fraction is separate from PushView's slot: a set-up drops that one, while this
    // one outlasts ResetToCentre.
    camera.SaveCurrentX();
    ASSERT_TRUE(camera.ResetToCentre());
    EXPECT_FLOAT_EQ(camera.GetPanX(), 0.0f);
    EXPECT_FLOAT_EQ(camera.GetEye()->y, 1.95f);
    ASSERT_TRUE(camera.RestoreSavedView());
    EXPECT_FLOAT_EQ(camera.GetPanX(), 500.0f);  // x fraction 0.75
    camera.InitCameraFromVector({0.25f, 2.5f, 2.0f});
    EXPECT_FLOAT_EQ(camera.GetPanX(), -500.0f);
    EXPECT_FLOAT_EQ(camera.GetEye()->y, 2.5f);
    EXPECT_FLOAT_EQ(camera.GetLookAt()->z, 20.0f);
}

}  // namespace
