#pragma once
#include <cstddef>
#include <cstdint>

#include "data/record_types.h"

// The learner's settings, saved whole as options.txt (92 bytes).
struct OptionsData {
    uint8_t bVoice;            // alternation off: 1 speaks recording 0, anything else recording 1
    uint8_t bAlternateVoices;  // non-zero: the two recordings alternate
    uint8_t bReserved2;
    uint8_t bBackgroundSky;
    uint8_t bBackgroundBlue;
    uint8_t bBackgroundWhite;
    uint8_t bBackgroundBlack;
    uint8_t bReserved7;
    uint8_t bShowScores;
    uint8_t bCheckAccents;
    uint8_t reserved10[2];
    float fSpeechVolume;
    float fSpeechVolume0;
    float fInterfaceVolume;
    float fTestSpeed;
    float fReserved28;
    float fReservedFloats[4];
    uint8_t bIntroOn;
    uint8_t reserved49[3];
    int32_t nIntroPage;
    int32_t nCurrentList;  // index of the current list in the list directory
    uint8_t bStartDialog;
    uint8_t bHints;
    uint8_t reserved62[2];
    float fTextSize;
    ArgbColour colours[4];
    int32_t nLanguageId;
    char szTag[4];  // "RKW" and a zero byte
};
static_assert(sizeof(OptionsData) == 92);
static_assert(offsetof(OptionsData, bShowScores) == 8);
static_assert(offsetof(OptionsData, bCheckAccents) == 9);
static_assert(offsetof(OptionsData, fSpeechVolume) == 12);
static_assert(offsetof(OptionsData, fSpeechVolume0) == 16);
static_assert(offsetof(OptionsData, fInterfaceVolume) == 20);
static_assert(offsetof(OptionsData, fTestSpeed) == 24);
static_assert(offsetof(OptionsData, fReservedFloats) == 32);
static_assert(offsetof(OptionsData, bIntroOn) == 48);
static_assert(offsetof(OptionsData, nIntroPage) == 52);
static_assert(offsetof(OptionsData, nCurrentList) == 56);
static_assert(offsetof(OptionsData, bStartDialog) == 60);
static_assert(offsetof(OptionsData, bHints) == 61);
static_assert(offsetof(OptionsData, fTextSize) == 64);
static_assert(offsetof(OptionsData, colours) == 68);
static_assert(offsetof(OptionsData, nLanguageId) == 84);
static_assert(offsetof(OptionsData, szTag) == 88);

// The one options record of the program.
extern OptionsData g_OptionsData;

// Set with the option defaults beside the record, and read where they are used: the key auto-repeat
// interval of the input manager, and the sprite colour of the scrolling list's scroll-bar thumb.
// Both stay zero until the defaults are made.
extern int g_nAutoRepeatDelayMs;
extern ArgbColour g_nScrollThumbColour;
