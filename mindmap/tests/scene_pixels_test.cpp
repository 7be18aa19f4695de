// The list scene drawn on the headless device: labels and models land where the camera projects their
// positions, and a picture frame shows its picture upright in the frame's own proportions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "mindmap/tests/scene_device_fixture.h"
#include "platform/image/picture.h"
#include "platform/image/picture_encoder.h"

namespace {

using namespace scene_test;

class ScenePixelsTest : public SceneDeviceFixture {
protected:
    // Pixels of a square around (x, y) that differ from the background.
    static int ChangedAround(const std::vector<gfx::Color>& pixels, gfx::Vec3 at, int half) {
        int changed = 0;
        for (int y = std::max(0, int(at.y) - half); y <= std::min(kHeight - 1, int(at.y) + half); ++y) {
            for (int x = std::max(0, int(at.x) - half); x <= std::min(kWidth - 1, int(at.x) + half); ++x) {
                if (At(pixels, x, y) != kBackground) ++changed;
            }
        }
        return changed;
    }
};

TEST_F(ScenePixelsTest, LabelsAndModelsStandWhereTheCameraProjectsThem) {
    AddWordRow(*list, 0, 0, {-8, 8, 30}, 0.6f);
    AddWordRow(*list, 1, 2, {8, 8, 30}, 0.6f);
    AddModelRow(*list, 0, u"cube", u"", {0, -2, 30}, {0.1f, 0.1f, 0.1f});  // 2 units wide
    ASSERT_TRUE(g_Globals.BuildListScene());
    const std::vector<gfx::Color> frame = Frame();

    // Each label: its text in the side's colour on a faint box, centred a quarter box height above the
    // position; the English label hangs below it.
    for (gfx::Vec3 word : {gfx::Vec3{-8, 8, 30}, gfx::Vec3{8, 8, 30}}) {
        const gfx::Vec3 at = Project(word);
        EXPECT_GT(ChangedAround(frame, at, 4), 10) << at.x << "," << at.y;
    }
    // Nothing is drawn in the empty corners.
    EXPECT_EQ(ChangedAround(frame, {4, 4, 0}, 3), 0);
    EXPECT_EQ(ChangedAround(frame, {kWidth - 5, kHeight - 5, 0}, 3), 0);
    EXPECT_EQ(ChangedAround(frame, Project({0, 8, 30}), 2), 0);  // between the labels

    // The cube stands black (its colour and emissive colour are black) at its position.
    const gfx::Vec3 cube = Project({0, -2, 30});
    const gfx::Color centre = At(frame, int(cube.x), int(cube.y));
    EXPECT_LT(Red(centre) + Green(centre) + Blue(centre), Red(kBackground) + Green(kBackground) + Blue(kBackground));
    EXPECT_EQ(ChangedAround(frame, Project({0, -2 + 3, 30}), 1), 0);  // three units above it: background
    EXPECT_EQ(g_pObjectManager->GetObjectsInViewCount(), 3);
    EXPECT_EQ(g_pObjectManager->GetDrawnWordCount(), 2);
}

TEST_F(ScenePixelsTest, DrawingTheEnglishLabelsLeavesTheStoredPositionsExactlyAsTheyWere) {
    // Lowering y by the label drop and raising it again would round many of these values.
    for (int row = 0; row < 20; ++row) AddWordRow(*list, row, row % 3, {float(row) - 10, 0.37f * float(row) - 3.1f, 30}, 0.3f);
    const ListRecord before = *list;
    ASSERT_TRUE(g_Globals.BuildListScene());
    for (int frame = 0; frame < 3; ++frame) Frame();
    for (int row = 0; row < 20; ++row) {
        EXPECT_EQ(std::memcmp(&list->words[row].position, &before.words[row].position, sizeof(Float3)), 0) << row;
    }
}

TEST_F(ScenePixelsTest, HiddenShapesAndTextsDrawNothing) {
    AddWordRow(*list, 0, 0, {0, 8, 30}, 0.6f);
    AddModelRow(*list, 0, u"cube", u"", {0, -2, 30}, {0.1f, 0.1f, 0.1f});
    ASSERT_TRUE(g_Globals.BuildListScene());
    g_pObjectManager->ShowAllSide0Text(false);
    g_pObjectManager->ShowAllSide1Text(false);
    g_pObjectManager->SetDrawShapes(false);
    const std::vector<gfx::Color> frame = Frame();
    for (gfx::Color c : frame) ASSERT_EQ(c, kBackground);
    EXPECT_EQ(g_pObjectManager->GetDrawnWordCount(), 1);  // counted though not drawn
}

TEST_F(ScenePixelsTest, APictureFrameShowsItsPictureUprightInItsOwnProportions) {
    // A picture twice as wide as high: red above, blue below.
    image::Picture picture;
    picture.width = 64;
    picture.height = 32;
    picture.bgra.resize(64 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = picture.Pixel(x, y);
            p[0] = y < 16 ? 0 : 255;
            p[1] = 0;
            p[2] = y < 16 ? 255 : 0;
            p[3] = 255;
        }
    }
    const std::vector<uint8_t> png = image::EncodePng(picture);
    ASSERT_TRUE(sys::WriteRecordFile("common/pictures/wide.png", png.data(), png.size()));
    // The list editor scales a frame to the picture's proportions: (0.4, 0.4 h / w, 0.1).
    AddModelRow(*list, 0, u"pictureframe", u"wide.png", {0, 3.95f, 30}, {0.4f, 0.2f, 0.1f});
    ASSERT_TRUE(g_Globals.BuildListScene());
    ASSERT_EQ(g_pObjectManager->GetObjectType(0), kSceneObjectPicture);
    ASSERT_NE(g_pObjectManager->GetObjectTextureId(0), -1);
    const std::vector<gfx::Color> frame = Frame();

