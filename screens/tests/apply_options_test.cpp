// Applying the options to the menus, the run-time record and the speech manager, and the menu commands
// that set an option by level or by choice.
#include <gtest/gtest.h>

#include <map>

#include "data/options_data.h"
#include "data/random.h"
#include "mindmap/engine_assembly_mindmap.h"
#include "platform/sys/ms_clock.h"
#include "screens/option_menus.h"
#include "screens/tests/screen_fixture.h"
#include "sound/speech_manager.h"

namespace {

// Gives each test the default options on top of the screen fixture. The speech manager is not part
// of the set-up: tests that look at it call MakeSpeech.
class ApplyOptionsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        g_Globals.SetDefaultOptions();
    }
    void TearDown() override {
        // Runs after each test, including those that never made a speech manager or have already
        // destroyed it, so Destroy has to accept that. It goes before the base class takes down
        // its own part.
        m_engine.Destroy(EngineSelection::Only({EngineManager::Speech}));
        ScreenTest::TearDown();
    }
    void MakeSpeech() {
        // The managers are added to the assembly before Create is asked for one of them.
        AddMindMapManagers(m_engine);
        m_engine.Create(EngineSelection::Only({EngineManager::Speech}));
    }
    CEngineAssembly m_engine;
};

TEST_F(ApplyOptionsTest, OffMenuLevelsSnapToMediumAndOneItemOfEachMenuIsTicked) {
    struct Case {
        const LevelMenu* menu;
        float stored;
        float applied;
        int ticked;
    };
    // Off-menu values go to the medium level, not to the nearest one. A speech volume of 0.6 is
    // closer to 0.5 than to 0.75 but becomes 0.75, and an interface volume of 0.3 is closer to 0.2
    // but becomes 0.5.
    const Case cases[] = {
        {&kSpeechVolumeMenu, 0.5f, 0.5f, cmd::kSpeechVolumeLow},
        {&kSpeechVolumeMenu, 0.75f, 0.75f, cmd::kSpeechVolumeMedium},
        {&kSpeechVolumeMenu, 1.0f, 1.0f, cmd::kSpeechVolumeHigh},
        {&kSpeechVolumeMenu, 0.6f, 0.75f, cmd::kSpeechVolumeMedium},
        {&kInterfaceVolumeMenu, 0.2f, 0.2f, cmd::kInterfaceVolumeLow},
        {&kInterfaceVolumeMenu, 1.0f, 1.0f, cmd::kInterfaceVolumeHigh},
        {&kInterfaceVolumeMenu, 0.3f, 0.5f, cmd::kInterfaceVolumeMedium},
        // A double 0.2 is not the stored 0.2f: only the single-precision level ticks Low.
        {&kInterfaceVolumeMenu, static_cast<float>(0.2 + 1e-7), 0.5f, cmd::kInterfaceVolumeMedium},
        {&kTestSpeedMenu, 0.0f, 0.0f, cmd::kTestSpeedSlow},
        {&kTestSpeedMenu, 1.0f, 1.0f, cmd::kTestSpeedFast},
        {&kTestSpeedMenu, 0.5f, 0.5f, cmd::kTestSpeedMedium},
        {&kTestSpeedMenu, -3.0f, 0.5f, cmd::kTestSpeedMedium},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", ticked " << c.ticked);
        g_Globals.SetDefaultOptions();
        // The menu holds a pointer to its option's member, which lets one loop serve all three
        // menus.
        g_OptionsData.*c.menu->option = c.stored;
        m_frame.checked.clear();
        g_Globals.ApplyOptions();
        // Exact comparison is meant: the option either keeps its stored bits or takes a level's
        // own constant, so no rounding comes in.
        EXPECT_EQ(g_OptionsData.*c.menu->option, c.applied);
        for (const MenuLevel& level : c.menu->levels) {
            // at() throws for a command that was never set, so the unticked items must be cleared
            // explicitly too. Emptying the record before ApplyOptions keeps ticks of the previous
            // case from counting.
            EXPECT_EQ(m_frame.checked.at(level.command), level.command == c.ticked) << level.command;
        }
    }
}

