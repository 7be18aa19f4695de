// Picking, selecting and dragging with the mouse, frame by frame on the headless device.
#include <gtest/gtest.h>

#include <cmath>

#include "mindmap/tests/scene_device_fixture.h"

namespace {

using namespace scene_test;

class PickingTest : public SceneDeviceFixture {
protected:
    // A settled cursor over a point, so that the press of the next frame is not also a movement.
    void Hover(gfx::Vec3 world) {
        MoveCursor(Project(world));
        Frame();
        Frame();
    }
    void Click() {
        Press();
        Frame();
        Release();
        Frame();
    }
    int Selected() const {
        int id = -1;
        GetSelectedObjectId(&id);
        return id;
    }
};

TEST_F(PickingTest, TheNearestObjectGetsTheMouseWhileHoverQueriesTakeTheLowestId) {
    AddWordRow(*list, 0, 0, {0, 3.95f, 40}, 1.0f);  // id 0, farther
    AddWordRow(*list, 1, 1, {0, 3.95f, 20}, 1.0f);  // id 1, nearer
    ASSERT_TRUE(g_Globals.BuildListScene());
    Hover({0, 3.95f, 30});
    int id = -1;
    ASSERT_TRUE(g_pObjectManager->GetHoveredWord(&id));
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(g_pObjectManager->GetObject(1)->IsUnderMouse());

    g_pObjectManager->SetEditMode(true);
    Click();
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(g_pObjectManager->GetObject(1)->IsSelected(0));
    EXPECT_FALSE(g_pObjectManager->GetObject(0)->IsSelected(0));
}

TEST_F(PickingTest, ATieGoesToTheLowestIdAndAShapeLosesToAnyWord) {
    AddWordRow(*list, 0, 0, {0, 3.95f, 30}, 1.0f);
    AddWordRow(*list, 1, 1, {0, 3.95f, 30}, 1.0f);
    AddModelRow(*list, 0, u"cube", u"", {0, 3.95f, 10}, {0.2f, 0.2f, 0.2f});  // nearer, but a shape
    ASSERT_TRUE(g_Globals.BuildListScene());
    g_pObjectManager->SetEditMode(true);
    Hover({0, 3.95f, 30});
    Click();
    EXPECT_EQ(Selected(), 0);
}

TEST_F(PickingTest, AShortClickSelectsTheSideHitWithoutMoving) {
    ListWordRow& row = AddWordRow(*list, 0, 0, {2, 6, 30}, 1.0f);
    ASSERT_TRUE(g_Globals.BuildListScene());
    g_pObjectManager->SetEditMode(true);
    gfx::Vec3 min, max;
    g_pObjectManager->GetObjectBounds(0, 0, &min, &max);
    const float height = max.y - min.y;
    // The English label and its box hang 1.1 box heights below the foreign one.
    Hover({2, 6 - 1.1f * height, 30});
    Click();
    const Float3 before = row.position;
    EXPECT_EQ(Selected(), 0);
    EXPECT_TRUE(g_pObjectManager->GetObject(0)->IsSelected(1));
    EXPECT_FALSE(g_pObjectManager->GetObject(0)->IsSelected(0));
    Hover({2, 6, 30});
    Click();
    EXPECT_TRUE(g_pObjectManager->GetObject(0)->IsSelected(0));
    EXPECT_FALSE(g_pObjectManager->GetObject(0)->IsSelected(1));
    EXPECT_EQ(row.position.x, before.x);
    EXPECT_EQ(row.position.y, before.y);
    EXPECT_FALSE(g_pObjectManager->IsDragging());
}

TEST_F(PickingTest, AReleaseOverEmptySpaceDeselectsUnlessShiftIsHeld) {
    AddWordRow(*list, 0, 0, {0, 3.95f, 30}, 1.0f);
    ASSERT_TRUE(g_Globals.BuildListScene());
    g_pObjectManager->SetEditMode(true);
    Hover({0, 3.95f, 30});
    Click();
    ASSERT_TRUE(g_pObjectManager->GetObject(0)->IsSelected(0));
    Hover({-10, 3.95f, 30});
    g_pInputManager->OnVirtualKey(vk::Shift, true);
    Click();
    EXPECT_TRUE(g_pObjectManager->GetObject(0)->IsSelected(0));
    g_pInputManager->OnVirtualKey(vk::Shift, false);
    Frame();
    Click();
    EXPECT_FALSE(g_pObjectManager->GetObject(0)->IsSelected(0));
}

TEST_F(PickingTest, AHeldPressBecomesADragAfterAQuarterSecond) {
    ListWordRow& row = AddWordRow(*list, 0, 0, {0, 3.95f, 30}, 1.0f);
    ASSERT_TRUE(g_Globals.BuildListScene());
    g_pObjectManager->SetEditMode(true);
    Hover({0, 3.95f, 30});
    Press();
    Frame(100);
    Frame(150);  // held 0.25 s exactly (the press frame's own time counts too)
    EXPECT_FALSE(g_pObjectManager->IsDragging());
    Frame(16);
    EXPECT_TRUE(g_pObjectManager->IsDragging());
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(g_Globals.GetCursorKind(), 5);
    Release();
    Frame();
    EXPECT_FALSE(g_pObjectManager->IsDragging());
    EXPECT_EQ(row.position.x, 0);
}

TEST_F(PickingTest, ADragMovesTheRowInTheViewPlaneAndNeverChangesItsDepth) {
    ListWordRow& row = AddWordRow(*list, 0, 0, {0, 3.95f, 30}, 1.0f);
    ASSERT_TRUE(g_Globals.BuildListScene());
    g_pObjectManager->SetEditMode(true);
    Hover({0, 3.95f, 30});
    Press();
    Frame();
    Frame(300);  // held still past a quarter second: the drag starts here, before any movement
    ASSERT_TRUE(g_pObjectManager->IsDragging());
    const gfx::Vec3 target = Project({4, 3.95f, 30});
    for (int step = 1; step <= 4; ++step) {
        const gfx::Vec3 start = Project({0, 3.95f, 30});
        MoveCursor({start.x + (target.x - start.x) * step / 4, start.y, 0});
        Frame();
    }
    EXPECT_TRUE(g_pObjectManager->WasObjectDragged());
    Release();
    Frame();
    // The horizontal ray term is the sine of the heading times the depth: 30 sin(atan(4 / 30)).
    EXPECT_NEAR(row.position.x, 30 * std::sin(std::atan(4.0f / 30)), 0.3f);
    EXPECT_NEAR(row.position.y, 3.95f, 0.2f);
    EXPECT_EQ(row.position.z, 30);
    EXPECT_EQ(Selected(), 0);
}

TEST_F(PickingTest, ADragStopsAtTheFloor) {
    ListWordRow& row = AddWordRow(*list, 0, 0, {0, 3.95f, 10}, 1.0f);
    ASSERT_TRUE(g_Globals.BuildListScene());
    g_pObjectManager->SetEditMode(true);
    gfx::Vec3 min, max;
    g_pObjectManager->GetObjectBounds(0, 0, &min, &max);
    const float half = (max.y - min.y) / 2;
    Hover({0, 3.95f, 10});
    Press();
    Frame();
    Frame(300);
    ASSERT_TRUE(g_pObjectManager->IsDragging());
    // Down toward the bottom of the view, short of the band where a drag ends: the cursor goes below the
    // floor, which lies at y 0 at depth 10.
    const gfx::Vec3 start = Project({0, 3.95f, 10});
    for (int step = 1; step <= 10; ++step) {
        MoveCursor({start.x, start.y + (kHeight * 0.95f - start.y) * step / 10, 0});
        Frame();
        const Float3 p = row.position;
        EXPECT_TRUE(g_pObjectManager->GetObject(0)->IsWithinDragBounds(p.x, p.y, p.z, 0)) << step;
    }
    EXPECT_TRUE(g_pObjectManager->IsDragging());
    EXPECT_GE(row.position.y, half);
    EXPECT_LT(row.position.y, half + 0.5f);
}

TEST_F(PickingTest, MovingTheCursorIntoTheEdgeBandEndsTheDrag) {
    AddWordRow(*list, 0, 0, {0, 3.95f, 30}, 1.0f);
    ASSERT_TRUE(g_Globals.BuildListScene());
    g_pObjectManager->SetEditMode(true);
    Hover({0, 3.95f, 30});
    Press();
    const gfx::Vec3 start = Project({0, 3.95f, 30});
    MoveCursor({start.x + 3, start.y, 0});
    Frame();
    ASSERT_TRUE(g_pObjectManager->IsDragging());
    MoveCursor({start.x + 3, 1, 0});  // within 3 % of the top
    Frame();
    EXPECT_FALSE(g_pObjectManager->IsDragging());
}

// What the list editor's Delete and right click act on: the object under the pointer of this frame.
class HoverTest : public PickingTest {
protected:
    void SetUp() override {
        PickingTest::SetUp();
        AddWordRow(*list, 0, 0, {-3, 3.95f, 30}, 1.0f);  // word A, id 0
        AddWordRow(*list, 1, 1, {3, 3.95f, 30}, 1.0f);   // word B, id 1
        ASSERT_TRUE(g_Globals.BuildListScene());
    }
    static int Hovered() {
        int id = -1;
        g_pObjectManager->GetHoveredObject(&id);
        return id;
    }
    // The start of a frame's update as the program runs it, after the frame was drawn: the input is
    // polled and the camera casts its pick ray through the new pointer, before the screen acts.
    static void PollBeforeTheScreenActs() {
        g_TestClockMs += 16;
        g_pTimer->FrameUpdate();
        g_pInputManager->Update();
        g_pCameraManager->FrameMove();
    }
    static constexpr gfx::Vec3 kA{-3, 3.95f, 30}, kB{3, 3.95f, 30}, kSky{0, 12, 30};
};

TEST_F(HoverTest, TheWordLeftForAnotherIsNoLongerUnderTheMouse) {
    for (const bool editMode : {true, false}) {
        g_pObjectManager->SetEditMode(editMode);
        Hover(kA);
        ASSERT_EQ(Hovered(), 0) << editMode;
        Hover(kB);
        EXPECT_EQ(Hovered(), 1) << editMode;
        EXPECT_FALSE(g_pObjectManager->GetObject(0)->IsUnderMouse()) << editMode;
        Hover(kSky);
        EXPECT_EQ(Hovered(), -1) << editMode;
    }
}

TEST_F(HoverTest, APointerMovedAndClickedInOnePollIsJudgedWhereItIsNow) {
    g_pObjectManager->SetEditMode(true);
    Hover(kA);
    ASSERT_EQ(Hovered(), 0);
    // Onto B and the right button pressed before the next poll: the screen asks before the pass runs.
    MoveCursor(Project(kB));
    g_pInputManager->OnMouseButton(vk::RightButton, true);
    g_pInputManager->OnMouseButton(vk::RightButton, false);
    PollBeforeTheScreenActs();
    ASSERT_TRUE(g_pInputManager->WasRightButtonPressed());
    EXPECT_EQ(Hovered(), 1);
    g_pObjectManager->UpdateAndPick(3);
    g_pInputManager->ClearEvents();
    // Onto the empty sky in one poll: nothing is under the mouse.
    MoveCursor(Project(kSky));
    PollBeforeTheScreenActs();
    EXPECT_EQ(Hovered(), -1);
}

TEST_F(HoverTest, AnObjectThatLeftTheViewIsNotUnderTheMouse) {
    Hover(kA);
    ASSERT_EQ(Hovered(), 0);
    // The camera pans far to the right: A leaves the view with the pointer still where it was.
    g_pCameraManager->MoveToX(g_pCameraManager->GetPanX() + 200);
    Frame();
    ASSERT_TRUE(g_pObjectManager->IsOutOfView(0));
    EXPECT_EQ(Hovered(), -1);
}

// A click whose press and release reach the program between two polls selects as a slow click does.
TEST_F(HoverTest, AQuickClickSelectsTheWordUnderThePointer) {
    g_pObjectManager->SetEditMode(true);
    Hover(kA);
    MoveCursor(Project(kB));
    Press();
    Release();
    Frame();
    Frame();
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(g_pObjectManager->GetObject(1)->IsSelected(0));
    EXPECT_EQ(g_pObjectManager->GetObject(1)->GetPositionVector().x, 3);
}

}  // namespace
