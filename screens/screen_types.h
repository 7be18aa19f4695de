#pragma once
#include <cstdint>

// Numbers shared by the screens, the frame driver and the shell. Each indexes tables elsewhere (the screen
// settings rows, the help contexts), so they stay plain 32-bit integers.

using ScreenId = int32_t;
constexpr ScreenId kMainMenuScreenId = 1;
constexpr ScreenId kEditMindmapScreenId = 3;
constexpr ScreenId kListenScreenId = 5;
constexpr ScreenId kRecognizeListScreenId = 6;
constexpr ScreenId kFallingWordsScreenId = 7;  // constructed, never requested
constexpr ScreenId kSpellWordsScreenId = 8;
constexpr ScreenId kSentenceBuildingScreenId = 9;
constexpr ScreenId kPronunciationScreenId = 10;

using GameVariant = int32_t;
constexpr GameVariant kNoVariant = 0;
constexpr GameVariant kVariantReadList = 1;  // also the only variant of Spell words, Sentences, Pronunciation
constexpr GameVariant kVariantLearnListPart1 = 2;
constexpr GameVariant kVariantRecognizeList = 3;
constexpr GameVariant kVariantLearnListPart2 = 4;

using GameState = int32_t;
constexpr GameState kGameStart = 0;
constexpr GameState kGameStopped = 1;
constexpr GameState kGameAskAgain = 4;
constexpr GameState kGameWaitingForAnswer = 14;
constexpr GameState kGamePronunciationInput = 15;
constexpr GameState kGameRightAnswerShown = 16;
constexpr GameState kGameWrongAnswerShown = 17;

using HelpTopic = int32_t;
constexpr HelpTopic kHelpMainMenu = 1;
constexpr HelpTopic kHelpListEditor = 3;
constexpr HelpTopic kHelpListen = 5;
constexpr HelpTopic kHelpRecognizeList = 6;
constexpr HelpTopic kHelpLearnListPart1 = 8;
constexpr HelpTopic kHelpReadList = 11;
constexpr HelpTopic kHelpLearnListPart2 = 12;
constexpr HelpTopic kHelpSentenceBuilding = 14;
constexpr HelpTopic kHelpSpellWords = 15;
constexpr HelpTopic kHelpPronunciation = 16;
constexpr HelpTopic kHelpGettingStarted = 19;
constexpr HelpTopic kHelpListSelection = 20;
constexpr HelpTopic kHelpRecognizeListButton = 21;
constexpr HelpTopic kHelpReadListButton = 22;
constexpr HelpTopic kHelpContents = 999;

// COLORREF values of the frame's text fields: 0x00BBGGRR.
using FieldColour = uint32_t;
constexpr FieldColour kFieldBlack = 0x000000;
constexpr FieldColour kFieldGreen = 0x00FF00;
constexpr FieldColour kFieldRed = 0x0000FF;
