// The options record: defaults, the file options.txt, and its application to menus and run-time state.
#include <cstring>

#include "data/globals.h"
#include "data/language_manager.h"
#include "data/learner_files.h"
#include "data/options_data.h"
#include "data/options_hooks.h"
#include "data/random.h"
#include "data/screen_settings.h"
#include "platform/sys/ms_clock.h"
#include "platform/sys/record_file.h"

namespace {

constexpr char kOptionsTag[4] = {'R', 'K', 'W', 0};
constexpr int kAutoRepeatMs = 100;
constexpr ArgbColour kScrollThumbColour = 0xA0000000;

// The menu levels. Stored values are compared with these single-precision constants exactly: a double 0.2
// would never equal the stored 0.2f, and Low would fall back to Medium at every start.
struct Levels {
    float low, medium, high;
    OptionsMenuItem lowItem, mediumItem, highItem;
};
constexpr Levels kSpeechVolumeLevels = {0.5f, 0.75f, 1.0f, OptionsMenuItem::SpeechVolumeLow,
                                        OptionsMenuItem::SpeechVolumeMedium, OptionsMenuItem::SpeechVolumeHigh};
constexpr Levels kInterfaceVolumeLevels = {0.2f, 0.5f, 1.0f, OptionsMenuItem::InterfaceVolumeLow,
                                           OptionsMenuItem::InterfaceVolumeMedium,
                                           OptionsMenuItem::InterfaceVolumeHigh};
constexpr Levels kTestSpeedLevels = {0.0f, 0.5f, 1.0f, OptionsMenuItem::TestSpeedSlow,
                                     OptionsMenuItem::TestSpeedMedium, OptionsMenuItem::TestSpeedFast};

void CheckItem(OptionsMenuItem item, bool checked) {
    if (g_OptionsHooks.checkMenuItem) g_OptionsHooks.checkMenuItem(item, checked);
}

bool BarIsOn(BarToggle bar) {
    return g_OptionsHooks.barToggle ? g_OptionsHooks.barToggle(bar) : true;
}

// Ticks the level a value stands at; a value off the menu becomes the medium level.
void SnapToLevel(float& value, const Levels& levels) {
    CheckItem(levels.lowItem, false);
    CheckItem(levels.mediumItem, false);
    CheckItem(levels.highItem, false);
    if (value == levels.low) {
        CheckItem(levels.lowItem, true);
    } else if (value == levels.high) {
        CheckItem(levels.highItem, true);
    } else {
        value = levels.medium;
        CheckItem(levels.mediumItem, true);
    }
}

void ForceLoadedFields(OptionsData& options) {
    options.nIntroPage = 0;
    options.bReserved7 = 1;
    options.bShowScores = 1;
    options.bIntroOn = 0;
    options.bHints = 0;
}

}  // namespace

bool CGlobals::ResetScreenSettings() {
    SetDefaultScreenSettings(g_ScreenSettings);
    return true;
}

bool CGlobals::SetDefaultOptions() {
    ResetScreenSettings();
    if (g_OptionsHooks.setAutoRepeatInterval) g_OptionsHooks.setAutoRepeatInterval(kAutoRepeatMs);
    if (g_OptionsHooks.setScrollThumbColour) g_OptionsHooks.setScrollThumbColour(kScrollThumbColour);

    OptionsData& o = g_OptionsData;
    o.bVoice = 1;
    o.bAlternateVoices = 1;
    o.bReserved2 = 1;
    o.bBackgroundSky = 1;
    o.bBackgroundBlue = 0;
    o.bBackgroundWhite = 0;
    o.bBackgroundBlack = 0;
    o.bReserved7 = 1;
    o.bShowScores = 1;
    o.bCheckAccents = 0;
    o.fSpeechVolume = 1.0f;
    o.fSpeechVolume0 = 0.5f;
    o.fInterfaceVolume = 0.5f;
    o.fTestSpeed = 0.5f;
    for (float& f : o.fReservedFloats) f = 0.5f;
    o.bIntroOn = 0;
    o.nIntroPage = 0;
    o.nCurrentList = 0;
    o.bStartDialog = 1;
    o.bHints = 0;
    o.fTextSize = 0.4f;
    o.colours[0] = 0xFFFFFFFF;
    o.colours[1] = 0xFF00FF00;
    o.colours[2] = 0xFFFF0000;
    o.colours[3] = 0xFF0000FF;
    o.nLanguageId = g_LanguageManager.GetLanguage();
    std::memcpy(o.szTag, kOptionsTag, sizeof(kOptionsTag));
    return true;
}

