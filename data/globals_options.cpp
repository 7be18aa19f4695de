// The options record: defaults and the file options.txt. Applying it to the menus and the run-time state
// touches the screens and is defined with them (screens/apply_options.cpp).
#include <cstring>
#include <string>

#include "data/globals.h"
#include "data/language_manager.h"
#include "data/learner_files.h"
#include "data/options_data.h"
#include "data/screen_settings.h"
#include "platform/sys/record_file.h"

namespace {

constexpr char kOptionsTag[4] = {'R', 'K', 'W', 0};
constexpr int kAutoRepeatMs = 100;
constexpr ArgbColour kScrollThumbColour = 0xA0000000;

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
    g_nAutoRepeatDelayMs = kAutoRepeatMs;
    g_nScrollThumbColour = kScrollThumbColour;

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

namespace {

std::string CheckOptions(const void* record) {
    return std::memcmp(static_cast<const OptionsData*>(record)->szTag, kOptionsTag, sizeof(kOptionsTag)) == 0
               ? std::string()
               : std::string("it does not carry the options' tag");
}

}  // namespace

bool CGlobals::LoadOptions() {
    // The record takes the file only when it is valid: a rejected file leaves nothing behind in fields the
    // defaults do not write, and a damaged one is moved aside before the defaults replace it.
    OptionsData loaded;
    const bool valid = g_LearnerFiles.ReadWholeRecord(m_szOptionsName, &loaded, sizeof(loaded), CheckOptions) ==
                       RecordState::Whole;
    if (valid) g_OptionsData = loaded;
    ForceLoadedFields(g_OptionsData);
    return valid;
}

bool CGlobals::SaveOptions() {
    return g_LearnerFiles.Save(m_szOptionsName, &g_OptionsData, sizeof(g_OptionsData));
}