TEST_F(ApplyOptionsTest, TestSpeedGivesTheAnswerDelaysAndTheSpeechPause) {
    MakeSpeech();
    struct Case {
        float speed;
        float delay;
        float pause;  // seconds of silence after each spoken word
    };
    // The expected values lie on straight lines: the delay is 3.5 - 2.5 * speed and the pause 2 -
    // 2 * speed. At speed 0.5 that gives 2.25 and 1.0.
    for (const Case& c : {Case{0.0f, 3.5f, 2.0f}, Case{0.5f, 2.25f, 1.0f}, Case{1.0f, 1.0f, 0.0f}}) {
        SCOPED_TRACE(c.speed);
        // 0.25 and -1 match no expected result, so a value that ApplyTestSpeed failed to write
        // would show up.
        g_pSpeechManager->SetPause(0.25f);
        g_RunState.fRightAnswerDelay = g_RunState.fWrongAnswerDelay = -1.0f;
        g_OptionsData.fTestSpeed = c.speed;
        g_Globals.ApplyTestSpeed();
        EXPECT_FLOAT_EQ(g_RunState.fRightAnswerDelay, c.delay);
        EXPECT_FLOAT_EQ(g_RunState.fWrongAnswerDelay, c.delay);
        EXPECT_FLOAT_EQ(g_pSpeechManager->GetPause(), c.pause);
    }
    // Without a speech manager the delays are still set.
    m_engine.Destroy(EngineSelection::Only({EngineManager::Speech}));
    g_OptionsData.fTestSpeed = 1.0f;
    g_Globals.ApplyTestSpeed();
    EXPECT_FLOAT_EQ(g_RunState.fRightAnswerDelay, 1.0f);
}

TEST_F(ApplyOptionsTest, ApplyingStartsTheRunStateAfreshAndSetsTheMenus) {
    g_OptionsData.bBackgroundSky = 0;
    g_OptionsData.bBackgroundWhite = 1;
    g_OptionsData.bCheckAccents = 1;
    g_OptionsData.fTestSpeed = 1.0f;
    // These fields are set to something other than what a fresh record holds, so the checks below
    // fail if ApplyOptions keeps the old one. The score bar flag is checked through its menu tick,
    // which must come out on although 0 was stored here.
    g_RunState.nCurrentScreen = kSpellWordsScreenId;
    g_RunState.bScoreBarOn = 0;
    g_RunState.bCursorTracking = 0;
    g_RunState.bMouseReleased = 1;
    g_Globals.ApplyOptions();

    EXPECT_EQ(g_RunState.nCurrentScreen, kMainMenuScreenId);
    EXPECT_EQ(g_RunState.nRequestedScreen, kMainMenuScreenId);
    EXPECT_EQ(g_RunState.bTextEntryIdle, 1);
    EXPECT_EQ(g_RunState.bCursorTracking, 1);
    EXPECT_EQ(g_RunState.bMouseReleased, 0);
    EXPECT_FLOAT_EQ(g_RunState.fRightAnswerDelay, 1.0f);  // written into the fresh record, not before it

    const std::map<int, bool> expected = {
        {cmd::kToggleHints, false},     {cmd::kBackgroundSky, false},   {cmd::kBackgroundBlue, false},
        {cmd::kBackgroundWhite, true},  {cmd::kBackgroundBlack, false}, {cmd::kEditAddWords, false},
        {cmd::kEditAddPictures, false}, {cmd::kViewStatusBar, true},    {cmd::kViewEditorToolBar, true},
        {cmd::kViewScoreBar, true},     {cmd::kCheckAccents, true},
    };
    // Looks only at the listed commands, because the level menus add ticks of their own to the
    // same record.
    for (auto [id, on] : expected) EXPECT_EQ(m_frame.checked.at(id), on) << id;
    // Here the whole map is compared, so enabling or disabling any further command would fail the
    // test.
    EXPECT_EQ(m_frame.enabled, (std::map<int, bool>{{cmd::kListClose, false}}));
    EXPECT_EQ(m_frame.popupEnabled, (std::map<int, bool>{{kEditMenuPosition, false}}));
}

