#include "sound/speech_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/volume.h"
#include "sound/sound_table.h"
#include "sound/tests/sound_test_fixture.h"

namespace {

uint32_t g_now = 1000;
uint32_t FakeClock() { return g_now; }
int g_callbacks = 0;
void CountCallback() { ++g_callbacks; }

class SpeechManagerTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        g_now = 1000;
        g_callbacks = 0;
        StartSpeech();
    }
    CSpeechManager::ClockFunction SpeechClock() const override { return &FakeClock; }
    void Advance(uint32_t ms) {
        g_now += ms;
        m_speech->Update();
    }
};

TEST_F(SpeechManagerTest, RecordingComesOutAsDecodedAtTheGainOfItsVolume) {
    struct Case {
        float speechVolume;
        int volumeChoice;
    } cases[] = {{1.0f, 1}, {0.75f, 1}, {0.5f, 1}, {0.2f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speechVolume);
        g_OptionsData.fSpeechVolume = c.speechVolume;
        g_OptionsData.fInterfaceVolume = c.speechVolume;
        ASSERT_TRUE(m_speech->PlayWord(1, nullptr, c.volumeChoice));
        const double gain = std::pow(10.0, CWaveSound::VolumeOfLevel(c.speechVolume) / 2000.0);
        EXPECT_TRUE(MatchesAtGain(Render(kWordFrames), Word(1), gain));
        // The zero-filled rest of the segment buffer is silence.
        for (int16_t s : Render(256)) ASSERT_EQ(s, 0);
        m_speech->StopAll();
    }
}

TEST_F(SpeechManagerTest, QueueSpeaksInOrderWithPausesAndCallsBackAfterEach) {
    m_speech->SetPause(0.5f);  // Medium: 1 s
    m_speech->ClearQueue();
    for (int i : {2, 0, 1}) ASSERT_TRUE(m_speech->Enqueue(i));
    ASSERT_TRUE(m_speech->PlayQueue(0, &CountCallback, 1));
    EXPECT_TRUE(MatchesAtGain(Render(kWordFrames), Word(2), 1.0));
    // 200 ms of recording, then the 1 s pause: the next starts only after both.
    Advance(1100);
    EXPECT_EQ(g_callbacks, 0);
    EXPECT_TRUE(m_speech->IsPlaying(2));
    Advance(150);
    EXPECT_EQ(g_callbacks, 1);
    EXPECT_TRUE(m_speech->IsPlaying(0));
    EXPECT_TRUE(MatchesAtGain(Render(kWordFrames), Word(0), 1.0));
    Advance(1250);
    EXPECT_EQ(g_callbacks, 2);
    EXPECT_TRUE(m_speech->IsPlaying(1));
    EXPECT_TRUE(MatchesAtGain(Render(kWordFrames), Word(1), 1.0));
    // The last one has no pause after it; the manager is idle when the callback comes, and only once.
    Advance(250);
    EXPECT_EQ(g_callbacks, 3);
    EXPECT_TRUE(m_speech->IsIdle());
    Advance(5000);
    EXPECT_EQ(g_callbacks, 3);
}

