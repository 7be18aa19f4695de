// The Listen screen frame by frame: Start plays the list in row order over and over in the voice the
// options choose, Stop ends it, and a click speaks a word while idle.
#include <gtest/gtest.h>

#include <utility>

#include "rlib/virtual_keys.h"
#include "screens/tests/game_screen_fixture.h"

namespace {

using game_test::GameScreenTest;

constexpr char kListenHint[] = "Press start to hear all words spoken in turn. Click on any word to hear it.";

class ListenScreenTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure is
        // tested here before the screen is chosen on a half-built fixture.
        if (HasFatalFailure()) return;
        Choose(kListenScreenId, kNoVariant);
    }

    // One word as it was heard. The defaulted comparison covers all three fields, so whole
    // sequences can be compared at once, and the stream operator below makes a mismatch readable
    // in the test output.
    struct Heard {
        int word;
        int voice;
        std::string info;
        bool operator==(const Heard&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& os, const Heard& h) {
        return os << "{" << h.word << ", voice " << h.voice << ", " << h.info << "}";
    }

    // Each word as it starts being spoken, with the voice and the info field of that frame.
    std::vector<Heard> Listen(int frames) {
        // Both voices are sampled after each frame; a negative word means that the voice is
        // silent. A word lasting several frames is recorded once, because an entry is added only
        // when word or voice differs from the last one: frames 0, 0, 1, 1 give two entries. A list
        // of a single word in one voice would therefore give one entry however often it repeats.
        std::vector<Heard> heard;
        for (int f = 0; f < frames; ++f) {
            Step();
            for (int voice = 0; voice < 2; ++voice) {
                const int word = SpokenWord(voice);
                if (word < 0) continue;
                EXPECT_EQ(HighlightedWord(), word) << "the highlight follows the voice";
                const Heard now{word, voice, frame.info};
                if (heard.empty() || !(heard.back().word == word && heard.back().voice == voice)) heard.push_back(now);
            }
        }
        return heard;
    }
};

TEST_F(ListenScreenTest, StartPlaysTheListInRowOrderWithItsEnglishTextsAndLoopsUntilStop) {
    EXPECT_EQ(g_RunState.nCurrentScreen, kListenScreenId);
    EXPECT_EQ(g_RunState.nHelpTopic, kHelpListen);
    EXPECT_TRUE(Button(kButtonStartTest));
    EXPECT_FALSE(Button(kButtonStopTest));
    EXPECT_EQ(frame.info, "Press Start to listen to all words");
    EXPECT_EQ(frame.status, kListenHint);
    EXPECT_TRUE(g_pObjectManager->IsObjectTextShown(0, 0));
    EXPECT_TRUE(g_pObjectManager->IsObjectTextShown(0, 1));

    // The request is only a flag; it takes effect in the next Step, here the first one inside
    // Listen.
    g_RunState.bStartTestRequest = 1;
    const std::vector<Heard> heard = Listen(40);
    EXPECT_FALSE(Button(kButtonStartTest));
    EXPECT_TRUE(Button(kButtonStopTest));
    // This must stop the test when it fails, since the range begin() + 5 below would run past a
    // shorter vector.
    ASSERT_GE(heard.size(), 5u);
    // Entries four and five repeat words 0 and 1, which proves the wrap from the last row to the
    // first.
    const std::vector<Heard> expected = {
        {0, 0, "one"}, {1, 0, "two"}, {2, 0, "three"}, {0, 0, "one"}, {1, 0, "two"}};
    EXPECT_EQ(std::vector<Heard>(heard.begin(), heard.begin() + 5), expected);

    g_RunState.bStopTestRequest = 1;
    Step();
    EXPECT_TRUE(Button(kButtonStartTest));
    EXPECT_FALSE(Button(kButtonStopTest));
    EXPECT_EQ(frame.info, "");
    EXPECT_TRUE(Listen(20).empty()) << "nothing is spoken after Stop";
    EXPECT_EQ(HighlightedWord(), -1);
}

TEST_F(ListenScreenTest, PlayAllSpeaksInTheVoiceTheOptionsChoose) {
    struct Case {
        uint8_t alternate, voice;
        std::vector<int> voices;  // of words 0, 1, 2 in turn
    };
    // The option and the voice run opposite ways: bVoice 1 is heard as voice 0, and bVoice 0 as
    // voice 1. With alternation on the list is left empty, as only the change from word to word is
    // checked, not which voice begins.
    for (const Case& c : {Case{0, 1, {0, 0, 0}}, Case{0, 0, {1, 1, 1}}, Case{1, 0, {}}}) {
        g_OptionsData.bAlternateVoices = c.alternate;
        g_OptionsData.bVoice = c.voice;
        g_RunState.bStartTestRequest = 1;
        const std::vector<Heard> heard = Listen(20);
        // Playback is stopped before the next case, so each case begins with a new Start under its
        // own options.
        g_RunState.bStopTestRequest = 1;
        Step();
        ASSERT_GE(heard.size(), 3u);
        if (!c.voices.empty()) {
            for (size_t i = 0; i < 3; ++i) EXPECT_EQ(heard[i].voice, c.voices[i]) << "word " << i;
        } else {
            // Alternating: every word in the other voice than the one before.
            EXPECT_NE(heard[0].voice, heard[1].voice);
            EXPECT_NE(heard[1].voice, heard[2].voice);
        }
    }
}

