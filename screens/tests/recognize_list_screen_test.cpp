// The word games frame by frame: Start, right and wrong answers, the repeat of a missed word, Stop, the
// four variants, the answer rule and lists the games cannot fully use.
#include <gtest/gtest.h>

#include "mindmap/tests/mind_map_test_support.h"
#include "screens/tests/game_screen_fixture.h"

namespace {

using game_test::GameScreenTest;
using mind_map_test::Draw;

constexpr char kGameHint[] = "Listen to the word being spoken. Click on the answer";

// Start and Stop do not call the game directly: they raise a request flag and run one frame, so
// the game has already acted on the request when they return. State and Target then read the
// result. Tests pair HoldOver with LetGo, because a button still held answers the next question
// too.
class RecognizeListScreenTest : public GameScreenTest {
protected:
    void Start() {
        g_RunState.bStartTestRequest = 1;
        Step();
    }
    void Stop() {
        g_RunState.bStopTestRequest = 1;
        Step();
    }
    GameState State() { return Game().GetGameState(); }
    int Target() { return Game().GetTargetId(); }
    // Cycles through a lesson of three words: 0 gives 1, 1 gives 2 and 2 gives 0. The result
    // differs from id as long as id is 0 to 2, so it is no use for longer lessons.
    int OtherThan(int id) { return (id + 1) % 3; }
    // Frames until the next word is asked after an answer was shown.
    bool UntilAsked() {
        // A false result means the state never came up within the frames StepUntil allows, so
        // callers assert on it instead of reading a stale target.
        return StepUntil([&] { return State() == kGameWaitingForAnswer; });
    }
};

// Between answers the game draws only the frames its steps, texts and timers change: while a right
// answer is shown for its delay, the word spoken and the button let go, the screen rests, and the loop is
// told when the delay ends.
TEST_F(RecognizeListScreenTest, WhileAnAnswerIsShownOnlyTheFramesOfItsChangesAreDrawn) {
    g_RunState.fRightAnswerDelay = 1.5f;
    Choose(kRecognizeListScreenId, kVariantRecognizeList);
    Start();
    ASSERT_EQ(State(), kGameWaitingForAnswer);
    HoldOver(Target(), 0);
    ASSERT_EQ(State(), kGameRightAnswerShown);
    LetGo();
    int drawn = 0, steps = 0;
    while (State() == kGameRightAnswerShown && steps < 200) {
        Step();
        ++steps;
        if (LastFrameDrawn()) ++drawn;
    }
    EXPECT_GT(steps, 50) << "the delay of 1.5 s in frames of 20 ms";
    EXPECT_LT(drawn, 20) << "the frames of the answer's steps and the word's end, not one a frame";
    EXPECT_TRUE(UntilAsked());
}

TEST_F(RecognizeListScreenTest, StartRightAnswerWrongAnswerRepeatAndStop) {
    Choose(kRecognizeListScreenId, kVariantRecognizeList);
    ASSERT_EQ(g_RunState.nCurrentScreen, kRecognizeListScreenId);
    EXPECT_TRUE(Button(kButtonStartTest));
    EXPECT_FALSE(Button(kButtonStopTest));
    EXPECT_EQ(frame.info, "Press Start to begin");
    EXPECT_EQ(frame.status, kGameHint);
    EXPECT_FALSE(g_pObjectManager->IsObjectTextShown(0, 0)) << "no words while the game is stopped";

    Start();
    ASSERT_EQ(State(), kGameWaitingForAnswer);
    EXPECT_FALSE(Button(kButtonStartTest));
    EXPECT_TRUE(Button(kButtonStopTest));
    const int first = Target();
    ASSERT_GE(first, 0);
    EXPECT_EQ(SpokenWord(0), first) << "the asked word is spoken in the options' voice";
    EXPECT_TRUE(g_pObjectManager->IsObjectTextShown(first, 0));
    EXPECT_FALSE(g_pObjectManager->IsObjectTextShown(first, 1));

    // Right.
    HoldOver(first, 0);
    // The state changes while the button is held, but the info and score fields are read one frame
    // later, after the extra Step.
    ASSERT_EQ(State(), kGameRightAnswerShown);
    Step();
    EXPECT_EQ(frame.info, "Correct Answer");
    EXPECT_EQ(frame.infoColour, kFieldGreen);
    EXPECT_EQ(frame.score1, "1");
    EXPECT_EQ(frame.score2, "0");
    EXPECT_TRUE(g_pObjectManager->GetObject(first)->IsRightMarked());
    // The button has to be up before the next word is asked, or the word under the cursor would be
    // taken as the answer to it.
    LetGo();
    ASSERT_TRUE(UntilAsked());
    const int second = Target();
    EXPECT_NE(second, first) << "a rightly answered word moves back in the queue";
    EXPECT_EQ(SpokenWord(0), second);
    EXPECT_FALSE(g_pObjectManager->GetObject(first)->IsRightMarked());

    // Wrong: the clicked word is marked, the asked one is not revealed.
    const int wrong = OtherThan(second);
    HoldOver(wrong, 0);
    ASSERT_EQ(State(), kGameWrongAnswerShown);
    Step();
    EXPECT_EQ(frame.info, "Incorrect Answer");
    EXPECT_EQ(frame.infoColour, kFieldRed);
    // The first count must still be 1: a wrong answer raises only its own count and takes no right
    // answers away.
    EXPECT_EQ(frame.score1, "1");
    EXPECT_EQ(frame.score2, "1");
    EXPECT_TRUE(g_pObjectManager->GetObject(wrong)->IsWrongMarked());
    EXPECT_FALSE(g_pObjectManager->IsHighlighted(second));
    LetGo();
    ASSERT_TRUE(UntilAsked());
    EXPECT_EQ(Target(), second) << "a missed word is asked again at once";
    EXPECT_EQ(SpokenWord(0), second);
    EXPECT_FALSE(g_pObjectManager->GetObject(wrong)->IsWrongMarked());

    Stop();
    EXPECT_EQ(State(), kGameStopped);
    EXPECT_FALSE(Game().IsRunning());
    EXPECT_TRUE(Button(kButtonStartTest));
    EXPECT_FALSE(Button(kButtonStopTest));
    EXPECT_FALSE(g_pObjectManager->IsObjectTextShown(0, 0));
    // The scores are checked only after another frame, while the state and the buttons are already
    // checked in the frame of the Stop request.
    Step();
    EXPECT_EQ(frame.score1, "0");
    EXPECT_EQ(frame.score2, "0");
}

TEST_F(RecognizeListScreenTest, AButtonHeldAcrossTheWrongAnswerDelayAnswersTheRepeatAtOnce) {
    Choose(kRecognizeListScreenId, kVariantRecognizeList);
    Start();
    const int asked = Target();
    HoldOver(OtherThan(asked), 0);
    // One press, one verdict so far. LetGo is deliberately not called from here on, because the
    // held button is what the test is about.
    ASSERT_EQ(Game().GetScoreKeeper().GetWrongCount(), 1);
    // Still held: the frame after the delay asks again, and the same frame takes the held word.
    ASSERT_TRUE(StepUntil([&] { return Game().GetScoreKeeper().GetWrongCount() == 2; }, 80));
    // The second wrong answer was counted without a new press. The asked word is still the same,
    // since a missed word keeps its turn until it is answered rightly.
    EXPECT_EQ(State(), kGameWrongAnswerShown);
    EXPECT_EQ(Target(), asked);
}

TEST_F(RecognizeListScreenTest, ChoosingAnotherVariantMidGameStopsItAndClearsTheScores) {
    Choose(kRecognizeListScreenId, kVariantRecognizeList);
    Start();
    HoldOver(Target(), 0);
    Step();
    ASSERT_EQ(frame.score1, "1");
    LetGo();
    // No Stop request comes first: choosing the variant alone has to end the running game, enable
    // Start again and put back the opening prompt.
    Choose(kRecognizeListScreenId, kVariantLearnListPart2);
    EXPECT_EQ(g_RunState.nCurrentVariant, kVariantLearnListPart2);
    EXPECT_EQ(State(), kGameStopped);
    EXPECT_FALSE(Game().IsRunning());
    EXPECT_TRUE(Button(kButtonStartTest));
    EXPECT_EQ(frame.info, "Press Start to begin");
    Step();
    EXPECT_EQ(frame.score1, "0");
    EXPECT_EQ(frame.score2, "0");
    // The keeper's own count is checked as well as the field, so a field that merely shows 0 over
    // an old count would fail.
    EXPECT_EQ(Game().GetScoreKeeper().GetRightCount(), 0);
}

// What each variant shows in the scene, speaks and writes as a hint while a word is asked.
struct VariantCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters googletest accepts there.
    const char* name;
    GameVariant variant;
    // One of the two text sides, 0 or 1. The test derives the side that must stay hidden as 1 -
    // shownSide.
    int shownSide;
    bool spoken;
    // Where a variant has a hint, it is the side not shown in the scene: ReadList shows side 1 and
    // hints side 0, LearnListPart1 the other way round.
    int hintSide;  // -1: no hint
};

