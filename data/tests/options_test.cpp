#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "data/language_manager.h"
#include "data/options_hooks.h"
#include "data/random.h"
#include "data/screen_settings.h"
#include "data/tests/learning_data_fixture.h"
#include "platform/sys/ms_clock.h"

using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

std::vector<uint8_t> Bytes(const OptionsData& options) {
    const auto* p = reinterpret_cast<const uint8_t*>(&options);
    return std::vector<uint8_t>(p, p + sizeof(options));
}

// The options with every hook recording what it was given.
class OptionsTest : public LearningDataTest {
protected:
    void SetUp() override {
        LearningDataTest::SetUp();
        g_OptionsHooks = {};
        g_OptionsHooks.initRunState = [this] { m_calls.push_back("initRunState"); };
        g_OptionsHooks.checkMenuItem = [this](OptionsMenuItem item, bool on) { m_checked[item] = on; };
        g_OptionsHooks.enableMenuItem = [this](OptionsMenuItem item, bool on) { m_enabled[item] = on; };
        g_OptionsHooks.enableMenuPopup = [this](int popup, bool on) { m_popups[popup] = on; };
        g_OptionsHooks.setAnswerDelays = [this](float right, float wrong) {
            m_calls.push_back("setAnswerDelays");
            m_delays = {right, wrong};
        };
        g_OptionsHooks.setSpeechPause = [this](float pause) { m_pause = pause; };
        g_OptionsHooks.setAutoRepeatInterval = [this](int ms) { m_autoRepeat = ms; };
        g_OptionsHooks.setScrollThumbColour = [this](ArgbColour colour) { m_thumb = colour; };
    }
    void TearDown() override { g_OptionsHooks = {}; }

    // The start-up sequence: defaults, the file over them, the defaults again when the file was refused.
    bool StartUp() {
        g_Globals.SetDefaultOptions();
        const bool loaded = g_Globals.LoadOptions();
        if (!loaded) g_Globals.SetDefaultOptions();
        return loaded;
    }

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
        std::memcpy(record.szTag, "RKW", 4);
        return record;
    }

    std::vector<const char*> m_calls;
    std::map<OptionsMenuItem, bool> m_checked;
    std::map<OptionsMenuItem, bool> m_enabled;
    std::map<int, bool> m_popups;
    std::pair<float, float> m_delays{-1, -1};
    float m_pause = -1;
    int m_autoRepeat = -1;
    ArgbColour m_thumb = 0;
};

}  // namespace

TEST_F(OptionsTest, DefaultsFillEveryField) {
    g_LanguageManager.SetLanguage(kEditionLanguage);
    std::memset(&g_ScreenSettings, 0xFF, sizeof(g_ScreenSettings));
    ASSERT_TRUE(g_Globals.SetDefaultOptions());

    const OptionsData& o = g_OptionsData;
    const uint8_t bytes[] = {o.bVoice, o.bAlternateVoices, o.bReserved2, o.bBackgroundSky, o.bBackgroundBlue,
                             o.bBackgroundWhite, o.bBackgroundBlack, o.bReserved7, o.bShowScores,
                             o.bCheckAccents, o.bIntroOn, o.bStartDialog, o.bHints};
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
    EXPECT_EQ(m_autoRepeat, 100);
    EXPECT_EQ(m_thumb, 0xA0000000u);

    // The language id is the edition's at the time the defaults are made.
    g_LanguageManager.SetLanguage(7);
    g_Globals.SetDefaultOptions();
    EXPECT_EQ(g_OptionsData.nLanguageId, 7);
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
    std::memset(&g_OptionsData, 0, sizeof(g_OptionsData));
    ASSERT_TRUE(g_Globals.LoadOptions());
    EXPECT_EQ(Bytes(g_OptionsData), Bytes(stored));
}

TEST_F(OptionsTest, ALoadForcesTheSessionFields) {
    OptionsData stored = NoisyRecord(12);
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
    std::vector<uint8_t> garbage(sizeof(OptionsData));
    std::mt19937 noise(5);
    for (uint8_t& b : garbage) b = static_cast<uint8_t>(noise());
    std::vector<uint8_t> tagNotEnded = Bytes(valid);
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
        g_Globals.SetDefaultOptions();
        EXPECT_FALSE(g_Globals.LoadOptions());
        EXPECT_EQ(Bytes(g_OptionsData), defaults);  // nothing of the file, even where defaults write nothing
        EXPECT_FALSE(StartUp());
        EXPECT_EQ(Bytes(g_OptionsData), defaults);
    }
}

