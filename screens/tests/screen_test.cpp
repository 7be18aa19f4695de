/*
 * Tests the behaviour screens share, using a pending screen on the recording frame: the blinking
 * hint, the answer texts, the status hints and the tip flags. The blink tests set one frame length
 * and then call UpdateBlink repeatedly. The timer keeps that length until its next frame, so each
 * call counts as another frame of the same duration.
 */
#include <gtest/gtest.h>

#include "screens/tests/screen_fixture.h"

namespace {

class BlinkTest : public ScreenTest {
protected:
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) m_screen.UpdateBlink();
    }
    CPendingScreen m_screen{kRecognizeListScreenId};
};

TEST_F(BlinkTest, AStoppedScreenAlwaysShowsTheHint) {
    SetFrameDelta(0.6f);
    // These 1.8 s would be enough to blink if the screen were running, yet the running time must
    // stay at zero.
    Run(3);
    EXPECT_EQ(m_screen.GetRunningTime(), 0.0f);
    EXPECT_TRUE(m_screen.IsHintVisible());
}

TEST_F(BlinkTest, TheHintBlinksEveryHalfSecondForThreeSecondsThenStaysOn) {
    m_screen.SetRunning(true);
    m_screen.ResetTimers();
    // A quarter is exact in binary, so the sums meet the half-second limit and the 3.0 below
    // without rounding.
    SetFrameDelta(0.25f);
    // A phase toggles only when the accumulator exceeds half a second, so every third quarter second.
    std::vector<bool> phases;
    for (int frame = 0; frame < 18; ++frame) {
        m_screen.UpdateBlink();
        phases.push_back(m_screen.IsHintVisible());
    }
    // The accumulator goes 0.25, 0.5, 0.75 and toggles on the third frame. It then starts from
    // zero, since a carried remainder would make later phases shorter than three frames.
    const std::vector<bool> expected = {true, true, false, false, false, true, true, true, false,
                                        false, false, true, true, true, false, false, false, true};
    EXPECT_EQ(phases, expected);
    // The 18 frames last 4.5 s, but the expected running time is 3.0: half a second for each of
    // the six phase changes.
    EXPECT_EQ(m_screen.GetRunningTime(), 3.0f);  // at exactly 3.0 it still blinks
    // Three more frames complete one more phase and take the running time past the limit. The six
    // after that would include two changes if blinking went on.
    Run(3);
    EXPECT_GT(m_screen.GetRunningTime(), 3.0f);
    for (int frame = 0; frame < 6; ++frame) {
        m_screen.UpdateBlink();
        EXPECT_TRUE(m_screen.IsHintVisible());
    }
}

TEST_F(BlinkTest, AnOffPhaseClearsTheInfoField) {
    m_frame.SetInfoField(u"Press Start to begin", kFieldGreen);
    m_screen.SetRunning(true);
    m_screen.ResetTimers();
    // One frame of 0.6 s exceeds the half second, so a single update reaches the off phase.
    SetFrameDelta(0.6f);
    m_screen.UpdateBlink();
    EXPECT_FALSE(m_screen.IsHintVisible());
    EXPECT_EQ(m_frame.info, "");
    EXPECT_EQ(m_frame.infoColour, kFieldBlack);
}

TEST_F(ScreenTest, AnswerTextsAndHintsGoToTheirFields) {
    CPendingScreen screen(kRecognizeListScreenId);
    screen.ShowCorrectAnswer();
    EXPECT_EQ(m_frame.info, "Correct Answer");
    EXPECT_EQ(m_frame.infoColour, kFieldGreen);
    screen.ShowIncorrectAnswer();
    EXPECT_EQ(m_frame.info, "Incorrect Answer");
    EXPECT_EQ(m_frame.infoColour, kFieldRed);

    // With hints off the status text must stay empty, as the frame started; the same call with
    // hints on then fills it.
    g_OptionsData.bHints = 0;
    screen.ShowHint(u"Click a word");
    EXPECT_EQ(m_frame.status, "");
    g_OptionsData.bHints = 1;
    screen.ShowHint(u"Click a word");
    EXPECT_EQ(m_frame.status, "Click a word");
}

TEST_F(ScreenTest, ResetTipsClearsEveryFlag) {
    CPendingScreen screen(kRecognizeListScreenId);
    screen.NoteWordClicked();
    screen.NoteStopPressed();
    screen.SetRecordingFlag(true);
    screen.NoteTextSelected(true);
    screen.ResetTips();
    for (TipFlag flag : {kTipWordClicked, kTipStopPressed, kTipRecording, kTipTextSelected}) {
        EXPECT_FALSE(screen.GetTipFlag(flag)) << flag;
    }
}

// Uses no fixture, so Update has to work here without the timer and frame services that the other
// tests set up.
TEST(PendingScreen, StaysItselfAndDrawsNothing) {
    for (ScreenId id : {kEditMindmapScreenId, kListenScreenId, kPronunciationScreenId}) {
        CPendingScreen screen(id);
        ScreenId next = 0;
        EXPECT_TRUE(screen.Update(&next));
        EXPECT_EQ(next, id);
    }
}

}  // namespace
