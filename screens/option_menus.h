#pragma once
#include <cstdint>

#include "data/options_data.h"
#include "screens/command_ids.h"

// The options that the menus set by level or by choice, with the command of each item: the one table that
// applying the options at start-up and the menu commands both read.

// A float option with three menu levels (low, medium, high). Stored values are compared with these
// single-precision constants exactly: a double 0.2 would never equal the stored 0.2f.
struct MenuLevel {
    int command;
    float value;
    const char* handler;  // the name the item's handler goes by: one table serves the three items
};
struct LevelMenu {
    float OptionsData::*option;
    MenuLevel levels[3];
};

inline constexpr LevelMenu kSpeechVolumeMenu = {
    &OptionsData::fSpeechVolume,
    {{cmd::kSpeechVolumeLow, 0.5f, "CTavelionApp::OnSpeechVolumeLow"},
     {cmd::kSpeechVolumeMedium, 0.75f, "CTavelionApp::OnSpeechVolumeMedium"},
     {cmd::kSpeechVolumeHigh, 1.0f, "CTavelionApp::OnSpeechVolumeHigh"}}};
inline constexpr LevelMenu kInterfaceVolumeMenu = {
    &OptionsData::fInterfaceVolume,
    {{cmd::kInterfaceVolumeLow, 0.2f, "CTavelionApp::OnInterfaceVolumeLow"},
     {cmd::kInterfaceVolumeMedium, 0.5f, "CTavelionApp::OnInterfaceVolumeMedium"},
     {cmd::kInterfaceVolumeHigh, 1.0f, "CTavelionApp::OnInterfaceVolumeHigh"}}};
inline constexpr LevelMenu kTestSpeedMenu = {
    &OptionsData::fTestSpeed,
    {{cmd::kTestSpeedSlow, 0.0f, "CTavelionApp::OnTestSpeedSlow"},
     {cmd::kTestSpeedMedium, 0.5f, "CTavelionApp::OnTestSpeedMedium"},
     {cmd::kTestSpeedFast, 1.0f, "CTavelionApp::OnTestSpeedFast"}}};

// The backgrounds: one flag of the record per item, exactly one of them set.
struct BackgroundItem {
    int command;
    uint8_t OptionsData::*flag;
    const char* handler;  // the name the item's handler goes by
};
inline constexpr BackgroundItem kBackgroundMenu[4] = {
    {cmd::kBackgroundSky, &OptionsData::bBackgroundSky, "CTavelionApp::OnBackgroundSky"},
    {cmd::kBackgroundBlue, &OptionsData::bBackgroundBlue, "CTavelionApp::OnBackgroundBlue"},
    {cmd::kBackgroundWhite, &OptionsData::bBackgroundWhite, "CTavelionApp::OnBackgroundWhite"},
    {cmd::kBackgroundBlack, &OptionsData::bBackgroundBlack, "CTavelionApp::OnBackgroundBlack"},
};

// Ticks the level the option stands at; a value off the menu becomes the medium level.
void SnapToLevel(const LevelMenu& menu);
// A level item was chosen: the option takes its value and that item alone is ticked. False when the
// command is none of the menu's.
bool ChooseLevel(const LevelMenu& menu, int command);
// Ticks each background item from its flag.
void CheckBackgrounds();
// A background item was chosen: its flag is set, the other three cleared, and the ticks follow.
void ChooseBackground(int command);
