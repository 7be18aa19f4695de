/*
 * Checks the options record through its defaults, its load and its save. Start-up writes the
 * defaults into the global g_OptionsData, lets options.txt replace them, and writes the defaults
 * again if the file is refused. A file is accepted only with the exact record size and the ended
 * tag RKW, and an accepted one still has five session fields forced. Whole records are compared as
 * bytes, so fields without a check of their own are covered too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "data/language_manager.h"
#include "data/options_data.h"
#include "data/screen_settings.h"
#include "data/tests/learning_data_fixture.h"

using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

std::vector<uint8_t> Bytes(const OptionsData& options) {
    const auto* p = reinterpret_cast<const uint8_t*>(&options);
    return std::vector<uint8_t>(p, p + sizeof(options));
}

class OptionsTest : public LearningDataTest {
protected:
    // The start-up sequence: defaults, the file over them, the defaults again when the file was refused.
    bool StartUp() {
        g_Globals.SetDefaultOptions();
        const bool loaded = g_Globals.LoadOptions();
        if (!loaded) g_Globals.SetDefaultOptions();
        return loaded;
    }

    // Leaves the defaults in g_OptionsData as well, and returns a copy of them.
    static OptionsData Defaults() {
        g_Globals.SetDefaultOptions();
        return g_OptionsData;
    }

    // A valid record with noise in every field, the forced fields already as a load leaves them.
    static OptionsData NoisyRecord(unsigned seed) {
        OptionsData record;
        FillWithNoise(record, seed);
        record.nIntroPage = 0;
        record.bReserved7 = 1;
        record.bShowScores = 1;
        record.bIntroOn = 0;
        record.bHints = 0;
        // Copies four bytes, the three letters and the ending zero, since a load refuses a tag
        // that is not ended.
        std::memcpy(record.szTag, "RKW", 4);
        return record;
    }

};

}  // namespace

TEST_F(OptionsTest, DefaultsFillEveryField) {
    g_LanguageManager.SetLanguage(kEditionLanguage);
    // Puts wrong values in place first, so the checks further down pass only if SetDefaultOptions
    // writes these globals too.
    std::memset(&g_ScreenSettings, 0xFF, sizeof(g_ScreenSettings));
    g_nAutoRepeatDelayMs = -1;
    g_nScrollThumbColour = 0;
    ASSERT_TRUE(g_Globals.SetDefaultOptions());

    const OptionsData& o = g_OptionsData;
    const uint8_t bytes[] = {o.bVoice, o.bAlternateVoices, o.bReserved2, o.bBackgroundSky, o.bBackgroundBlue,
                             o.bBackgroundWhite, o.bBackgroundBlack, o.bReserved7, o.bShowScores,
                             o.bCheckAccents, o.bIntroOn, o.bStartDialog, o.bHints};
    // In the order of the list above: of the four backgrounds only the sky is on.
    const uint8_t expectedBytes[] = {1, 1, 1, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0};
    EXPECT_EQ(std::vector<uint8_t>(std::begin(bytes), std::end(bytes)),
              std::vector<uint8_t>(std::begin(expectedBytes), std::end(expectedBytes)));
    EXPECT_EQ(o.fSpeechVolume, 1.0f);
    EXPECT_EQ(o.fSpeechVolume0, 0.5f);
    EXPECT_EQ(o.fInterfaceVolume, 0.5f);
    EXPECT_EQ(o.fTestSpeed, 0.5f);
    for (float f : o.fReservedFloats) EXPECT_EQ(f, 0.5f);
    EXPECT_EQ(o.nIntroPage, 0);
    EXPECT_EQ(o.nCurrentList, 0);
    EXPECT_EQ(o.fTextSize, 0.4f);
    EXPECT_EQ(o.colours[0], 0xFFFFFFFFu);
    EXPECT_EQ(o.colours[1], 0xFF00FF00u);
    EXPECT_EQ(o.colours[2], 0xFFFF0000u);
    EXPECT_EQ(o.colours[3], 0xFF0000FFu);
    EXPECT_EQ(o.nLanguageId, kEditionLanguage);
    EXPECT_EQ(std::memcmp(o.szTag, "RKW", 4), 0);

    // The screen settings, the auto-repeat interval and the thumb colour are reset with them.
    EXPECT_EQ(g_ScreenSettings.nCursorBlinkMs, 500);
    EXPECT_EQ(g_nAutoRepeatDelayMs, 100);
    EXPECT_EQ(g_nScrollThumbColour, 0xA0000000u);

    // The language id is the edition's at the time the defaults are made.
    g_LanguageManager.SetLanguage(7);
    g_Globals.SetDefaultOptions();
    EXPECT_EQ(g_OptionsData.nLanguageId, 7);
    // The manager is global, so the language is put back for the tests that follow.
    g_LanguageManager.SetLanguage(kEditionLanguage);
}

TEST_F(OptionsTest, AValidFileRoundTripsByteForByte) {
    const OptionsData stored = NoisyRecord(11);
    WriteBytes("options.txt", &stored, sizeof(stored));
    ASSERT_TRUE(StartUp());
    EXPECT_EQ(Bytes(g_OptionsData), Bytes(stored));

    // Saving replaces a longer old file whole, so the next start accepts it.
    WriteBytes("options.txt", std::vector<uint8_t>(200, 0x55));
    ASSERT_TRUE(g_Globals.SaveOptions());
    EXPECT_EQ(ReadBytes("options.txt"), Bytes(stored));
    // Zeroed so that the match below must come from the file.
    std::memset(&g_OptionsData, 0, sizeof(g_OptionsData));
    ASSERT_TRUE(g_Globals.LoadOptions());
    EXPECT_EQ(Bytes(g_OptionsData), Bytes(stored));
}

TEST_F(OptionsTest, ALoadForcesTheSessionFields) {
    OptionsData stored = NoisyRecord(12);
    // Each forced field is stored with a value other than the one a load gives it, so an unforced
    // field would show.
    stored.bHints = 1;
    stored.nIntroPage = 5;
    stored.bShowScores = 0;
    stored.bIntroOn = 1;
    stored.bReserved7 = 0;
    WriteBytes("options.txt", &stored, sizeof(stored));
    ASSERT_TRUE(StartUp());
    EXPECT_EQ(g_OptionsData.bHints, 0);
    EXPECT_EQ(g_OptionsData.nIntroPage, 0);
    EXPECT_EQ(g_OptionsData.bShowScores, 1);
    EXPECT_EQ(g_OptionsData.bIntroOn, 0);
    EXPECT_EQ(g_OptionsData.bReserved7, 1);
    EXPECT_EQ(g_OptionsData.fTestSpeed, stored.fTestSpeed);  // the rest as stored
    EXPECT_EQ(g_OptionsData.nCurrentList, stored.nCurrentList);
}

TEST_F(OptionsTest, AnInvalidFileGivesTheDefaultsAndLeavesNoTrace) {
    const OptionsData valid = NoisyRecord(13);
    std::vector<uint8_t> longer = Bytes(valid);
    longer.push_back(0);
    std::vector<uint8_t> shorter = Bytes(valid);
    shorter.pop_back();
    // The length is right here, so the tag is what rejects this file.
    std::vector<uint8_t> garbage(sizeof(OptionsData));
    std::mt19937 noise(5);
    for (uint8_t& b : garbage) b = static_cast<uint8_t>(noise());
    std::vector<uint8_t> tagNotEnded = Bytes(valid);
    // The record is 92 bytes with the tag in bytes 88 to 91, so index 91 is its ending zero and
    // index 90 the W.
    tagNotEnded[91] = 'X';
    std::vector<uint8_t> otherTag = Bytes(valid);
    otherTag[90] = 'X';

    struct Case {
        const char* what;
        bool exists;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"missing", false, {}},     {"empty", true, {}},          {"91 bytes", true, shorter},
        {"93 bytes", true, longer}, {"garbage", true, garbage},   {"RKW and a letter", true, tagNotEnded},
        {"RKX", true, otherTag},
    };
    const std::vector<uint8_t> defaults = Bytes(Defaults());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove("options.txt");
        if (c.exists) WriteBytes("options.txt", c.bytes);
        // Calls the load by itself first, to show that a refused file leaves the record untouched;
        // StartUp could hide a partial write by setting the defaults again.
        g_Globals.SetDefaultOptions();
        EXPECT_FALSE(g_Globals.LoadOptions());
        EXPECT_EQ(Bytes(g_OptionsData), defaults);  // nothing of the file, even where defaults write nothing
        EXPECT_FALSE(StartUp());
        EXPECT_EQ(Bytes(g_OptionsData), defaults);
    }
}
