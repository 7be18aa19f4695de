// The list editor's delete and size commands frame by frame: they act on the word under this frame's
// pointer, or on the one the last click selected, also when the pointer moved and clicked in one instant.
#include <gtest/gtest.h>

#include "rlib/virtual_keys.h"
#include "screens/edit_mindmap_screen.h"
#include "screens/tests/game_screen_fixture.h"

namespace {

using game_test::GameScreenTest;

class ListEditorPicksTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        if (HasFatalFailure()) return;
        delete g_pEditMindmapScreen;
        g_pEditMindmapScreen = new CEditMindmapScreen();
        Choose(kEditMindmapScreenId, kNoVariant);
        Steps(6);  // the frames after entry that only deselect
    }
    CEditMindmapScreen& Editor() { return *static_cast<CEditMindmapScreen*>(g_pEditMindmapScreen); }
    bool Exists(int id) const { return g_pObjectManager->GetObject(id) != nullptr; }

    // A click whose press and release both come before the next frame, the pointer moved there with it.
    void QuickClickOn(int id, uint8_t button) {
        MoveCursor(LabelCentre(id, 0));
        g_pInputManager->OnMouseButton(button, true);
        g_pInputManager->OnMouseButton(button, false);
        if (button == vk::LeftButton) g_pInputManager->OnLeftButtonUp();
    }
};

TEST_F(ListEditorPicksTest, ARightClickOverEachWordInTurnDeletesThatWord) {
    // The pointer rests on word 0 first, so its pick is the last one before each click.
    MoveCursor(LabelCentre(0, 0));
    Steps(2);
    for (const int id : {2, 1}) {
        QuickClickOn(id, vk::RightButton);
        Step();
        EXPECT_FALSE(Exists(id)) << id;
        EXPECT_TRUE(Exists(0)) << id;
        MoveCursor(LabelCentre(0, 0));
        Steps(2);
    }
    EXPECT_EQ(list->nWordCount, 1);
    EXPECT_EQ(list->words[0].bUsed, 1);
    EXPECT_EQ(list->words[1].bUsed, 0);
    EXPECT_EQ(list->words[2].bUsed, 0);
}

TEST_F(ListEditorPicksTest, TheToolbarActsOnTheWordTheLastClickSelected) {
    QuickClickOn(0, vk::LeftButton);
    Steps(3);
    ASSERT_EQ(Editor().GetSelectedObject(), 0);
    // A click on word 1, and the toolbar's commands before any further frame.
    MoveCursor(LabelCentre(1, 0));
    Steps(2);
    QuickClickOn(1, vk::LeftButton);
    Steps(2);
    ASSERT_EQ(g_pObjectManager->GetObject(1)->IsSelected(0), true);
    float before[3], after[3];
    g_pObjectManager->GetObjectScale(1, &before[0], &before[1], &before[2], 0);
    Editor().ScaleSelectedObject(0);
    g_pObjectManager->GetObjectScale(1, &after[0], &after[1], &after[2], 0);
    EXPECT_NEAR(after[0], before[0] - 0.1f, 1e-5f);
    Editor().DeleteObject(0);
    EXPECT_FALSE(Exists(1));
    EXPECT_TRUE(Exists(0));
}

}  // namespace
