// The rules every scene object shares, on an object with a box of its own: drag bounds, answer-mark
// materials, spins and blinking.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mindmap/scene_object.h"
#include "rlib/engine_assembly_rlib.h"
#include "rlib/timer.h"

namespace {

// An object whose box is set by the test.
class BoxObject : public CSceneObject {
public:
    // The base class gets the addresses of this object's own fields as its row, so a value set
    // through CSceneObject shows up in position, colours and the rest, where a test can read it
    // directly. Those addresses belong to this instance, so keep the fields as members that live
    // as long as the object.
    BoxObject(gfx::Vec3 min, gfx::Vec3 max) : CSceneObject(kSceneObjectShape), m_min(min), m_max(max) {
        StoreRow({&position, &alternate, &scale, &used, colours});
        // Create is a stub that never runs here, so side 0 is marked as created by hand; side 1 is
        // not touched.
        m_bCreated[0] = 1;
    }
    // The overrides down to SetScaleAlways load and draw nothing; apart from Update, which
    // forwards to the base class's spin, they are empty or just report success.
    bool Create(int, const SceneObjectRow&, const char16_t*, const char16_t*) override { return true; }
    bool Release() override { return true; }
    bool Render() override { return true; }
    bool Remove() override { return true; }
    void Update() override { UpdateSpin(); }
    void SetMaterialSource() override {}
    void SetScale(int, float, float, float, bool) override {}
    void SetScaleAlways(int, float, float, float, bool) override {}
    // The side index is ignored: both sides answer with the same box.
    void GetBounds(int, gfx::Vec3* min, gfx::Vec3* max) const override {
        *min = m_min;
        *max = m_max;
    }
    const gfx::Matrix& SpinMatrix() const { return m_SpinMatrix; }

    // position and alternate start with different values, so a test can tell which of the two a
    // call wrote.
    Float3 position{0, 0, 30}, alternate{5, 5, 50}, scale{0.5f, 0.5f, 0.5f};
    uint8_t used = 1;
    ArgbColour colours[2] = {};

private:
    gfx::Vec3 m_min, m_max;
};

struct BoundsCase {
    float x, y, z;
    bool within;
};

class DragBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

// A box 2 high (h = 1) and 10 deep from its position: the floor is met at the front corner, so at depth
// 100 y - 1 must stay above -42 and y + 1 below 34; at depth 10 between 0 and 9.
INSTANTIATE_TEST_SUITE_P(
    Points, DragBoundsTest,
    ::testing::Values(BoundsCase{0, -40.95f, 100, true}, BoundsCase{0, -41.05f, 100, false},
                      BoundsCase{0, 32.95f, 100, true}, BoundsCase{0, 33.05f, 100, false},
                      BoundsCase{0, 1.05f, 10, true}, BoundsCase{0, 0.95f, 10, false},
                      BoundsCase{0, 7.95f, 10, true}, BoundsCase{0, 8.05f, 10, false},
                      BoundsCase{900, 0, 50, true},  // x plays no part
                      BoundsCase{0, std::numeric_limits<float>::quiet_NaN(), 50, false}));

TEST_P(DragBoundsTest, KeepsTheBoxBetweenFloorAndCeiling) {
    BoxObject object({-1, -1, 0}, {1, 1, 10});
    const BoundsCase& c = GetParam();
    EXPECT_EQ(object.IsWithinDragBounds(c.x, c.y, c.z, 0), c.within);
    // The position check of SetPosition uses the same test.
    object.SetPosition(c.x, c.y, c.z, true);
    // A refused move leaves y at its starting 0, so equality with c.y tells accepted from refused.
    // A new row that expects a refusal therefore needs a y other than 0.
    EXPECT_EQ(object.position.y == c.y, c.within);
}

TEST(SceneObjectMaterial, WrongMarkWinsAndFadingLowersTheAlpha) {
    // This state is shared by all scene objects and outlives a test, so it is reset before the
    // object is made.
    SceneObjects() = SceneObjectShared{};
    BoxObject object({-1, -1, -1}, {1, 1, 1});
    object.SetColour(10, 20, 30, 255, 0);
    object.UpdateWorldBox(0);
    EXPECT_FLOAT_EQ(object.GetMaterial(0).diffuse.r, 10 / 255.0f);
    EXPECT_FLOAT_EQ(object.GetMaterial(0).diffuse.a, 1.0f);
    EXPECT_EQ(object.colours[0], MakeArgb(255, 10, 20, 30));

    object.SetFaded(true);
    object.UpdateWorldBox(0);
    EXPECT_FLOAT_EQ(object.GetMaterial(0).diffuse.a, 0.3f);
    EXPECT_FLOAT_EQ(object.GetMaterial(0).ambient.a, 0.3f);
    EXPECT_EQ(object.GetMarkColour(), MakeArgb(112, 255, 255, 255));
    object.SetRightMark(true);
    object.SetWrongMark(true);
    // Both marks are on at this point, and the wrong one decides: red instead of the white seen
    // without marks.
    EXPECT_EQ(object.GetMarkColour(), MakeArgb(112, 255, 0, 0));
}

TEST(SceneObjectColour, AlternateModeKeepsTheRowsColoursAndPositions) {
    SceneObjects() = SceneObjectShared{};
    BoxObject object({-1, -1, -1}, {1, 1, 1});
    // Written straight into the row as a known value, to show later that SetColour went elsewhere.
    object.colours[0] = MakeArgb(255, 1, 2, 3);
    SceneObjects().alternatePositions = true;
    object.SetColour(200, 100, 50, 255, 0);
    object.SetPosition(7, 8, 9, false);
    // While the alternate mode is on, the getter answers with the new colour although colours[0]
    // still holds 1, 2, 3.
    EXPECT_EQ(object.GetColourValue(0), MakeArgb(255, 200, 100, 50));
    SceneObjects().alternatePositions = false;
    EXPECT_EQ(object.colours[0], MakeArgb(255, 1, 2, 3));
    EXPECT_EQ(object.position.x, 0);
    EXPECT_EQ(object.alternate.x, 7);
    EXPECT_EQ(object.alternate.z, 9);
}

// Time stands still unless a test moves it, so elapsed times are exact and do not depend on the
// machine.
uint32_t g_ClockMs = 0;
uint32_t TestClock() { return g_ClockMs; }

class TimedObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_ClockMs = 1000;
        AddRlibManagers(engine, &TestClock);
        engine.Create(kTimer);
        ASSERT_TRUE(engine.Init(kTimer));
        // Takes a first reading at 1000 ms, so that the first Frame(ms) is measured from a known
        // point.
        g_pTimer->FrameUpdate();
    }
    void TearDown() override { engine.Destroy(); }
    void Frame(uint32_t ms) {
        g_ClockMs += ms;
        g_pTimer->FrameUpdate();
    }
    static inline const EngineSelection kTimer = EngineSelection::Only({EngineManager::Timer});
    CEngineAssembly engine;  // the frame timer on the test's clock
};

