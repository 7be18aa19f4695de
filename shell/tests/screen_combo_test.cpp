/*
 * Applies entries of the screen combo by number and checks what they leave in g_RunState: a
 * requested screen, a help topic and a variant, while the current screen stays the main menu's.
 * Both tests call CreateScreens before they apply an entry. The parameterised cases also read the
 * fixture's call log to see whether a variant operation ran at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "screens/run_state.h"
#include "screens/tests/screen_fixture.h"
#include "shell/screen_combo.h"

namespace {

struct ComboCase {
    int entry;
    const char* text;
    ScreenId screen;
    HelpTopic help;
    GameVariant variant;
    const char* variantCall;  // the variant operation called at once, or null
};

class ScreenComboTest : public ScreenTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ScreenComboTest, AnEntryRequestsItsScreenHelpTopicAndVariant) {
    const ComboCase& c = GetParam();
    CreateScreens();
    ApplyScreenComboEntry(c.entry);
    EXPECT_STREQ(kScreenComboEntries[c.entry].text, c.text);
    EXPECT_EQ(g_RunState.nRequestedScreen, c.screen);
    EXPECT_EQ(g_RunState.nHelpTopic, c.help);
    EXPECT_EQ(g_RunState.nRequestedVariant, c.variant);
    // The switch itself waits for the next frame.
    EXPECT_EQ(g_RunState.nCurrentScreen, kMainMenuScreenId);
    // The logged number is the requested screen: entry 6 asks for screen 9 and logs
    // "SelectVariant1 9". Comparing the whole log also catches a second, unwanted call.
    if (c.variantCall) {
        EXPECT_EQ(m_log, CallLog{c.variantCall});
    } else {
        EXPECT_TRUE(m_log.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ScreenComboTest,
    ::testing::Values(ComboCase{0, "Edit List", 3, 3, 0, nullptr}, ComboCase{1, "Listen", 5, 5, 0, nullptr},
                      ComboCase{2, "Recognize List", 6, 6, 3, "SelectVariant3 6"},
                      ComboCase{3, "Learn List. Part 1", 6, 8, 2, "SelectVariant2 6"},
                      ComboCase{4, "Learn List. Part 2", 6, 12, 4, "SelectVariant4 6"},
                      ComboCase{5, "Read List", 6, 11, 1, "SelectVariant1 6"},
                      ComboCase{6, "Sentence Building", 9, 14, 1, "SelectVariant1 9"},
                      ComboCase{7, "Spell words", 8, 15, 1, "SelectVariant1 8"},
                      ComboCase{8, "Pronunciation", 10, 16, 1, "SelectVariant1 10"}),
    [](const ::testing::TestParamInfo<ComboCase>& param) { return "Entry" + std::to_string(param.param.entry); });

TEST_F(ScreenTest, AnEntryOutsideTheComboDoesNothing) {
    CreateScreens();
    // -1 and the count are the nearest numbers on either side of the range 0 to
    // kScreenComboEntryCount - 1, so a bound that is off by one would show.
    for (int entry : {-1, kScreenComboEntryCount}) ApplyScreenComboEntry(entry);
    EXPECT_EQ(g_RunState.nRequestedScreen, kMainMenuScreenId);
}

}  // namespace