// googletest finds this overload by argument lookup and prints the variant's name in failure
// messages instead of the bytes of the struct.
void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.name; }

class GameVariants : public RecognizeListScreenTest, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(GameVariants, ShowSpeakAndHintAsTheVariantSays) {
    const VariantCase& c = GetParam();
    Choose(kRecognizeListScreenId, c.variant);
    Start();
    const int asked = Target();
    ASSERT_GE(asked, 0);
    Step();
    for (int id = 0; id < 3; ++id) {
        EXPECT_EQ(g_pObjectManager->IsObjectTextShown(id, c.shownSide), true);
        EXPECT_EQ(g_pObjectManager->IsObjectTextShown(id, 1 - c.shownSide), false);
    }
    // Compares two truth values, so for a silent variant it would also pass if some other word
    // were spoken. The check for -1 below closes that gap by demanding that nothing is spoken at
    // all.
    EXPECT_EQ(SpokenWord(0) == asked, c.spoken);
    if (!c.spoken) {
        EXPECT_EQ(SpokenWord(0), -1);
    }
    // The expected hint is taken from the object itself and turned into UTF-8, because the
    // recorded field holds UTF-8. A variant without a hint must leave the field empty.
    const std::string hint = c.hintSide < 0 ? "" : WideToUtf8(g_pObjectManager->GetObjectText(asked, c.hintSide));
    EXPECT_EQ(frame.info, hint);