TEST_F(SpeechManagerTest, PauseFollowsTheTestSpeed) {
    struct Case {
        float speed;
        float pause;
    } cases[] = {{0.0f, 2.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
    for (const Case& c : cases) {
        m_speech->SetPause(c.speed);
        EXPECT_FLOAT_EQ(m_speech->GetPause(), c.pause);
    }
    // At Fast the second word follows the first without a gap.
    m_speech->SetPause(1.0f);
    m_speech->ClearQueue();
    m_speech->Enqueue(0);
    m_speech->Enqueue(1);
    ASSERT_TRUE(m_speech->PlayQueue(0, &CountCallback, 1));
    Advance(210);
    EXPECT_TRUE(m_speech->IsPlaying(1));
}

TEST_F(SpeechManagerTest, UnplayableEntriesAreSkippedAndHighIndexesQueued) {
    sound_fixture::SetRow(1500, "missing", 0, 4410);
    sound_fixture::SetRow(1501, "../words", 0, 4410);  // not a plain name: counts as missing
    sound_fixture::SetRow(1502, "words", 0, kWordFrames);
    g_LessonData.nSoundCount = 1503;
    m_speech->SetPause(1.0f);
    m_speech->ClearQueue();
    for (int i : {1500, 1502, 1501}) ASSERT_TRUE(m_speech->Enqueue(i));
    EXPECT_FALSE(m_speech->Enqueue(1503));
    EXPECT_FALSE(m_speech->Enqueue(-1));
    ASSERT_TRUE(m_speech->PlayQueue(0, &CountCallback, 1));
    EXPECT_TRUE(m_speech->IsPlaying(1502));
    EXPECT_TRUE(MatchesAtGain(Render(kWordFrames), Word(0), 1.0));
    Advance(250);
    EXPECT_EQ(g_callbacks, 1);
    EXPECT_TRUE(m_speech->IsIdle());  // the missing last entry did not leave the queue looking busy
}

TEST_F(SpeechManagerTest, StopStillCallsBackButStopAllDoesNot) {
    m_speech->SetPause(0.5f);
    m_speech->ClearQueue();
    for (int i : {0, 1}) m_speech->Enqueue(i);
    ASSERT_TRUE(m_speech->PlayQueue(0, &CountCallback, 1));
    m_speech->Stop();
    EXPECT_FALSE(m_audio->IsPlaying(CAudioManager::kSpeechSlot));
    Advance(1250);
    EXPECT_EQ(g_callbacks, 1);
    EXPECT_FALSE(m_speech->IsPlaying(1));  // no further queued recording after Stop

    ASSERT_TRUE(m_speech->PlayQueue(0, &CountCallback, 1));
    m_speech->StopAll();
    Advance(5000);
    EXPECT_EQ(g_callbacks, 1);
}

TEST_F(SpeechManagerTest, PartsDurationsAndProgress) {
    sound_fixture::SetRow(3, "words", 0, 88200);  // 4 s
    sound_fixture::SetRow(4, "words", 100, 100);   // empty range
    sound_fixture::SetRow(5, "words", 0, 44100);
    g_LessonData.nSoundCount = 6;
    EXPECT_EQ(m_speech->GetDurationMs(5), 2000);
    EXPECT_EQ(m_speech->GetDurationMs(-1), 0);
    EXPECT_EQ(m_speech->GetDurationMs(6), 0);
    ASSERT_TRUE(m_speech->PlayWordPart(3, &CountCallback, 0.25f, 0.75f));
    Advance(1000);
    EXPECT_NEAR(m_speech->GetProgress(3), 0.5f, 0.01f);
    Advance(1001);
    EXPECT_FLOAT_EQ(m_speech->GetProgress(3), 1.0f);
    EXPECT_EQ(g_callbacks, 1);
    ASSERT_TRUE(m_speech->PlayWord(4, nullptr, 1));
    EXPECT_FLOAT_EQ(m_speech->GetProgress(4), 1.0f);  // never NaN
    // Fractions that are not numbers end at once instead of keeping the speech busy for ever.
    ASSERT_TRUE(m_speech->PlayWordPart(3, &CountCallback, std::nanf(""), 1.0f));
    Advance(10);
    EXPECT_TRUE(m_speech->IsIdle());
    EXPECT_EQ(g_callbacks, 2);
}

TEST_F(SpeechManagerTest, AWordThatCannotPlayLeavesTheOneSpeakingAsItWas) {
    sound_fixture::SetRow(3, "missing", 0, 10 * 22050);  // 10 s, were it there
    g_LessonData.nSoundCount = 4;
    ASSERT_TRUE(m_speech->PlayWord(1, nullptr, 1));
    EXPECT_FALSE(m_speech->PlayWord(3, nullptr, 1));
    EXPECT_FALSE(m_speech->IsPlaying(3));
    EXPECT_TRUE(m_speech->IsPlaying(1));
    EXPECT_EQ(m_speech->GetCurrentDurationMs(), 200);
    EXPECT_TRUE(MatchesAtGain(Render(kWordFrames), Word(1), 1.0));
    // Word 1 ends after its own 0.2 s, not after the failed word's 10 s.
    Advance(250);
    EXPECT_TRUE(m_speech->IsIdle());
}

TEST_F(SpeechManagerTest, BadRowsAreRefused) {
    std::vector<uint8_t> junk(3000, 0x5A);
    testing_support::WriteBytes("ogg/junk.ogg", junk);
    testing_support::WriteBytes("ogg/empty.ogg", std::vector<uint8_t>{});
    struct Case {
        const char* stem;
        int64_t start, end;
    } cases[] = {
        {"junk", 0, 4410},               // not Vorbis
        {"empty", 0, 4410},              // empty file
        {"words", 1000000, 1004410},     // range beyond the stream
        {"words", -50, 4410},            // negative start
        {"words", 9000, 100},            // end before start
        {"nofile", 0, 4410},             // missing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        sound_fixture::SetRow(0, c.stem, c.start, c.end);
        m_speech->PlayWord(0, nullptr, 1);
        for (int16_t s : Render(kWordFrames)) ASSERT_EQ(s, 0);
        Advance(100000);
        EXPECT_TRUE(m_speech->IsIdle());
    }
}

// A part of a recording that holds the three words one after another.
class SpeechPartTest : public SpeechManagerTest {
protected:
    void SetUp() override {
        SpeechManagerTest::SetUp();
        sound_fixture::SetRow(3, "words", 0, 3 * kWordFrames);
        g_LessonData.nSoundCount = 4;
    }
};

TEST_F(SpeechPartTest, APartEndsAtItsEndFractionAndTheSlotStopsOnceADeviceWithLatencyHasPlayedIt) {
    // Heard half a second late: longer than the part, and there is no pause after a single word.
    m_audio->GetSoundManager()->GetDevice()->SetHeadlessLatency(0.5f);
    struct Case {
        float from, to;
        int word;
    } cases[] = {{0.0f, 1.0f / 3.0f, 0}, {1.0f / 3.0f, 2.0f / 3.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        g_callbacks = 0;
        ASSERT_TRUE(m_speech->PlayWordPart(3, &CountCallback, c.from, c.to));
        EXPECT_TRUE(MatchesAtGain(Render(kWordFrames), Word(c.word), 1.0));
        // Whatever the slot still plays after the end fraction is silence, not the next word.
        for (int16_t sample : Render(kWordFrames)) ASSERT_EQ(sample, 0);
        Advance(250);
        EXPECT_EQ(g_callbacks, 1);
        EXPECT_TRUE(m_speech->IsIdle());
        EXPECT_TRUE(m_audio->IsPlaying(CAudioManager::kSpeechSlot));  // the device is still playing it out
        Advance(500);
        EXPECT_FALSE(m_audio->IsPlaying(CAudioManager::kSpeechSlot));
        EXPECT_EQ(g_callbacks, 1);
    }
}

TEST_F(SpeechManagerTest, TheQueuePositionFollowsTheEntrySpokenAcrossSkippedOnes) {
    sound_fixture::SetRow(1500, "missing", 0, 4410);
    g_LessonData.nSoundCount = 1501;
    m_speech->SetPause(1.0f);
    m_speech->ClearQueue();
    for (int i : {1500, 0, 1500, 1500, 2}) ASSERT_TRUE(m_speech->Enqueue(i));
    EXPECT_EQ(m_speech->GetPlayingQueuePosition(), -1);
    ASSERT_TRUE(m_speech->PlayQueue(0, &CountCallback, 1));
    EXPECT_EQ(m_speech->GetPlayingQueuePosition(), 1);
    Advance(250);
    EXPECT_EQ(m_speech->GetPlayingQueuePosition(), 4);
    EXPECT_TRUE(m_speech->IsPlaying(2));
    Advance(250);
    EXPECT_EQ(m_speech->GetPlayingQueuePosition(), -1);
    // A single word is no queue.
    ASSERT_TRUE(m_speech->PlayWord(1, nullptr, 1));
    EXPECT_EQ(m_speech->GetPlayingQueuePosition(), -1);
}

TEST_F(SpeechManagerTest, FrameCountsFromALessonRowAreBoundedBeforeTheyBecomeTimesAndSizes) {
    struct Case {
        int64_t start, end;
    } cases[] = {{0, INT64_MAX}, {INT64_MAX / 2, INT64_MAX}, {1, INT64_MAX / 1000 + 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        sound_fixture::SetRow(0, "words", c.start, c.end);
        EXPECT_EQ(m_speech->GetDurationMs(0), kMaxRecordingFrames * 1000 / g_Globals.GetSampleRate());
        // Playing it decodes what the stream holds (the start lies beyond it for most) and never a
        // negative or wrapped size.
        m_speech->PlayWord(0, nullptr, 1);
        Render(kWordFrames);
        m_speech->StopAll();
    }
}

}  // namespace

namespace {

TEST_F(SpeechManagerTest, RowSettersChangeWhatIsSpokenAndRefuseRowsOutsideTheTable) {
    // Word 1 shortened to its first half by moving its end: it lasts half as long.
    const int64_t full = m_speech->GetDurationMs(1);
    ASSERT_TRUE(m_speech->SetSoundEnd(1, kWordFrames + kWordFrames / 2));
    EXPECT_EQ(m_speech->GetSoundEnd(1), kWordFrames + kWordFrames / 2);
    EXPECT_NEAR(static_cast<double>(m_speech->GetDurationMs(1)), full / 2.0, 1.0);
    ASSERT_TRUE(m_speech->SetSoundStart(1, 0));
    EXPECT_EQ(m_speech->GetSoundStart(1), 0);
    g_LessonData.sounds[2].nUnused = 77;
    EXPECT_EQ(m_speech->GetSoundExtra(2), 77);
    for (int outside : {-1, 3, 100000}) {
        EXPECT_FALSE(m_speech->SetSoundStart(outside, 5)) << outside;
        EXPECT_FALSE(m_speech->SetSoundEnd(outside, 5)) << outside;
        EXPECT_EQ(m_speech->GetSoundExtra(outside), 0) << outside;
    }
}

TEST_F(SpeechManagerTest, IdleStateTwoIsNeitherIdleNorBusy) {
    ASSERT_TRUE(m_speech->IsIdle());
    m_speech->SetIdleState2();
    EXPECT_FALSE(m_speech->IsIdle());
    EXPECT_FALSE(m_speech->IsBusy());
}

}  // namespace
