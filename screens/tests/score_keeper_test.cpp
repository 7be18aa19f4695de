// The score keeper: its counts, their wrap at 999, the answer sounds it plays and the score fields.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/options_data.h"
#include "data/screen_settings.h"
#include "mindmap/engine_assembly_mindmap.h"
#include "screens/score_keeper.h"
#include "screens/tests/screen_fixture.h"
#include "sound/audio_manager.h"
#include "tests/support/file_bytes.h"

namespace {

// A short PCM wave for an interface sound slot.
void WriteWave(const std::string& path) {
    // A frame is two 16-bit channels, 4 bytes, so the data is 16000 bytes and lasts about 0.18 s
    // at 22050 Hz.
    constexpr uint32_t kFrames = 4000, kBytes = kFrames * 4;
    std::string out;
    // Appends the low bytes of v, lowest first, as RIFF requires: put(22050, 4) writes 22 56 00 00
    // in hexadecimal.
    auto put = [&](uint32_t v, int size) {
        for (int i = 0; i < size; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 36 bytes of remaining headers plus 16000 of
    // data give 16036.
    put(36 + kBytes, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(22050, 4);
    put(22050 * 4, 4);
    put(4, 2);
    put(16, 2);
    out += "data";
    put(kBytes, 4);
    // One 2-byte sample for each channel of each frame, 8000 in all. The values stay within 0 to
    // 7999, so they fit a signed 16-bit sample.
    for (uint32_t i = 0; i < kFrames * 2; ++i) put((i * 37) % 8000, 2);
    testing_support::WriteBytes(path, out.data(), out.size());
}

class ScoreKeeperTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        SetDefaultScreenSettings(g_ScreenSettings);
        g_OptionsData.bShowScores = 1;
        WriteWave("common/waves/twinkle.wav");
        WriteWave("common/waves/smallting.wav");
        // Chosen before the audio manager is initialised, so that the test needs no sound
        // hardware. TearDown switches it off again after the manager is gone.
        CSoundManager::UseHeadlessDevices(true);
        AddMindMapManagers(m_engine);
        m_engine.Create(EngineSelection::Only({EngineManager::Audio}));
        ASSERT_TRUE(m_engine.Init(EngineSelection::Only({EngineManager::Audio})));
        audio = g_pAudioManager;
        // Slots 1 and 3 are the ones the keeper reports as its right and wrong sounds on this
        // screen.
        ASSERT_TRUE(audio->LoadWave(1, "twinkle.wav"));
        ASSERT_TRUE(audio->LoadWave(3, "smallting.wav"));
        keeper.Init(kRecognizeListScreenId);
    }
    void TearDown() override {
        // The pointer has to be back before the assembly destroys the manager.
        g_pAudioManager = audio;  // a test may have taken the sound device away
        m_engine.Destroy();
        audio = nullptr;
        CSoundManager::UseHeadlessDevices(false);
        ScreenTest::TearDown();
    }

    CEngineAssembly m_engine;
    CAudioManager* audio = nullptr;  // made through the assembly
    CScoreKeeper keeper;
};

TEST_F(ScoreKeeperTest, CountsGoToTheScoreFieldsInGreenAndRed) {
    keeper.AddRight();
    keeper.AddRight();
    keeper.AddWrong();
    keeper.Show();
    EXPECT_EQ(m_frame.score1, "2");
    EXPECT_EQ(m_frame.score1Colour, kFieldGreen);
    EXPECT_EQ(m_frame.score2, "1");
    EXPECT_EQ(m_frame.score2Colour, kFieldRed);
    keeper.Clear();
    keeper.Show();
    EXPECT_EQ(m_frame.score1, "0");
    EXPECT_EQ(m_frame.score2, "0");
}

TEST_F(ScoreKeeperTest, TheNinehundredNinetyNinthAnswerOfEitherKindStartsBothCountsAgain) {
    struct Case {
        int rights, wrongs;  // answered before the last one
        bool lastRight;
    };
    // The third case has both counts at 998, 1996 answers in all, and still expects no restart
    // until one of the counts itself reaches 999.
    for (const Case c : {Case{998, 500, true}, Case{500, 998, false}, Case{998, 998, true}}) {
        keeper.Clear();
        for (int i = 0; i < c.rights; ++i) keeper.AddRight();
        for (int i = 0; i < c.wrongs; ++i) keeper.AddWrong();
        // Checked before the last answer, to show that 998 is still counted and the restart comes
        // from the next one.
        EXPECT_EQ(keeper.GetRightCount(), c.rights);
        EXPECT_EQ(keeper.GetWrongCount(), c.wrongs);
        c.lastRight ? keeper.AddRight() : keeper.AddWrong();
        keeper.Show();
        EXPECT_EQ(m_frame.score1, "0") << c.rights << "/" << c.wrongs;
        EXPECT_EQ(m_frame.score2, "0") << c.rights << "/" << c.wrongs;
    }
}

TEST_F(ScoreKeeperTest, ARightAnswerPlaysTheTwinkleAndAWrongOneTheSmallTing) {
    EXPECT_EQ(keeper.GetRightSound(), 1);
    EXPECT_EQ(keeper.GetWrongSound(), 3);
    keeper.AddRight();
    EXPECT_TRUE(audio->IsPlaying(1));
    EXPECT_FALSE(audio->IsPlaying(3));
    // Silences the first sound, so that finding slot 1 quiet below means the wrong answer did not
    // start it.
    audio->StopSound(1);
    keeper.AddWrong();
    EXPECT_TRUE(audio->IsPlaying(3));
    EXPECT_FALSE(audio->IsPlaying(1));
}

TEST_F(ScoreKeeperTest, ScoresStayOutOfTheFieldsWhenNotShownAndCountsWithoutSound) {
    g_OptionsData.bShowScores = 0;
    // SetUp initialised the keeper with scores shown, so it is initialised again under the changed
    // option.
    keeper.Init(kRecognizeListScreenId);
    // A text that no count could produce, so any write to the field would show.
    m_frame.score1 = "untouched";
    keeper.AddRight();
    keeper.Show();
    EXPECT_EQ(m_frame.score1, "untouched");
    EXPECT_EQ(keeper.GetRightCount(), 1);
    // Without a sound device the count still rises.
    g_pAudioManager = nullptr;
    keeper.AddWrong();
    EXPECT_EQ(keeper.GetWrongCount(), 1);
}

}  // namespace
