// The scene of the current list as the screens build it: at the main menu's construction, and again at a
// screen switch once the current list has changed, with the objects back at their own positions.
#include <gtest/gtest.h>

#include <cstring>

#include "mindmap/engine_assembly_mindmap.h"
#include "mindmap/object_manager.h"
#include "screens/tests/screen_fixture.h"
#include "tests/support/lesson_fixture.h"

namespace {

class ListSceneScreensTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        AddMindMapManagers(m_engine);
        m_engine.Create(EngineSelection::Only({EngineManager::Objects}));
        testing_support::WriteLessonWithLists("text/savedlsn", {0, 4});
        // List 0 holds the lesson's one word.
        static ListRecord list;
        std::memset(&list, 0, sizeof list);
        InitNewListRecord(list);
        list.words[3].bUsed = 1;
        list.words[3].nEntry = 0;
        list.words[3].position = {0, 0, 30};
        list.words[3].scale = {0.4f, 0.4f, 0.4f};
        list.nWordCount = 1;
        ASSERT_TRUE(sys::WriteRecordFile("lists/0", &list, sizeof list));
    }
    void TearDown() override {
        ScreenTest::TearDown();
        m_engine.Destroy(EngineSelection::Only({EngineManager::Objects}));
        SceneObjects() = SceneObjectShared{};
    }
    CEngineAssembly m_engine;
};

TEST_F(ListSceneScreensTest, TheMainMenuBuildsTheSceneOfTheCurrentList) {
    g_pObjectManager->SetEditMode(true);
    g_pObjectManager->SetDrawShapes(false);
    CreateScreens();
    ASSERT_TRUE(g_pObjectManager->IsWord(0));
    EXPECT_EQ(std::u16string(g_pObjectManager->GetObjectText(0, 1)), u"dog");
    EXPECT_EQ(g_Globals.GetBuiltListSlot(), 0);
    // The main menu shows the scene in its plain state: no editing, shapes and both texts on.
    EXPECT_FALSE(g_pObjectManager->IsEditMode());
    EXPECT_TRUE(g_pObjectManager->IsDrawingShapes());
}

TEST_F(ListSceneScreensTest, ASwitchRebuildsTheSceneForANewCurrentListAndLeavesTheAlternatePositions) {
    CreateScreens();
    ASSERT_TRUE(g_pObjectManager->IsWord(0));
    g_pObjectManager->SetAlternatePositions(true);
    g_OptionsData.nCurrentList = 4;  // an empty list
    g_RunState.nRequestedScreen = kEditMindmapScreenId;
    UpdateScreen();
    EXPECT_EQ(g_RunState.nCurrentScreen, kEditMindmapScreenId);
    EXPECT_EQ(g_Globals.GetBuiltListSlot(), 4);
    EXPECT_FALSE(g_pObjectManager->IsWord(0));
    EXPECT_FALSE(SceneObjects().alternatePositions);
}

TEST_F(ListSceneScreensTest, ASwitchWithTheSameListKeepsTheObjects) {
    CreateScreens();
    // Moved off the list's own position: a rebuild would put it back.
    g_pObjectManager->SetObjectPosition(0, 5.0f, 6.0f, 30.0f, false);
    g_pObjectManager->HighlightObject(0, true);
    g_RunState.nRequestedScreen = kEditMindmapScreenId;
    UpdateScreen();
    ASSERT_TRUE(g_pObjectManager->IsWord(0));
    float x = 0, y = 0, z = 0;
    g_pObjectManager->GetObjectPosition(0, &x, &y, &z);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FLOAT_EQ(y, 6.0f);
    // The switch stops the list player, which takes every highlight off.
    EXPECT_FALSE(g_pObjectManager->IsHighlighted(0));
}

}  // namespace
