#pragma once
#include "screens/screen_types.h"

// The select-screen bar's combo box: its nine entries and what choosing each requests.
struct ScreenComboEntry {
    const char* text;
    ScreenId screen;
    HelpTopic helpTopic;
    GameVariant variant;
};

constexpr int kScreenComboEntryCount = 9;
extern const ScreenComboEntry kScreenComboEntries[kScreenComboEntryCount];

// Writes the entry's screen, help topic and variant into the run-time record and calls the chosen screen's
// variant operation at once; the frame driver switches in its next frame. Out-of-range entries do nothing.
void ApplyScreenComboEntry(int entry);
