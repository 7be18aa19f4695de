/*
 * Checks how a help topic number leads to a page of the help book, and how a screen and its
 * variant lead to a topic number. A viewer that records requests instead of displaying them lets a
 * check compare the returned outcome with what was opened. Topic 999 joins the two halves: screens
 * without a topic of their own give it, and it opens the contents.
 */
#include "shell/context_help.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/help/help_viewer.h"
#include "screens/screen_types.h"

namespace {

// Records the pages asked for; a context it has no page for fails as the real book does.
class RecordingViewer : public help::Viewer {
public:
    std::vector<int> opened;
    // With either flag off, the matching call fails and leaves no entry in the list.
    bool hasPages = true;
    bool hasContents = true;
    bool ShowContext(int context) override {
        if (!hasPages) return false;
        opened.push_back(context);
        return true;
    }
    bool ShowContents() override {
        if (!hasContents) return false;
        opened.push_back(0);
        return true;
    }
};

TEST(ContextHelpTest, EachTopicOpensItsPageAndTheRestTheContents) {
    const struct {
        int topic;
        int context;  // 0: the contents
    } cases[] = {
        {1, 90},    {20, 90},   {3, 100},  {4, 160}, {5, 110}, {6, 120},  {7, 125}, {8, 123},   {12, 124},
        {14, 150},  {15, 140},  {16, 130}, {17, 20}, {19, 10}, {21, 122}, {22, 126},
        {11, 0},    {999, 0},   {0, 0},    {2, 0},   {-1, 0},
    };
    // A fresh viewer for each case means an extra opening fails too: topic 3 must leave exactly
    // {100}, topic 11 exactly {0}.
    for (const auto& c : cases) {
        RecordingViewer viewer;
        const HelpOutcome outcome = ShowHelpTopic(&viewer, c.topic);
        EXPECT_EQ(outcome, c.context == 0 ? HelpOutcome::Contents : HelpOutcome::Page) << c.topic;
        // The braces make a list of one element; parentheses would make c.context zeros.
        EXPECT_EQ(viewer.opened, std::vector<int>{c.context}) << c.topic;
    }
}

TEST(ContextHelpTest, NoBookAndAMissingPageAreToldApart) {
    EXPECT_EQ(ShowHelpTopic(nullptr, 3), HelpOutcome::NoBook);
    EXPECT_EQ(ShowHelpTopic(nullptr, 999), HelpOutcome::NoBook);
    RecordingViewer viewer;
    viewer.hasPages = false;
    EXPECT_EQ(ShowHelpTopic(&viewer, 3), HelpOutcome::NoSuchPage);
    // The refused page left no entry, so the single 0 comes from the fallback.
    EXPECT_EQ(viewer.opened, std::vector<int>{0}) << "the contents instead";
    // A book that shows neither the page nor its contents shows nothing at all: the learner must be told.
    viewer.hasContents = false;
    EXPECT_EQ(ShowHelpTopic(&viewer, 3), HelpOutcome::NoBook);
    EXPECT_EQ(ShowHelpTopic(&viewer, 999), HelpOutcome::NoBook);
}

TEST(ContextHelpTest, TheScreenHelpButtonAsksForThePageOfTheScreenAndVariant) {
    const struct {
        int screen, variant, topic;
    } cases[] = {
        {kEditMindmapScreenId, 0, 3},
        {kPronunciationScreenId, 1, 16},
        {kSentenceBuildingScreenId, 1, 14},
        {kSpellWordsScreenId, 1, 15},
        {kListenScreenId, 0, 5},
        {kRecognizeListScreenId, kVariantRecognizeList, 21},
        {kRecognizeListScreenId, kVariantLearnListPart1, 8},
        {kRecognizeListScreenId, kVariantLearnListPart2, 12},
        {kRecognizeListScreenId, kVariantReadList, 22},
        {kRecognizeListScreenId, 0, 999},
        {kMainMenuScreenId, 0, 999},
        {kFallingWordsScreenId, 1, 999},
    };
    // The variant belongs in the message because one screen fills five rows.
    for (const auto& c : cases) EXPECT_EQ(ScreenHelpTopic(c.screen, c.variant), c.topic) << c.screen << "/" << c.variant;
}

}  // namespace
