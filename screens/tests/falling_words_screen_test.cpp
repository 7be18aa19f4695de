// The falling-words game in-process, though no menu selects it: words dropping one at a time, the asked
// word clicked on its way down or missed at the bottom, with every random choice scripted.
#include "screens/falling_words_screen.h"

#include <gtest/gtest.h>

#include <deque>

#include "screens/tests/game_screen_fixture.h"

namespace {

using game_test::GameScreenTest;

// The generator the screen and the mind-map manager share in these tests: a draw of 0..400 (whether the
// asked word drops next) takes the next scripted answer or 0; every other draw (the queue's shuffle and
// the choice of a falling word) takes the next scripted word row or the default row.
std::deque<int> g_askDraws;
std::deque<int> g_wordDraws;
int g_defaultWordRow = 1;

int ScriptedRandom(int n) {
    std::deque<int>& script = n == 400 ? g_askDraws : g_wordDraws;
    if (script.empty()) return n == 400 ? 0 : g_defaultWordRow;
    const int value = script.front();
    script.pop_front();
    return value;
}

class FallingWordsScreenTest : public GameScreenTest {
protected:
    CMindMapManager::RandomFunction Random() const override { return &ScriptedRandom; }

    void SetUp() override {
        g_askDraws.clear();
        g_wordDraws = {0, 0, 0, 0, 0, 0};  // the queue's shuffle leaves the list's order
        g_defaultWordRow = 1;
        GameScreenTest::SetUp();
        if (HasFatalFailure()) return;
        g_pFallingWordsScreen = new CFallingWordsScreen(&ScriptedRandom);
        // The slow test speed: words fall at 1.24 units a second, slow enough to be clicked.
        g_RunState.fRightAnswerDelay = 3.5f;
        g_RunState.fWrongAnswerDelay = 1.0f;
        Choose(kFallingWordsScreenId, kVariantRecognizeList);
    }
    void TearDown() override {
        delete g_pFallingWordsScreen;
        g_pFallingWordsScreen = nullptr;
        GameScreenTest::TearDown();
    }