    int left = kWidth, right = -1, top = kHeight, bottom = -1;
    int redBottom = -1, blueTop = kHeight;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const gfx::Color c = At(frame, x, y);
            const bool red = Red(c) > 150 && Blue(c) < 80;
            const bool blue = Blue(c) > 150 && Red(c) < 80;
            if (!red && !blue) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            if (red) redBottom = std::max(redBottom, y);
            if (blue) blueTop = std::min(blueTop, y);
        }
    }
    ASSERT_GE(right, 0) << "no picture drawn";
    const float width = float(right - left + 1), height = float(bottom - top + 1);
    EXPECT_NEAR(width / height, 2.0f, 0.15f);
    EXPECT_LT(redBottom, blueTop);  // upright: the picture's top row at the frame's top
    // The frame is 4 units wide at depth 30, centred on the view.
    const gfx::Vec3 l = Project({-2, 3.95f, 30}), r = Project({2, 3.95f, 30});
    EXPECT_NEAR(width, r.x - l.x, 2.0f);
    EXPECT_NEAR((left + right) / 2.0f, kWidth / 2.0f, 1.5f);
}

TEST_F(ScenePixelsTest, PictureShapesShareTheirTextureAndDeletingThemGivesItBack) {
    image::Picture picture;
    picture.width = picture.height = 8;
    picture.bgra.assign(8 * 8 * 4, 200);
    const std::vector<uint8_t> png = image::EncodePng(picture);
    ASSERT_TRUE(sys::WriteRecordFile("common/pictures/a.png", png.data(), png.size()));
    ASSERT_TRUE(sys::WriteRecordFile("common/pictures/b.png", png.data(), png.size()));
    AddModelRow(*list, 0, u"pictureframe", u"a.png", {0, 3.95f, 30}, {0.4f, 0.4f, 0.1f});
    AddModelRow(*list, 1, u"pictureframe", u"b.png", {5, 3.95f, 30}, {0.4f, 0.4f, 0.1f});
    AddModelRow(*list, 2, u"pictureframe", u"a.png", {-5, 3.95f, 30}, {0.4f, 0.4f, 0.1f});
    ASSERT_TRUE(g_Globals.BuildListScene());
    const int a = g_pObjectManager->GetObjectTextureId(0);
    ASSERT_NE(a, -1);
    EXPECT_EQ(g_pObjectManager->GetObjectTextureId(2), a);
    EXPECT_EQ(g_pTextureManager->GetReferenceCount(a), 2);

    g_pObjectManager->DeleteShapesWithTexture(a);
    EXPECT_EQ(g_pObjectManager->GetObject(0), nullptr);
    EXPECT_EQ(g_pObjectManager->GetObject(2), nullptr);
    EXPECT_NE(g_pObjectManager->GetObject(1), nullptr);
    EXPECT_EQ(g_pTextureManager->GetReferenceCount(a), 0);
    EXPECT_EQ(list->nModelCount, 1);
    EXPECT_EQ(list->models[0].bUsed, 0);
    EXPECT_EQ(list->models[1].bUsed, 1);
}

TEST_F(ScenePixelsTest, APictureThatDoesNotLoadLeavesTheFrameUndrawnButPickable) {
    AddModelRow(*list, 0, u"pictureframe", u"missing.png", {0, 3.95f, 30}, {0.4f, 0.4f, 0.1f});
    ASSERT_TRUE(g_Globals.BuildListScene());
    EXPECT_EQ(g_pObjectManager->GetObjectType(0), kSceneObjectPicture);
    EXPECT_EQ(g_pObjectManager->GetObjectTextureId(0), -1);
    MoveCursor(Project({0, 3.95f, 30}));
    std::vector<gfx::Color> frame = Frame();
    frame = Frame();
    for (gfx::Color c : frame) ASSERT_EQ(c, kBackground);
    int id = -1;
    EXPECT_TRUE(g_pObjectManager->GetHoveredObject(&id));
    EXPECT_EQ(id, 0);
}

}  // namespace
