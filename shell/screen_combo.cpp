#include "shell/screen_combo.h"

#include "screens/frame_driver.h"
#include "screens/run_state.h"

const ScreenComboEntry kScreenComboEntries[kScreenComboEntryCount] = {
    {"Edit List", kEditMindmapScreen, kHelpListEditor, kNoVariant},
    {"Listen", kListenScreen, kHelpListen, kNoVariant},
    {"Recognize List", kRecognizeListScreen, kHelpRecognizeList, kVariantRecognizeList},
    {"Learn List. Part 1", kRecognizeListScreen, kHelpLearnListPart1, kVariantLearnListPart1},
    {"Learn List. Part 2", kRecognizeListScreen, kHelpLearnListPart2, kVariantLearnListPart2},
    {"Read List", kRecognizeListScreen, kHelpReadList, kVariantReadList},
    {"Sentence Building", kSentenceBuildingScreen, kHelpSentenceBuilding, kVariantReadList},
    {"Spell words", kSpellWordsScreen, kHelpSpellWords, kVariantReadList},
    {"Pronunciation", kPronunciationScreen, kHelpPronunciation, kVariantReadList},
};

void ApplyScreenComboEntry(int entry) {
    if (entry < 0 || entry >= kScreenComboEntryCount) return;
    const ScreenComboEntry& row = kScreenComboEntries[entry];
    g_RunState.nRequestedScreen = row.screen;
    g_RunState.nHelpTopic = row.helpTopic;
    g_RunState.nRequestedVariant = row.variant;
    CScreen* screen = ScreenForId(row.screen);
    if (!screen) return;
    switch (row.variant) {
        case kVariantReadList: screen->SelectVariant1(); break;
        case kVariantLearnListPart1: screen->SelectVariant2(); break;
        case kVariantRecognizeList: screen->SelectVariant3(); break;
        case kVariantLearnListPart2: screen->SelectVariant4(); break;
        default: break;
    }
}