    CFallingWordsScreen& Falling() { return *static_cast<CFallingWordsScreen*>(g_pFallingWordsScreen); }
    void Start() {
        g_RunState.bStartTestRequest = 1;
        Step();
    }
    // The slot holding a word, or null.
    const CFallingWordsScreen::Slot* SlotOf(int word) {
        for (int i = 0; i < CFallingWordsScreen::kSlots; ++i) {
            const CFallingWordsScreen::Slot& s = Falling().GetSlot(i);
            if (s.bFree == 0 && s.nWord == word) return &s;
        }
        return nullptr;
    }
    int WordsAbove(float y) {
        int n = 0;
        for (int i = 0; i < CFallingWordsScreen::kSlots; ++i)
            if (Falling().GetSlot(i).bFree == 0 && Falling().GetSlot(i).y > y) ++n;
        return n;
    }
};

TEST_F(FallingWordsScreenTest, EnteringStopsTheGameAndStartAsksTheHeadWordAndDropsWords) {
    ASSERT_EQ(g_RunState.nCurrentScreen, kFallingWordsScreenId);
    EXPECT_EQ(Falling().GetGameState(), kGameStopped);
    EXPECT_TRUE(Button(kButtonStartTest));
    EXPECT_FALSE(Button(kButtonStopTest));
    EXPECT_FALSE(Falling().IsDropping());

    Start();
    EXPECT_EQ(Falling().GetGameState(), kGameWaitingForAnswer);
    EXPECT_TRUE(Falling().IsDropping());
    EXPECT_EQ(Falling().GetTargetId(), 0);
    EXPECT_EQ(SpokenWord(0), 0) << "the asked word is spoken";
    EXPECT_FALSE(Button(kButtonStartTest));
    EXPECT_TRUE(Button(kButtonStopTest));
    Step();
    const CFallingWordsScreen::Slot* slot = SlotOf(1);
    ASSERT_NE(slot, nullptr) << "the drawn word drops";
    EXPECT_LT(slot->y, 18.0f);
    EXPECT_TRUE(g_pObjectManager->IsObjectTextShown(1, 0));
    EXPECT_FALSE(g_pObjectManager->IsObjectTextShown(1, 1)) << "the variant shows the foreign side only";

    g_RunState.bStopTestRequest = 1;
    Step();
    EXPECT_EQ(Falling().GetGameState(), kGameStopped);
    EXPECT_FALSE(Falling().IsDropping());
}

TEST_F(FallingWordsScreenTest, WordsEnterOneAtATimeAndAnUnaskedWordLeavesTheScoreAlone) {
    g_defaultWordRow = 2;  // word 2 first, then word 1 while 2 is in the air
    g_wordDraws.push_back(2);
    Start();
    bool sawTwoInAir = false;
    for (int n = 0; n < 1200; ++n) {
        if (n == 10) g_defaultWordRow = 1;
        Step();
        ASSERT_LE(WordsAbove(14.0f), 1) << "frame " << n;
        if (SlotOf(1) && SlotOf(2)) sawTwoInAir = true;
    }
    EXPECT_TRUE(sawTwoInAir) << "a second word drops once the first is below 14";
    EXPECT_EQ(Falling().GetScoreKeeper().GetRightCount(), 0);
    EXPECT_EQ(Falling().GetScoreKeeper().GetWrongCount(), 0);
    EXPECT_EQ(Falling().GetGameState(), kGameWaitingForAnswer);
    EXPECT_EQ(Falling().GetTargetId(), 0);
}

TEST_F(FallingWordsScreenTest, TheAskedWordMissedAtTheBottomCostsOneWrongAndStaysAsked) {
    g_askDraws = {0, 5};  // the second chance: the asked word drops once the first word is below 14
    Start();
    ASSERT_TRUE(StepUntil([&] { return SlotOf(0) != nullptr; }, 400)) << "the asked word drops";
    EXPECT_EQ(WordsAbove(14.0f), 1);
    int frames = 0;
    while (SlotOf(0) && SlotOf(0)->bFalling && frames++ < 2000) Step();
    const CFallingWordsScreen::Slot* missed = SlotOf(0);
    ASSERT_NE(missed, nullptr);
    EXPECT_EQ(missed->bWrong, 1);
    EXPECT_LT(missed->y, -6.0f);
    EXPECT_EQ(Falling().GetScoreKeeper().GetWrongCount(), 1);
    EXPECT_EQ(Falling().GetScoreKeeper().GetRightCount(), 0);
    EXPECT_EQ(SpokenWord(0), 0) << "the missed word is spoken again";
    EXPECT_TRUE(g_pObjectManager->IsHighlighted(0));
    // The mark lasts a second; the word stays asked and the game keeps waiting.
    Steps(60);
    EXPECT_EQ(SlotOf(0), nullptr);
    EXPECT_EQ(Falling().GetTargetId(), 0);
    EXPECT_EQ(Falling().GetGameState(), kGameWaitingForAnswer);
    EXPECT_EQ(Falling().GetScoreKeeper().GetWrongCount(), 1);
}

TEST_F(FallingWordsScreenTest, ClickingTheAskedWordIsRightAndAnotherWordIsWrong) {
    g_askDraws = {5};
    Start();
    Step();
    ASSERT_NE(SlotOf(0), nullptr);
    const float middle = g_pCameraManager->GetEye()->y;
    ASSERT_TRUE(StepUntil([&] { return SlotOf(0)->y < middle + 1.0f; }, 1500)) << "down into the view";
    HoldOver(0, 0);
    ASSERT_EQ(Falling().GetGameState(), kGameRightAnswerShown);
    EXPECT_EQ(Falling().GetScoreKeeper().GetRightCount(), 1);
    EXPECT_EQ(SlotOf(0)->bRight, 1);
    EXPECT_EQ(SlotOf(0)->bFalling, 0) << "a clicked word stops falling";
    Step();
    EXPECT_EQ(frame.info, "Correct Answer");
    LetGo();
    // The right answer shows for one second, then the next head word is asked.
    ASSERT_TRUE(StepUntil([&] { return Falling().GetGameState() == kGameWaitingForAnswer; }, 80));
    const int next = Falling().GetTargetId();
    EXPECT_NE(next, 0);

    // Word 1 drops as the random word; clicking it while another word is asked is wrong.
    const int wrongWord = next == 1 ? 2 : 1;
    g_defaultWordRow = wrongWord;
    ASSERT_TRUE(StepUntil([&] { return SlotOf(wrongWord) && SlotOf(wrongWord)->y < middle + 1.0f; }, 1500));
    // The asked word may have fallen past the bottom meanwhile, which counted as a miss of its own.
    const int wrongBefore = Falling().GetScoreKeeper().GetWrongCount();
    HoldOver(wrongWord, 0);
    ASSERT_EQ(Falling().GetGameState(), kGameWrongAnswerShown);
    EXPECT_EQ(Falling().GetScoreKeeper().GetWrongCount(), wrongBefore + 1);
    EXPECT_EQ(Falling().GetScoreKeeper().GetRightCount(), 1);
    EXPECT_EQ(SlotOf(wrongWord)->bWrong, 1);
    LetGo();
    ASSERT_TRUE(StepUntil([&] { return Falling().GetGameState() == kGameWaitingForAnswer; }, 80));
    EXPECT_EQ(Falling().GetTargetId(), next) << "after a wrong answer the same word is asked again";
}

TEST_F(FallingWordsScreenTest, TheFallSpeedFollowsTheRightAnswerDelay) {
    const struct {
        float delay, speed;
    } cases[] = {{3.5f, 0.3f}, {3.0f, 0.5f}, {2.25f, 0.5f}, {1.01f, 0.5f}, {1.0f, 0.9f}};
    for (const auto& c : cases) {
        g_RunState.fRightAnswerDelay = c.delay;
        Step();
        EXPECT_FLOAT_EQ(Falling().GetFallSpeed(), c.speed) << c.delay;
    }
}

}  // namespace
