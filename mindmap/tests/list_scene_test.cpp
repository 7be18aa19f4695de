// Building the scene of the current list from its records.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "mindmap/object_manager.h"
#include "mindmap/tests/scene_test_support.h"

namespace {

using namespace scene_test;

class ListSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLesson({{u"uno", u"one"}, {u"buenos d\u00edas", u"good morning"}, {u"tres", u"three"}});
        list = &MakeCurrentList();
        manager = std::make_unique<CObjectManager>();
        g_pObjectManager = manager.get();
        SceneObjects() = SceneObjectShared{};
        ASSERT_TRUE(WriteBoxModel("cube.x", -1, -1, -1, 1, 1, 1));
    }
    void TearDown() override {
        g_pObjectManager = nullptr;
        g_Globals.InvalidateBuiltList();
    }

    InstallDir dir;
    ListRecord* list = nullptr;
    std::unique_ptr<CObjectManager> manager;
};

TEST_F(ListSceneTest, WordsComeFirstInRowOrderThenTheShapesWithTheirStoredScale) {
    AddWordRow(*list, 3, 2, {1, 2, 30}, 0.05f);
    AddWordRow(*list, 7, 1, {-1, 0, 40});
    AddModelRow(*list, 2, u"cube", u"", {0, 0, 50}, {0.25f, 0.25f, 0.25f});
    AddModelRow(*list, 4, u"cube", u"", {0, 0, 60}, {2.0f, 2.0f, 2.0f});  // refused: the display stays at 0.5
    ASSERT_TRUE(g_Globals.BuildListScene());

    CObjectManager& objects = *manager;
    EXPECT_EQ(std::u16string(objects.GetObjectText(0, 0)), u"tres");
    EXPECT_EQ(std::u16string(objects.GetObjectText(0, 1)), u"three");
    EXPECT_EQ(objects.GetObjectSound(0, 0), 4);
    EXPECT_EQ(objects.GetObjectSound(0, 1), 5);
    EXPECT_TRUE(objects.IsObjectPhrase(1));
    EXPECT_EQ(list->words[3].scale.x, 0.1f);  // the word clamp writes the row
    EXPECT_EQ(objects.GetObjectType(2), kSceneObjectShape);
    EXPECT_EQ(objects.GetObjectType(3), kSceneObjectShape);
    EXPECT_EQ(objects.GetObjectSound(2, 0), -1);
    EXPECT_EQ(objects.GetObjectColourValue(2, 0), MakeArgb(255, 0, 0, 0));
    gfx::Vec3 min, max;
    objects.GetObjectBounds(2, 0, &min, &max);
    EXPECT_NEAR(max.x - min.x, 5, 1e-4f);  // 10 units at 0.5, so 5 at 0.25
    objects.GetObjectBounds(3, 0, &min, &max);
    EXPECT_NEAR(max.x - min.x, 10, 1e-4f);
    EXPECT_EQ(objects.GetObject(4), nullptr);
    EXPECT_EQ(objects.GetNextFreeId(), 4);
}

TEST_F(ListSceneTest, BuildsOnceUntilTheCurrentListChanges) {
    AddWordRow(*list, 0, 0, {0, 0, 30});
    ASSERT_TRUE(g_Globals.BuildListScene());
    manager->HighlightObject(0, true);
    ASSERT_TRUE(g_Globals.BuildListScene());
    EXPECT_TRUE(manager->IsHighlighted(0));  // the same objects: not built again
    g_Globals.InvalidateBuiltList();
    ASSERT_TRUE(g_Globals.BuildListScene());
    EXPECT_FALSE(manager->IsHighlighted(0));
}

TEST_F(ListSceneTest, AnEmptyLessonBuildsNothing) {
    AddWordRow(*list, 0, 0, {0, 0, 30});
    g_LessonData.nPhraseCount = 0;
    EXPECT_FALSE(g_Globals.BuildListScene());
    EXPECT_EQ(manager->GetObject(0), nullptr);
}

TEST_F(ListSceneTest, DamagedRowsAreLeftOutAndTheRestOfTheListShows) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    AddWordRow(*list, 0, 3, {0, 0, 30});    // entry past the lesson
    AddWordRow(*list, 1, -1, {0, 0, 30});   // negative entry
    AddWordRow(*list, 2, 0, {nan, 0, 30});  // not a position
    AddWordRow(*list, 3, 0, {0, 3.0e30f, 30});
    AddWordRow(*list, 4, 1, {0, 0, 30});
    AddModelRow(*list, 0, u"../cube", u"", {0, 0, 30}, {0.5f, 0.5f, 0.5f});
    AddModelRow(*list, 1, u"cube", u"../../secret.png", {0, 0, 30}, {0.5f, 0.5f, 0.5f});
    AddModelRow(*list, 2, u"cube", u"", {0, std::numeric_limits<float>::infinity(), 30}, {0.5f, 0.5f, 0.5f});
    const ListRecord before = *list;
    ASSERT_TRUE(g_Globals.BuildListScene());

    CObjectManager& objects = *manager;
    EXPECT_EQ(std::u16string(objects.GetObjectText(0, 0)), u"buenos d\u00edas");
    EXPECT_TRUE(objects.IsWord(0));
    // The shape with a path for a mesh name takes a slot but has no mesh; the one with a path for a
    // picture is a picture shape without its texture.
    EXPECT_FALSE(objects.IsObjectCreated(1, 0));
    EXPECT_TRUE(objects.IsObjectCreated(2, 0));
    EXPECT_EQ(objects.GetObjectType(2), kSceneObjectPicture);
    EXPECT_EQ(objects.GetObjectTextureId(2), -1);
    EXPECT_EQ(objects.GetObject(3), nullptr);
    // Nothing was written into the rows that were left out.
    EXPECT_EQ(std::memcmp(&before.words[0], &list->words[0], 4 * sizeof(ListWordRow)), 0);
    EXPECT_EQ(list->nWordCount, before.nWordCount);
}

}  // namespace
