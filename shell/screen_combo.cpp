/*
 * Turns a combo box position into a screen request through one table, whose row index is the entry
 * number. The request is recorded first, then the chosen screen object, if there is one, is told
 * its variant.
 */
#include "shell/screen_combo.h"

#include "screens/frame_driver.h"
#include "screens/run_state.h"

// Several rows share a screen and differ only in variant and help topic: entry 3 asks for the
// recognize-list screen and leads to SelectVariant2, entry 5 for the same screen with
// SelectVariant1.
const ScreenComboEntry kScreenComboEntries[kScreenComboEntryCount] = {
    {"Edit List", kEditMindmapScreenId, kHelpListEditor, kNoVariant},
    {"Listen", kListenScreenId, kHelpListen, kNoVariant},
    {"Recognize List", kRecognizeListScreenId, kHelpRecognizeList, kVariantRecognizeList},
    {"Learn List. Part 1", kRecognizeListScreenId, kHelpLearnListPart1, kVariantLearnListPart1},
    {"Learn List. Part 2", kRecognizeListScreenId, kHelpLearnListPart2, kVariantLearnListPart2},
    {"Read List", kRecognizeListScreenId, kHelpReadList, kVariantReadList},
    {"Sentence Building", kSentenceBuildingScreenId, kHelpSentenceBuilding, kVariantReadList},
    {"Spell words", kSpellWordsScreenId, kHelpSpellWords, kVariantReadList},
    {"Pronunciation", kPronunciationScreenId, kHelpPronunciation, kVariantReadList},
};

void ApplyScreenComboEntry(int entry) {
    if (entry < 0 || entry >= kScreenComboEntryCount) return;
    const ScreenComboEntry& row = kScreenComboEntries[entry];
    g_RunState.nRequestedScreen = row.screen;
    g_RunState.nHelpTopic = row.helpTopic;
    g_RunState.nRequestedVariant = row.variant;
    CScreen* screen = ScreenForId(row.screen);
    // The request stays recorded even when no screen object exists for the id.
    if (!screen) return;
    switch (row.variant) {
        case kVariantReadList: screen->SelectVariant1(); break;
        case kVariantLearnListPart1: screen->SelectVariant2(); break;
        case kVariantRecognizeList: screen->SelectVariant3(); break;
        case kVariantLearnListPart2: screen->SelectVariant4(); break;
        // Entries 0 and 1 carry kNoVariant and end here, leaving the screen's variant as it was.
        default: break;
    }
}
