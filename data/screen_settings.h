#pragma once
#include <cstdint>

#include "data/record_types.h"

// Per-screen colours, sound slots and text scales that the screens, the in-scene controls and the score
// keeper read from their own screen's row. Rows are indexed by screen id; the tables are reset with the
// option defaults and never change afterwards.

constexpr int kScreenSettingRows = 15;
constexpr int kScreenColourColumns = 20;
constexpr int kScreenSoundColumns = 9;
constexpr int kScreenTextScaleColumns = 54;

// Columns of the colour table.
enum ScreenColourColumn {
    kEditBoxColourFirst = 0,  // 0..3: caption, text and caret of the edit box
    kListSelectedColour = 4,
    kListColour = 5,
    kListHoverColour = 6,
    kIdleCaptionColour = 7,
    kActiveTextColour = 8,  // active captions, hint lines, the screens' text
    kSecondTextColour = 9,
    kButtonDisabledColour = 10,  // button colour 3
    kButtonHighlightColour = 11,  // button colour 2
    kButtonNormalColour = 12,  // button colour 1
};

// Columns of the sound-slot table.
enum ScreenSoundColumn {
    kButtonClickSound = 1,
    kListClickSound = 5,
    kRightAnswerSound = 7,
    kWrongAnswerSound = 8,
};

// Columns of the text-scale table: label i at kLabelScaleFirst + i, button i at kButtonScaleFirst + i.
constexpr int kLabelScaleFirst = 5;
constexpr int kButtonScaleFirst = 9;

struct ScreenSettings {
    ArgbColour colours[kScreenSettingRows][kScreenColourColumns];
    int32_t soundSlots[kScreenSettingRows][kScreenSoundColumns];
    float textScales[kScreenSettingRows][kScreenTextScaleColumns];
    int32_t nListKeyRepeatMs;   // key-repeat delay of the scrolling list
    float fCaptionSpacing;      // gap below the edit box's caption
    int32_t nCursorBlinkMs;     // blink interval of the edit box and the text entry box
    int32_t nSpareValue;
};

// Writes the defaults of the three tables and the control values.
void SetDefaultScreenSettings(ScreenSettings& settings);

// The one set of tables of the program.
extern ScreenSettings g_ScreenSettings;
