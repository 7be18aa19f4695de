/*
 * Checks that clearing a phrase entry's sound indexes sets them to -1 and keeps its text, and
 * which integers count as empty.
 */
#include "shell/phrase_entry_helpers.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(PhraseEntryHelpers, ClearingTheSoundsLeavesTheText) {
    PhraseEntry entry{};
    entry.szText[0] = u'a';
    entry.nSound[0] = 12;
    entry.nSound[1] = 13;
    ClearPhraseSoundIndexes(entry);
    EXPECT_EQ(entry.nSound[0], -1);
    EXPECT_EQ(entry.nSound[1], -1);
    EXPECT_EQ(entry.szText[0], u'a');
}

TEST(PhraseEntryHelpers, OnlyZeroAndMinusOneAreEmpty) {
    // -2 and INT_MIN count as non-empty, so a test for positive values would fail here.
    const std::pair<int, bool> cases[] = {{0, false}, {-1, false}, {1, true}, {-2, true}, {INT_MAX, true}, {INT_MIN, true}};
    for (auto [value, nonEmpty] : cases) EXPECT_EQ(IsNonEmptyValue(value), nonEmpty) << value;
}

}  // namespace