TEST_F(OptionsTest, ApplyingSnapsOffMenuLevelsToMedium) {
    using Item = OptionsMenuItem;
    struct Case {
        float OptionsData::*field;
        float stored;
        float applied;
        Item ticked;
        Item others[2];
    };
    const Item speech[] = {Item::SpeechVolumeLow, Item::SpeechVolumeMedium, Item::SpeechVolumeHigh};
    const Case cases[] = {
        {&OptionsData::fSpeechVolume, 0.5f, 0.5f, Item::SpeechVolumeLow, {speech[1], speech[2]}},
        {&OptionsData::fSpeechVolume, 0.75f, 0.75f, Item::SpeechVolumeMedium, {speech[0], speech[2]}},
        {&OptionsData::fSpeechVolume, 1.0f, 1.0f, Item::SpeechVolumeHigh, {speech[0], speech[1]}},
        {&OptionsData::fSpeechVolume, 0.6f, 0.75f, Item::SpeechVolumeMedium, {speech[0], speech[2]}},
        {&OptionsData::fInterfaceVolume, 0.2f, 0.2f, Item::InterfaceVolumeLow,
         {Item::InterfaceVolumeMedium, Item::InterfaceVolumeHigh}},
        {&OptionsData::fInterfaceVolume, 1.0f, 1.0f, Item::InterfaceVolumeHigh,
         {Item::InterfaceVolumeLow, Item::InterfaceVolumeMedium}},
        {&OptionsData::fInterfaceVolume, 0.3f, 0.5f, Item::InterfaceVolumeMedium,
         {Item::InterfaceVolumeLow, Item::InterfaceVolumeHigh}},
        {&OptionsData::fTestSpeed, 0.0f, 0.0f, Item::TestSpeedSlow, {Item::TestSpeedMedium, Item::TestSpeedFast}},
        {&OptionsData::fTestSpeed, 1.0f, 1.0f, Item::TestSpeedFast, {Item::TestSpeedSlow, Item::TestSpeedMedium}},
        {&OptionsData::fTestSpeed, 0.5f, 0.5f, Item::TestSpeedMedium, {Item::TestSpeedSlow, Item::TestSpeedFast}},
        {&OptionsData::fTestSpeed, -3.0f, 0.5f, Item::TestSpeedMedium, {Item::TestSpeedSlow, Item::TestSpeedFast}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", ticked item " << int(c.ticked));
        g_Globals.SetDefaultOptions();
        g_OptionsData.*c.field = c.stored;
        m_checked.clear();
        g_Globals.ApplyOptions();
        EXPECT_EQ(g_OptionsData.*c.field, c.applied);
        EXPECT_TRUE(m_checked.at(c.ticked));
        for (Item other : c.others) EXPECT_FALSE(m_checked.at(other));
    }
}

TEST_F(OptionsTest, TestSpeedGivesTheAnswerDelaysAndTheSpeechPause) {
    struct Case {
        float speed;
        float delay;
    };
    for (const Case& c : {Case{0.0f, 3.5f}, Case{0.5f, 2.25f}, Case{1.0f, 1.0f}}) {
        SCOPED_TRACE(c.speed);
        g_OptionsData.fTestSpeed = c.speed;
        g_Globals.ApplyTestSpeed();
        EXPECT_FLOAT_EQ(m_delays.first, c.delay);
        EXPECT_FLOAT_EQ(m_delays.second, c.delay);
        EXPECT_EQ(m_pause, c.speed);
    }
    // Without a speech manager the delays are still set.
    g_OptionsHooks.setSpeechPause = nullptr;
    g_OptionsData.fTestSpeed = 1.0f;
    g_Globals.ApplyTestSpeed();
    EXPECT_FLOAT_EQ(m_delays.first, 1.0f);
}

TEST_F(OptionsTest, ApplyingSetsMenusAndRunState) {
    g_Globals.SetDefaultOptions();
    g_OptionsData.bBackgroundSky = 0;
    g_OptionsData.bBackgroundWhite = 1;
    g_OptionsData.bCheckAccents = 1;
    g_OptionsHooks.barToggle = [](BarToggle bar) { return bar != BarToggle::ScoreBar; };
    g_Globals.ApplyOptions();

    using Item = OptionsMenuItem;
    const std::map<Item, bool> expected = {
        {Item::Hints, false},         {Item::BackgroundSky, false},   {Item::BackgroundBlue, false},
        {Item::BackgroundWhite, true}, {Item::BackgroundBlack, false}, {Item::AddWords, false},
        {Item::AddPictures, false},   {Item::StatusBar, true},        {Item::ListEditorToolbar, true},
        {Item::ScoreBar, false},      {Item::CheckAccents, true},
    };
    for (auto [item, on] : expected) EXPECT_EQ(m_checked.at(item), on) << int(item);
    EXPECT_EQ(m_enabled, (std::map<Item, bool>{{Item::ListClose, false}}));
    EXPECT_EQ(m_popups, (std::map<int, bool>{{kEditMenuPopup, false}}));
    ASSERT_FALSE(m_calls.empty());
    EXPECT_STREQ(m_calls.front(), "initRunState");  // before the delays are written into it
    EXPECT_FLOAT_EQ(m_delays.first, 2.25f);
}

TEST_F(OptionsTest, ApplyingSeedsTheGeneratorFromTheClock) {
    g_Globals.SetDefaultOptions();
    const uint32_t before = sys::MsClock();
    g_Globals.ApplyOptions();
    const uint32_t after = sys::MsClock();
    const int drawn[3] = {Random15(), Random15(), Random15()};
    bool seededFromClock = false;
    for (uint32_t seed = before; !seededFromClock && sys::ElapsedMs(seed, after) >= 0; ++seed) {
        SeedRandom(seed);
        seededFromClock = Random15() == drawn[0] && Random15() == drawn[1] && Random15() == drawn[2];
    }
    EXPECT_TRUE(seededFromClock);
}

TEST_F(OptionsTest, ApplyingWithNothingRegisteredStillSnapsTheRecord) {
    g_OptionsHooks = {};
    g_Globals.SetDefaultOptions();
    g_OptionsData.fInterfaceVolume = 0.9f;
    g_Globals.ApplyOptions();
    EXPECT_EQ(g_OptionsData.fInterfaceVolume, 0.5f);
}