    // A wrong answer and its repeat: a silent variant stays silent.
    HoldOver(OtherThan(asked), c.shownSide);
    ASSERT_EQ(State(), kGameWrongAnswerShown);
    LetGo();
    ASSERT_TRUE(UntilAsked());
    EXPECT_EQ(SpokenWord(0) == asked, c.spoken);
    if (c.hintSide < 0) {
        // Nothing but the verdicts ever reaches the info field.
        Steps(3);
        EXPECT_EQ(frame.info, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, GameVariants,
    ::testing::Values(VariantCase{"ReadList", kVariantReadList, 1, false, 0},
                      VariantCase{"LearnListPart1", kVariantLearnListPart1, 0, true, 1},
                      VariantCase{"RecognizeList", kVariantRecognizeList, 0, true, -1},
                      VariantCase{"LearnListPart2", kVariantLearnListPart2, 1, true, -1}),
    [](const ::testing::TestParamInfo<VariantCase>& c) { return std::string(c.param.name); });

TEST_F(RecognizeListScreenTest, TheHintBlinksForThreeSecondsAndThenStays) {
    Choose(kRecognizeListScreenId, kVariantReadList);
    Start();
    const std::string hint = WideToUtf8(g_pObjectManager->GetObjectText(Target(), 0));
    // Counts frames with an empty field against frames with the hint. Both must pass 40 out of
    // 140, which proves real blinking without fixing its exact rhythm.
    int off = 0, on = 0;
    for (int f = 0; f < 140; ++f) {  // 2.8 s
        Step();
        (frame.info.empty() ? off : on) += 1;
        if (!frame.info.empty()) {
            EXPECT_EQ(frame.info, hint);
        }
    }
    EXPECT_GT(off, 40);
    EXPECT_GT(on, 40);
    // At 20 ms a frame, 140 + 40 frames make 3.6 s, well past the three seconds of blinking. The
    // next 60 frames must then all show the hint.
    Steps(40);
    for (int f = 0; f < 60; ++f) {
        Step();
        EXPECT_EQ(frame.info, hint) << "frame " << f << " after the blinking time";
    }
}

// The asked word is always object 0 here: the generator leaves the queue in slot order.
class AnswerRule : public RecognizeListScreenTest {
protected:
    // Hands the mind map a generator that takes its numbers from a script, so the tests decide the
    // shuffle at Start and the place a rightly answered word moves to.
    CMindMapManager::RandomFunction Random() const override { return &mind_map_test::ScriptedRandom; }
    // The script is emptied before the lesson is set, so draws left by an earlier test cannot
    // steer this one.
    void SetUp() override {
        RecognizeListScreenTest::SetUp();
        mind_map_test::Script().clear();
        // 0 and 1 share their foreign text; 2 shares only its English text with 0.
        UseLesson({{u"uno", u"one"}, {u"uno", u"single"}, {u"dos", u"one"}}, {0, 1, 2});
    }
};

TEST_F(AnswerRule, TheSameObjectOrTheSameForeignTextIsRightTheSameEnglishTextIsNot) {
    struct Case {
        int clicked;
        int side;
        bool right;
    };
    // The asked word is object 0, "uno"/"one". On side 1, object 1 reads "single" and is still
    // right, because its foreign text is "uno" too; object 2 reads "one" like the asked word and
    // is still wrong, because its foreign text is "dos".
    for (const Case c : {Case{0, 0, true}, Case{1, 0, true}, Case{2, 0, false}, Case{1, 1, true}, Case{2, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "clicked " << c.clicked << " on side " << c.side);
        // The side decides the variant: RecognizeList shows side 0 and LearnListPart2 side 1, so
        // the clicked text is really in the scene.
        Choose(kRecognizeListScreenId, c.side == 0 ? kVariantRecognizeList : kVariantLearnListPart2);
        // Has to be scripted before Start, which uses up these draws when it shuffles the queue of
        // three.
        mind_map_test::ScriptDraws(mind_map_test::IdentityShuffle(3));
        Start();
        ASSERT_EQ(Target(), 0);
        // These draws are for re-queueing after a right answer. A missed word stays in front, at
        // place 0, so nothing is scripted for it.
        if (c.right) mind_map_test::ScriptDraws({{1, 0}, {10, 0}});  // back half: place 1
        HoldOver(c.clicked, c.side);
        EXPECT_EQ(State(), c.right ? kGameRightAnswerShown : kGameWrongAnswerShown);
        EXPECT_EQ(Game().GetScoreKeeper().GetRightCount(), c.right ? 1 : 0);
        EXPECT_EQ(Game().GetScoreKeeper().GetWrongCount(), c.right ? 0 : 1);
        const CSceneObject* clicked = g_pObjectManager->GetObject(c.clicked);
        EXPECT_EQ(clicked->IsRightMarked(), c.right);
        EXPECT_EQ(clicked->IsWrongMarked(), !c.right);
        // The asked word, not the clicked one, is re-queued.
        EXPECT_EQ(map->GetTestQueueId(c.right ? 1 : 0), 0);
        EXPECT_EQ(map->GetTestQueueInterval(0), c.right ? 0 : 2);
        // A leftover draw would mean the game drew fewer numbers than scripted, for example by not
        // shuffling or not re-queueing.
        EXPECT_TRUE(mind_map_test::Script().empty());
        LetGo();
        // Another variant re-enters the screen, which stops the game.
        Choose(kRecognizeListScreenId, kVariantReadList);
    }
}

TEST_F(RecognizeListScreenTest, AnEmptyListDisablesStartAndAForcedStartAsksNothing) {
    // The lesson has three words but the list has no rows, so it is the list and not the lesson
    // that leaves nothing to ask.
    UseLesson({{u"uno", u"one"}, {u"dos", u"two"}, {u"tres", u"three"}}, {});
    Choose(kRecognizeListScreenId, kVariantRecognizeList);
    EXPECT_FALSE(Button(kButtonStartTest));
    EXPECT_FALSE(Button(kButtonStopTest));
    // Raises the request flag although the Start button is disabled, which a user could not do
    // through the button.
    Start();
    EXPECT_FALSE(Game().IsRunning());
    EXPECT_EQ(Target(), -1);
    EXPECT_TRUE(Button(kButtonStopTest)) << "Stop stays enabled until pressed";
    Steps(3);
    EXPECT_EQ(SpokenWord(0), -1);
}

TEST_F(RecognizeListScreenTest, RowsOutsideTheLessonAreNeverAsked) {
    // Row 99 points past the three words of the lesson. The list still counts three rows, but the
    // test queue takes in only words 0 and 2.
    UseLesson({{u"uno", u"one"}, {u"dos", u"two"}, {u"tres", u"three"}}, {0, 99, 2});
    ASSERT_EQ(list->nWordCount, 3);
    Choose(kRecognizeListScreenId, kVariantRecognizeList);
    Start();
    ASSERT_EQ(map->GetTestQueueCount(), 2);
    // Four right answers from a queue of two words send it round more than once, so a bad row
    // could not hide at its far end.
    for (int answer = 0; answer < 4; ++answer) {
        const int asked = Target();
        ASSERT_TRUE(g_pObjectManager->IsWord(asked));
        HoldOver(asked, 0);
        LetGo();
        ASSERT_TRUE(UntilAsked());
    }
    EXPECT_EQ(Game().GetScoreKeeper().GetRightCount(), 4);
}

TEST_F(RecognizeListScreenTest, AWordWithoutRecordingsIsPassedOverAndTheGameGoesOn) {
    UseLesson({{u"uno", u"one"}, {u"dos", u"two"}, {u"tres", u"three"}}, {0, 1, 2});
    // Entry 1's recordings are gone from the sound table.
    g_pObjectManager->SetObjectSound(1, 1500, 0);
    g_pObjectManager->SetObjectSound(1, 1500, 1);
    Choose(kRecognizeListScreenId, kVariantRecognizeList);
    Start();
    for (int answer = 0; answer < 5; ++answer) {
        const int asked = Target();
        // With three words and five right answers word 1 would get its turn, so it must have been
        // skipped and not just be waiting at the back.
        ASSERT_NE(asked, 1);
        EXPECT_EQ(SpokenWord(0), asked);
        HoldOver(asked, 0);
        LetGo();
        ASSERT_TRUE(UntilAsked());
    }
    // Five answers, five points: passing over the silent word counts neither as an answer nor as a
    // reason to stop.
    EXPECT_EQ(Game().GetScoreKeeper().GetRightCount(), 5);
    EXPECT_TRUE(Game().IsRunning());
}

}  // namespace

namespace {

// A paused game stands still: no answer is taken and nothing is asked until Start test runs it again.
TEST_F(RecognizeListScreenTest, APausedGameTakesNoAnswerUntilTheNextStart) {
    Choose(kRecognizeListScreenId, kVariantRecognizeList);
    Start();
    ASSERT_EQ(State(), kGameWaitingForAnswer);
    const int asked = Target();
    Game().PauseGame();
    EXPECT_EQ(State(), 3);
    HoldOver(asked, 0);
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(State(), 3);
    EXPECT_EQ(frame.score1, "0");
    EXPECT_FALSE(g_pObjectManager->GetObject(asked)->IsRightMarked());
    LetGo();
    Start();
    EXPECT_EQ(State(), kGameWaitingForAnswer);
}

}  // namespace