// The seed cannot be read back, so the test brackets the call with two clock readings and looks
// for a millisecond between them that reproduces the numbers drawn.
TEST_F(ApplyOptionsTest, ApplyingSeedsTheGeneratorFromTheClock) {
    const uint32_t before = sys::MsClock();
    g_Globals.ApplyOptions();
    const uint32_t after = sys::MsClock();
    // A braced list is evaluated from left to right, so the array holds the draws in the order in
    // which the loop repeats them.
    const int drawn[3] = {Random15(), Random15(), Random15()};
    bool seededFromClock = false;
    // Tries both ends of the range: readings of 1000 and 1002 give the seeds 1000, 1001 and 1002.
    // The first seed is tried even when both readings are equal.
    for (uint32_t seed = before; !seededFromClock && sys::ElapsedMs(seed, after) >= 0; ++seed) {
        SeedRandom(seed);
        // A mismatch stops the drawing early, which does no harm because the next pass seeds
        // again. Three draws make a chance match with a wrong seed much less likely than one.
        seededFromClock = Random15() == drawn[0] && Random15() == drawn[1] && Random15() == drawn[2];
    }
    EXPECT_TRUE(seededFromClock);
}

TEST_F(ApplyOptionsTest, ChoosingALevelSetsTheOptionAndTicksThatItemAlone) {
    struct Case {
        const LevelMenu* menu;
        int chosen;
        float value;
    };
    const Case cases[] = {
        {&kSpeechVolumeMenu, cmd::kSpeechVolumeLow, 0.5f},
        {&kInterfaceVolumeMenu, cmd::kInterfaceVolumeHigh, 1.0f},
        {&kTestSpeedMenu, cmd::kTestSpeedSlow, 0.0f},
        {&kTestSpeedMenu, cmd::kTestSpeedFast, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Without this, ticks left by the previous choice could satisfy the at() lookups below.
        m_frame.checked.clear();
        EXPECT_TRUE(ChooseLevel(*c.menu, c.chosen));
        EXPECT_EQ(g_OptionsData.*c.menu->option, c.value);
        for (const MenuLevel& level : c.menu->levels) {
            EXPECT_EQ(m_frame.checked.at(level.command), level.command == c.chosen) << level.command;
        }
    }
    // Another menu's command changes nothing.
    const float before = g_OptionsData.fSpeechVolume;
    // Emptied so that the last check proves the refused command ticked or unticked nothing.
    m_frame.checked.clear();
    EXPECT_FALSE(ChooseLevel(kSpeechVolumeMenu, cmd::kTestSpeedSlow));
    EXPECT_EQ(g_OptionsData.fSpeechVolume, before);
    EXPECT_TRUE(m_frame.checked.empty());
}

TEST_F(ApplyOptionsTest, ChoosingABackgroundLeavesExactlyThatOneSet) {
    // The choices follow one another without a reset, so from the second pass on the flag and tick
    // of the background chosen before must be cleared as well.
    for (const BackgroundItem& chosen : kBackgroundMenu) {
        SCOPED_TRACE(chosen.command);
        ChooseBackground(chosen.command);
        for (const BackgroundItem& item : kBackgroundMenu) {
            const bool on = item.command == chosen.command;
            EXPECT_EQ(g_OptionsData.*item.flag, on ? 1 : 0) << item.command;
            EXPECT_EQ(m_frame.checked.at(item.command), on) << item.command;
        }
    }
}

}  // namespace
