/*
 * Tests the alphabetical index over the lesson's English texts. Each test fills g_LessonData, has
 * the index built by SortWords or by LoadLesson, then reads it through GetSortedWordIndex, which
 * maps a sorted position to an entry number, or through GetSortedWords, which gives the texts in
 * that order. The entries and nPhraseCount must be set before sorting.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/tests/learning_data_fixture.h"

namespace {

// The index as specified: phrase-count passes of an adjacent-swap bubble sort.
std::vector<int> BubbleSortedOrder() {
    const int n = g_LessonData.nPhraseCount;
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i;
    for (int pass = 0; pass < n; ++pass) {
        for (int i = 0; i + 1 < n; ++i) {
            // Only a strictly greater text is swapped, so texts that compare equal keep their
            // entry order. That makes the expected order unique even with duplicates.
            if (WideCompareNoCase(g_LessonData.szEnglish[order[i]], g_LessonData.szEnglish[order[i + 1]]) > 0) {
                std::swap(order[i], order[i + 1]);
            }
        }
    }
    return order;
}

std::vector<int> IndexOrder() {
    std::vector<int> order;
    for (int i = 0; i < g_LessonData.nPhraseCount; ++i) order.push_back(g_Globals.GetSortedWordIndex(i));
    return order;
}

}  // namespace

using WordIndexTest = LearningDataTest;

TEST_F(WordIndexTest, CaseOnlyDifferencesKeepEntryOrder) {
    // Entries 1, 2 and 3 differ only in case and so must stay in that order, between "a" (entry 4)
    // and "banana" (entry 0).
    const char* texts[] = {"banana", "Apple", "apple", "APPLE", "a", "_under", "Zebra"};
    for (int i = 0; i < 7; ++i) SetEntry(g_LessonData, i, "x", texts[i]);
    g_LessonData.nPhraseCount = 7;
    g_Globals.SortWords();
    // Lower-case folding puts '_' (0x5F) before the letters.
    EXPECT_EQ(IndexOrder(), (std::vector<int>{5, 4, 1, 2, 3, 0, 6}));
    EXPECT_EQ(WideToUtf8(g_Globals.GetSortedWords()[2]), "Apple");
}

TEST_F(WordIndexTest, LongTextsAreCutToSeventySixCharacters) {
    const std::string eighty(80, 'w');
    SetEntry(g_LessonData, 0, "x", eighty.c_str());
    g_LessonData.nPhraseCount = 1;
    g_Globals.SortWords();
    const char16_t* row = g_Globals.GetSortedWords()[0];
    EXPECT_EQ(WideLength(row), 76u);
    // The rest of the row must be zero too, not just the unit after the text.
    for (int i = 76; i < kEnglishTextWidth; ++i) EXPECT_EQ(row[i], 0);
    // The lesson itself keeps the whole text.
    EXPECT_EQ(WideLength(g_LessonData.szEnglish[0]), 80u);
}

TEST_F(WordIndexTest, MatchesTheBubbleSortOnAFullLesson) {
    // The fixed seed gives the same lesson on every run. Stems such as "the " and "The " fold to
    // the same text, so equal keys test the tie order as well.
    std::mt19937 random(2024);
    const char* stems[] = {"the ", "The ", "a ", "Á", "é", "to go", "To Go", "house", "zz", "Ñu", "ñu", ""};
    for (int i = 0; i < kMaxPhrases; ++i) {
        std::string text = stems[random() % 12];
        text += static_cast<char>('A' + random() % 3);
        text += static_cast<char>('a' + random() % 3);
        SetEntry(g_LessonData, i, "x", text.c_str());
    }
    g_LessonData.nPhraseCount = kMaxPhrases;
    g_Globals.SortWords();
    EXPECT_EQ(IndexOrder(), BubbleSortedOrder());
}

TEST_F(WordIndexTest, SortedIndexPositionsOutsideTheLessonGiveEntryZero) {
    // The entries become "c", "b", "a", so sorted position 0 is entry 2. Position 2 really is
    // entry 0, while 3, -1 and the large positions get 0 as the fallback.
    for (int i = 0; i < 3; ++i) SetEntry(g_LessonData, i, "x", std::string(1, char('c' - i)).c_str());
    g_LessonData.nPhraseCount = 3;
    g_Globals.SortWords();
    struct Case {
        int position;
        int entry;
    } cases[] = {{0, 2}, {1, 1}, {2, 0}, {3, 0}, {-1, 0}, {1000, 0}, {5000, 0}};
    for (const Case& c : cases) EXPECT_EQ(g_Globals.GetSortedWordIndex(c.position), c.entry) << c.position;
}

TEST_F(WordIndexTest, RebuiltAtEveryLessonLoad) {
    SetEntry(g_LessonData, 0, "x", "zebra");
    SetEntry(g_LessonData, 1, "x", "ant");
    g_LessonData.nPhraseCount = 2;
    testing_support::WriteBytes("text/lesson", &g_LessonData, sizeof(g_LessonData));
    // Clearing the lesson after writing it out means the texts can only come back from the file.
    // SortWords is not called here, so the load itself has to build the index.
    std::memset(&g_LessonData, 0, sizeof(g_LessonData));
    ASSERT_TRUE(g_Globals.LoadLesson("text/lesson"));
    EXPECT_EQ(WideToUtf8(g_Globals.GetSortedWords()[0]), "ant");
    EXPECT_EQ(g_Globals.GetSortedWordIndex(0), 1);
}