TEST_F(ListenScreenTest, AClickWhileIdleSpeaksTheWordsFirstRecordingAndShowsItsEnglishText) {
    g_OptionsData.bVoice = 0;  // play-all would use recording 1; a click always takes recording 0
    MoveCursor(LabelCentre(2, 0));
    Steps(2);
    Press();
    Step();
    EXPECT_EQ(SpokenWord(0), 2);
    EXPECT_EQ(HighlightedWord(), 2);
    EXPECT_EQ(frame.info, "three");
    EXPECT_TRUE(g_pListenScreen->GetTipFlag(kTipWordClicked));
    Release();
    // The frames outlast the word, so the highlight has to clear without further input.
    Steps(15);
    EXPECT_EQ(HighlightedWord(), -1) << "the highlight ends with the word";
    EXPECT_EQ(frame.info, "");

    // While the list is played, clicks do not interrupt it.
    g_RunState.bStartTestRequest = 1;
    Step();
    // With bVoice 0 the list plays in voice 1, which leaves voice 0 free to reveal a click. The
    // cursor still rests on word 2, so a click that was accepted would show there.
    ASSERT_EQ(SpokenWord(1), 0);
    Press();
    Step();
    EXPECT_NE(SpokenWord(0), 2);
    Release();
}

TEST_F(ListenScreenTest, SpaceAndReturnOverAWordSpeakItLikeAClick) {
    struct Case {
        uint8_t key;
        int word;
    };
    // The left button goes through the same virtual key route as the two keys, so all three are
    // held to one result.
    for (const Case c : {Case{vk::Space, 0}, Case{vk::Return, 1}, Case{vk::LeftButton, 2}}) {
        SCOPED_TRACE(testing::Message() << "key " << int(c.key));
        MoveCursor(LabelCentre(c.word, 0));
        Steps(2);
        // Silence is required first; otherwise a word left over from the previous case could pass
        // for the answer to this key.
        ASSERT_EQ(SpokenWord(0), -1);
        g_pInputManager->OnVirtualKey(c.key, true);
        Step();
        EXPECT_EQ(SpokenWord(0), c.word);
        g_pInputManager->OnVirtualKey(c.key, false);
        Steps(15);  // the word ends
    }
    // A key away from every word speaks nothing.
    MoveCursor({2, 2, 0});
    Steps(2);
    g_pInputManager->OnVirtualKey(vk::Space, true);
    Step();
    EXPECT_EQ(SpokenWord(0), -1);
    g_pInputManager->OnVirtualKey(vk::Space, false);
}

// Both flags are set before a single Step, so the screen meets them together and Stop has to win:
// no word starts and clicking stays enabled.
TEST_F(ListenScreenTest, StartAndStopInTheSameFrameLeaveItIdle) {
    g_RunState.bStartTestRequest = 1;
    g_RunState.bStopTestRequest = 1;
    Step();
    EXPECT_TRUE(Button(kButtonStartTest));
    EXPECT_FALSE(Button(kButtonStopTest));
    EXPECT_TRUE(speech->IsIdle());
    EXPECT_EQ(HighlightedWord(), -1);
    EXPECT_TRUE(g_pMindMapManager->IsClickToPlay());
}

TEST_F(ListenScreenTest, AListWithoutWordsDisablesStartAndRowsOutsideTheLessonAreNotPlayed) {
    UseLesson({{u"uno", u"one"}, {u"dos", u"two"}, {u"tres", u"three"}}, {});
    // Going to another screen and back makes the Listen screen start again with the lesson just
    // set.
    Choose(kEditMindmapScreenId, kNoVariant);
    Choose(kListenScreenId, kNoVariant);
    EXPECT_FALSE(Button(kButtonStartTest));

    // The lesson has entries 0 to 2, so row 99 points outside it and is passed over; the rows 2
    // and 0 remain and play as "three", "one", "three".
    UseLesson({{u"uno", u"one"}, {u"dos", u"two"}, {u"tres", u"three"}}, {2, 99, 0});
    Choose(kEditMindmapScreenId, kNoVariant);
    Choose(kListenScreenId, kNoVariant);
    EXPECT_TRUE(Button(kButtonStartTest));
    g_RunState.bStartTestRequest = 1;
    const std::vector<Heard> heard = Listen(30);
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard[0].info, "three");
    EXPECT_EQ(heard[1].info, "one");
    // The third word shows that the loop returns to the first row with the bad row still in the
    // list.
    EXPECT_EQ(heard[2].info, "three");
}

}  // namespace