bool CGlobals::LoadOptions() {
    // One byte more than the record, so that a longer file shows itself. The record takes the file only
    // when it is valid: a rejected file leaves nothing behind in fields the defaults do not write.
    unsigned char buffer[sizeof(OptionsData) + 1];
    const sys::ReadResult read = g_LearnerFiles.Read(m_szOptionsName, buffer, sizeof(buffer));
    bool valid = read.outcome == sys::ReadOutcome::Read && read.count == static_cast<long>(sizeof(OptionsData));
    if (valid) {
        OptionsData loaded;
        std::memcpy(&loaded, buffer, sizeof(loaded));
        valid = std::memcmp(loaded.szTag, kOptionsTag, sizeof(kOptionsTag)) == 0;
        if (valid) g_OptionsData = loaded;
    }
    ForceLoadedFields(g_OptionsData);
    return valid;
}

bool CGlobals::SaveOptions() {
    return g_LearnerFiles.Save(m_szOptionsName, &g_OptionsData, sizeof(g_OptionsData));
}

void CGlobals::ApplyOptions() {
    if (g_OptionsHooks.initRunState) g_OptionsHooks.initRunState();
    SeedRandom(sys::MsClock());

    OptionsData& o = g_OptionsData;
    CheckItem(OptionsMenuItem::Hints, o.bHints != 0);
    CheckItem(OptionsMenuItem::BackgroundSky, o.bBackgroundSky != 0);
    CheckItem(OptionsMenuItem::BackgroundBlue, o.bBackgroundBlue != 0);
    CheckItem(OptionsMenuItem::BackgroundWhite, o.bBackgroundWhite != 0);
    CheckItem(OptionsMenuItem::BackgroundBlack, o.bBackgroundBlack != 0);
    CheckItem(OptionsMenuItem::AddWords, false);
    CheckItem(OptionsMenuItem::AddPictures, false);

    SnapToLevel(o.fSpeechVolume, kSpeechVolumeLevels);
    SnapToLevel(o.fInterfaceVolume, kInterfaceVolumeLevels);
    SnapToLevel(o.fTestSpeed, kTestSpeedLevels);
    ApplyTestSpeed();

    CheckItem(OptionsMenuItem::StatusBar, BarIsOn(BarToggle::StatusBar));
    CheckItem(OptionsMenuItem::ListEditorToolbar, BarIsOn(BarToggle::ListEditorToolbar));
    CheckItem(OptionsMenuItem::ScoreBar, BarIsOn(BarToggle::ScoreBar));
    CheckItem(OptionsMenuItem::CheckAccents, o.bCheckAccents != 0);

    if (g_OptionsHooks.enableMenuItem) g_OptionsHooks.enableMenuItem(OptionsMenuItem::ListClose, false);
    if (g_OptionsHooks.enableMenuPopup) g_OptionsHooks.enableMenuPopup(kEditMenuPopup, false);
}

void CGlobals::ApplyTestSpeed() {
    const float delay = (1.0f - g_OptionsData.fTestSpeed) * 2.5f + 1.0f;
    if (g_OptionsHooks.setAnswerDelays) g_OptionsHooks.setAnswerDelays(delay, delay);
    if (g_OptionsHooks.setSpeechPause) g_OptionsHooks.setSpeechPause(g_OptionsData.fTestSpeed);
}
