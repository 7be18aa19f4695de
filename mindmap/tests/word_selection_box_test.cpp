// The translucent selection box of a word on the headless device: one side's box, or both sides'.
#include <gtest/gtest.h>

#include "mindmap/tests/scene_device_fixture.h"
#include "mindmap/word_object.h"

namespace {

using namespace scene_test;

class WordSelectionBoxTest : public SceneDeviceFixture {
protected:
    // The view with nothing but the box of `side` (-1: no box) drawn at the word's side-0 transform.
    std::vector<gfx::Color> BoxFrame(CWordObject& word, int side) {
        HeadlessScene::BeginDrawing(kBackground);
        SetDefaultRenderStates();
        word.UpdateWorldBox(0);
        if (side >= 0) word.DrawSelectionBox(side);
        g_pDevice->EndScene();
        std::vector<gfx::Color> pixels;
        EXPECT_TRUE(g_pDevice->ReadFrame(&pixels));
        return pixels;
    }
    // Rows that hold at least one changed pixel.
    static int ChangedRows(const std::vector<gfx::Color>& a, const std::vector<gfx::Color>& b) {
        int rows = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (At(a, x, y) != At(b, x, y)) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    }
};

TEST_F(WordSelectionBoxTest, ShowsOneSideOrBothAsALighterBox) {
    AddWordRow(*list, 0, 0, {0, 3.95f, 20}, 1.0f);
    ASSERT_TRUE(g_Globals.BuildListScene());
    auto* word = dynamic_cast<CWordObject*>(g_pObjectManager->GetObject(0));
    ASSERT_NE(word, nullptr);
    const std::vector<gfx::Color> none = BoxFrame(*word, -1);
    const std::vector<gfx::Color> side0 = BoxFrame(*word, 0);
    const std::vector<gfx::Color> both = BoxFrame(*word, 2);

    const gfx::Vec3 centre = Project(gfx::Vec3{0, 3.95f, 20});
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    // White at alpha 96 over the background: lighter in every channel, not opaque white.
    const gfx::Color lit = At(side0, cx, cy), plain = At(none, cx, cy);
    EXPECT_GT(Red(lit), Red(plain));
    EXPECT_GT(Blue(lit), Blue(plain));
    EXPECT_LT(Red(lit), 250);
    EXPECT_EQ(At(side0, 2, 2), At(none, 2, 2));  // far from the word nothing changes

    const int rows0 = ChangedRows(none, side0), rowsBoth = ChangedRows(none, both);
    EXPECT_GT(rows0, 0);
    // Both sides together stand more than twice as tall as the foreign text's box.
    EXPECT_GT(rowsBoth, 2 * rows0);
}

}  // namespace
