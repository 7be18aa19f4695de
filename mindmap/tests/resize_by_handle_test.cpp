// Resizing by a handle at the edge of an object's front face, frame by frame on the headless device.
#include <gtest/gtest.h>

#include "data/globals.h"
#include "mindmap/tests/scene_device_fixture.h"

namespace {

using namespace scene_test;

// Points are given as fractions of an object's front face and turned into pixels, so a test can
// aim at an edge without knowing the object's size on screen. StartResize is called while the
// pointer rests on the handle; the press and the movements come after it.
class ResizeByHandleTest : public SceneDeviceFixture {
protected:
    // A point of side 0's front face: u across from the left, v down from the top.
    static gfx::Vec3 FacePoint(const CSceneObject& object, float u, float v) {
        // Corner 0 is the origin, and corners 1 and 3 give the two edge directions: u 0.9, v 0.5
        // is nine tenths across and halfway down.
        const gfx::Vec3* box = object.GetWorldBox(0);
        return box[0] + (box[1] - box[0]) * u + (box[3] - box[0]) * v;
    }
    // Takes a pixel, not a world point. The second frame runs with the pointer at rest, so a later
    // press is not also a movement.
    void HoverPixel(gfx::Vec3 pixel) {
        MoveCursor(pixel);
        Frame();
        Frame();
    }
    // Ids are tried upward and empty slots skipped, so the lowest id of the type wins; the result
    // is null if there is none.
    CSceneObject* FirstOfType(int type) {
        for (int id = 0; id < kMaxSceneObjects; ++id) {
            CSceneObject* object = g_pObjectManager->GetObject(id);
            if (object && object->GetType() == type) return object;
        }
        return nullptr;
    }
};

TEST_F(ResizeByHandleTest, AWordGrowsAndShrinksByTenthsFromItsRightEdge) {
    ListWordRow& row = AddWordRow(*list, 0, 0, {0, 3.95f, 30}, 0.5f);
    ASSERT_TRUE(g_Globals.BuildListScene());
    g_pObjectManager->SetEditMode(true);
    Frame();
    CSceneObject* word = g_pObjectManager->GetObject(0);
    ASSERT_NE(word, nullptr);
    // This pixel is the base for every later offset, so the movement in a frame is the difference
    // between two offsets.
    const gfx::Vec3 edge = Project(FacePoint(*word, 0.9f, 0.5f));
    HoverPixel(edge);
    ASSERT_TRUE(word->IsUnderMouse());
    ASSERT_TRUE(word->StartResize());
    EXPECT_EQ(word->GetResizeMode(), 1);
    EXPECT_EQ(word->GetResizeHandle(), 2);
    EXPECT_EQ(g_Globals.GetCursorKind(), 1);
    // The object counts as dragged from StartResize on, before any button is down.
    EXPECT_TRUE(word->IsBeingDragged());

    Press();
    Frame();
    EXPECT_FLOAT_EQ(row.scale.x, 0.5f);  // no movement yet
    MoveCursor({edge.x + 12, edge.y, 0});
    Frame();
    EXPECT_NEAR(row.scale.x, 0.6f, 1e-5f);
    EXPECT_FALSE(IsDragInProgress());
    EXPECT_FLOAT_EQ(row.position.x, 0.0f);  // a resize moves nothing
    // From +12 to -12 is 24 pixels in one frame, yet the scale drops by a single tenth, 0.6 to
    // 0.5: the step does not grow with the distance.
    MoveCursor({edge.x - 12, edge.y, 0});
    Frame();
    EXPECT_NEAR(row.scale.x, 0.5f, 1e-5f);

    // The release ends the resize: later movements change nothing.
    Release();
    Frame();
    EXPECT_FALSE(word->IsBeingDragged());
    // The button is down again but StartResize was not called, so the movement has no handle to
    // act on.
    Press();
    MoveCursor({edge.x + 24, edge.y, 0});
    Frame();
    EXPECT_NEAR(row.scale.x, 0.5f, 1e-5f);
}

// Hovering is enough here, with no press. Left and right edges give mode 1, top and bottom mode 2.
// A word takes u 0.1, while a cube already refuses 0.15.
TEST_F(ResizeByHandleTest, HandlesAreFoundOnlyNearTheEdges) {
    AddWordRow(*list, 0, 0, {0, 3.95f, 15}, 1.0f);
    AddModelRow(*list, 0, u"cube", u"", {0, 3.95f, 8}, {0.4f, 0.4f, 0.4f});
    ASSERT_TRUE(g_Globals.BuildListScene());
    Frame();
    CSceneObject* word = g_pObjectManager->GetObject(0);
    CSceneObject* cube = FirstOfType(kSceneObjectShape);
    ASSERT_NE(word, nullptr);
    ASSERT_NE(cube, nullptr);
    struct Case {
        const char* name;
        bool onCube;
        float u, v;
        bool hit;
        int mode, handle;
    } cases[] = {
        {"word, middle", false, 0.5f, 0.5f, false, 0, 0},
        {"word, left edge", false, 0.1f, 0.5f, true, 1, 4},
        {"word, near the top is no handle", false, 0.5f, 0.12f, false, 0, 0},
        {"cube, right edge", true, 0.95f, 0.5f, true, 1, 2},
        {"cube, top edge", true, 0.5f, 0.05f, true, 2, 1},
        {"cube, bottom edge", true, 0.5f, 0.95f, true, 2, 3},
        {"cube, a band the word would take", true, 0.15f, 0.5f, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSceneObject* object = c.onCube ? cube : word;
        HoverPixel(Project(FacePoint(*object, c.u, c.v)));
        ASSERT_TRUE(object->IsUnderMouse());
        EXPECT_EQ(object->HitResizeHandle(), c.hit);
        // The zeros in the rows without a hit are fillers and are not compared.
        if (c.hit) {
            EXPECT_EQ(object->GetResizeMode(), c.mode);
            EXPECT_EQ(object->GetResizeHandle(), c.handle);
        }
    }
}

TEST_F(ResizeByHandleTest, AShapeFollowsAQuarterOfThePointerFromItsTopEdge) {
    ListModelRow& row = AddModelRow(*list, 0, u"cube", u"", {0, 3.95f, 8}, {0.4f, 0.4f, 0.4f});
    ASSERT_TRUE(g_Globals.BuildListScene());
    g_pObjectManager->SetEditMode(true);
    Frame();
    CSceneObject* cube = FirstOfType(kSceneObjectShape);
    ASSERT_NE(cube, nullptr);
    const gfx::Vec3 edge = Project(FacePoint(*cube, 0.5f, 0.05f));
    HoverPixel(edge);
    ASSERT_TRUE(cube->StartResize());
    ASSERT_EQ(cube->GetResizeHandle(), 1);
    EXPECT_EQ(g_Globals.GetCursorKind(), 2);
    Press();
    Frame();
    // Pulling the top edge down shrinks the shape upright only.
    MoveCursor({edge.x, edge.y + 10, 0});
    Frame();
    // Only a range is checked: the height must shrink without collapsing, while the width stays
    // exact.
    EXPECT_LT(row.scale.y, 0.4f);
    EXPECT_GT(row.scale.y, 0.1f);
    EXPECT_FLOAT_EQ(row.scale.x, 0.4f);
    const float shrunk = row.scale.y;
    // Five pixels back up from +10 is still below the starting point, yet the shape must already
    // grow again.
    MoveCursor({edge.x, edge.y + 5, 0});
    Frame();
    EXPECT_GT(row.scale.y, shrunk);
    Release();
    Frame();
}

}  // namespace