TEST_F(TimedObjectTest, ASpinPastItsPeriodRestartsAtAngleZero) {
    BoxObject object({-1, -1, -1}, {1, 1, 1});
    object.SetSpinYaw(true, 1.0f);
    Frame(600);
    object.UpdateSpin();
    const float quarter = object.SpinMatrix().m[0][0];  // cos of 0.6 turns
    EXPECT_NEAR(quarter, std::cos(0.6f * 6.283184f), 1e-3f);
    Frame(600);  // 1.2 s: the angle of this frame still comes from the larger time
    object.UpdateSpin();
    // 1.2 turns is 432 degrees, the same as 72, so the entry is about 0.309.
    EXPECT_NEAR(object.SpinMatrix().m[0][0], std::cos(1.2f * 6.283184f), 1e-3f);
    Frame(0);
    object.UpdateSpin();
    // No time passes in this frame, so the angle shows what was kept after the period ran out.
    // Carrying over the extra 0.2 s would give 0.309 again; 1.0 means the time went back to zero.
    EXPECT_NEAR(object.SpinMatrix().m[0][0], 1.0f, 1e-6f);
}

// A period of zero cannot be divided into a turn. The matrix must be exactly the identity after
// 500 ms, hence the comparison without a tolerance.
TEST_F(TimedObjectTest, ASpinWithoutAPeriodStandsStill) {
    BoxObject object({-1, -1, -1}, {1, 1, 1});
    object.SetSpinRoll(true, 0.0f);
    Frame(500);
    object.UpdateSpin();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_EQ(object.SpinMatrix().m[r][c], r == c ? 1.0f : 0.0f);
    }
}

// The steps bracket the blink period: 300 ms is too short for a toggle, 300 + 200 = 500 ms is
// enough, and 450 ms more brings the next one. A changed period needs new steps here.
TEST_F(TimedObjectTest, BlinkingTogglesBothSidesEveryPeriod) {
    BoxObject object({-1, -1, -1}, {1, 1, 1});
    object.SetBlink(true);
    Frame(300);
    object.UpdateBlink();
    EXPECT_TRUE(object.IsEnabled(0));
    Frame(200);
    object.UpdateBlink();
    EXPECT_FALSE(object.IsEnabled(0));
    // Side 1 follows although only side 0 was marked as created.
    EXPECT_FALSE(object.IsEnabled(1));
    Frame(450);
    object.UpdateBlink();
    EXPECT_TRUE(object.IsEnabled(0));
    EXPECT_TRUE(object.IsEnabled(1));
}

}  // namespace

namespace {

// The fields nothing in the program reads back answer what was set.
TEST(SceneObjectFields, ReadBackWhatWasSet) {
    BoxObject box({-1, -1, -1}, {1, 1, 1});
    box.SetSpinYaw(true, 2);
    // The three axes get different periods, so a mix-up between them would show. The pitch is
    // switched off yet must still keep its period of 3.
    box.SetSpinPitch(false, 3);
    box.SetSpinRoll(true, 4);
    bool on = false;
    float period = 0;
    box.GetSpinYaw(&on, &period);
    EXPECT_TRUE(on);
    EXPECT_EQ(period, 2);
    box.GetSpinPitch(&on, &period);
    EXPECT_FALSE(on);
    EXPECT_EQ(period, 3);
    box.GetSpinRoll(&on, &period);
    EXPECT_TRUE(on);
    EXPECT_EQ(period, 4);
    box.SetFaded(true);
    EXPECT_TRUE(box.IsFaded());
    box.SetFollowCamera(true, 3);
    EXPECT_TRUE(box.IsFollowingCamera());
    box.SetSpareFlag(true);
    EXPECT_TRUE(box.GetSpareFlag());
    // The state comes first and the side second: this turns side 1 off and leaves side 0 on.
    box.EnableSide(false, 1);
    EXPECT_FALSE(box.IsEnabled(1));
    EXPECT_TRUE(box.IsEnabled(0));
    // Reset clears the three flags and also turns the disabled side back on.
    box.Reset();
    EXPECT_FALSE(box.IsFaded());
    EXPECT_FALSE(box.IsFollowingCamera());
    EXPECT_FALSE(box.GetSpareFlag());
    EXPECT_TRUE(box.IsEnabled(1));
}

}  // namespace
