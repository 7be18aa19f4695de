// Spell words and Sentence Building frame by frame: a right and a wrong answer in each, with the texts,
// colours, speech and fixed delays they show, typed on the keyboard, clicked on the on-screen keyboard,
// and words dragged into the answer boxes with the mouse.
#include <gtest/gtest.h>

#include <string>

#include "mindmap/text3d_input_link.h"
#include "mindmap/text3d_manager.h"
#include "screens/falling_words_screen.h"
#include "screens/main_menu_screen.h"
#include "screens/sentence_building_screen.h"
#include "screens/spell_words_screen.h"
#include "screens/tests/game_screen_fixture.h"

namespace {

using game_test::GameScreenTest;

class WritingGamesTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        if (HasFatalFailure()) return;
        WideCopy(g_LessonData.szKeyRows[0], kKeyRowWidth, u"unodstr");
        WideCopy(g_LessonData.szKeyRows[1], kKeyRowWidth, u"ehw\u00B4");
        WideCopy(g_LessonData.szShiftKeyRows[0], kKeyRowWidth, u"UNODSTR");
        WideCopy(g_LessonData.szShiftKeyRows[1], kKeyRowWidth, u"EHW\u00B4");
        WideCopy(g_LessonData.szAccentList1, kKeyRowWidth, u"\u00B4o\u00F3");
        scene_test::WriteLetterMeshes(80);
        g_pMeshFontManager->ReleaseManager();
        g_pMeshFontManager->BuildGlyphs();
        scene.Engine().Create(EngineSelection::Only({EngineManager::Text3D}));
        ASSERT_TRUE(scene.Engine().Init(EngineSelection::Only({EngineManager::Text3D})));
        g_pText3DManager->InitKeyboard();
        ASSERT_EQ(g_pInputManager->ConnectTextServices(Text3DInputServices()), nullptr);
        g_pSpellWordsScreen = new CSpellWordsScreen();
        g_pSentenceBuildingScreen = new CSentenceBuildingScreen();
    }
    void TearDown() override {
        g_pCurrentScreen = nullptr;
        delete g_pSpellWordsScreen;
        g_pSpellWordsScreen = nullptr;
        delete g_pSentenceBuildingScreen;
        g_pSentenceBuildingScreen = nullptr;
        scene.Engine().Destroy(EngineSelection::Only({EngineManager::Text3D}));
        GameScreenTest::TearDown();
    }

    void Start() {
        g_RunState.bStartTestRequest = 1;
        Step();
    }
    void Stop() {
        g_RunState.bStopTestRequest = 1;
        Step();
    }
    std::u16string Foreign(int id) const { return g_pObjectManager->GetObjectText(id, 0); }
    std::string English(int id) const { return WideToUtf8(g_pObjectManager->GetObjectText(id, 1)); }
    // Frames while the state stays as it is, at most `limit`; the number of frames it took to change.
    template <typename State>
    int FramesUntilChanged(State state, int limit = 400) {
        const GameState before = state();
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (state() != before) return i;
        }
        return -1;
    }
};

// --- Spell words -----------------------------------------------------------------------------------

class SpellWordsTest : public WritingGamesTest {
protected:
    CSpellWordsScreen& Game() { return *static_cast<CSpellWordsScreen*>(g_pSpellWordsScreen); }
    GameState State() { return Game().GetGameState(); }
    std::u16string BoxText() { return Game().GetEntryBox().GetText(); }
    void Type(const std::u16string& text) {
        for (char16_t c : text) {
            g_pInputManager->OnChar(c);
            Step();
        }
    }
    void PressReturn() {
        g_pInputManager->OnVirtualKey(vk::Return, true);
        Step();
        g_pInputManager->OnVirtualKey(vk::Return, false);
    }
};

TEST_F(SpellWordsTest, ARightAnswerIsGreenSpokenAtOnceAndTheNextWordComesAfterThreeSeconds) {
    Choose(kSpellWordsScreenId, 1);
    ASSERT_EQ(g_RunState.nCurrentScreen, kSpellWordsScreenId);
    EXPECT_TRUE(g_pText3DManager->IsKeyboardOn());
    EXPECT_EQ(frame.status, "Type in the translation of the word or phrase on the top of the screen");
    EXPECT_TRUE(Button(kButtonStartTest));
    Start();
    ASSERT_EQ(State(), kGameWaitingForAnswer);
    const int target = Game().GetTargetId();
    ASSERT_GE(target, 0);
    Step();
    EXPECT_EQ(frame.info, English(target));  // the English text is the question
    EXPECT_EQ(SpokenWord(0), -1);            // and nothing is spoken

    Type(Foreign(target));
    EXPECT_EQ(BoxText(), Foreign(target));
    PressReturn();
    ASSERT_EQ(State(), kGameRightAnswerShown);
    EXPECT_EQ(Game().GetScoreKeeper().GetRightCount(), 1);
    EXPECT_EQ(Game().GetEntryBox().GetTextColour(), 3);
    EXPECT_EQ(SpokenWord(0), target);
    Step();
    EXPECT_EQ(frame.info, "Correct Answer");
    EXPECT_EQ(frame.infoColour, kFieldGreen);

    // 3.0 s strictly exceeded at 20 ms a frame, counted from the answer's frame.
    const int frames = FramesUntilChanged([&] { return State(); });
    EXPECT_GE(frames, 149);
    EXPECT_LE(frames, 151);
    EXPECT_EQ(State(), kGameWaitingForAnswer);
    EXPECT_EQ(BoxText(), u"");
    EXPECT_EQ(Game().GetEntryBox().GetTextColour(), 0);
    EXPECT_TRUE(Game().GetEntryBox().AreKeysEnabled());
}

TEST_F(SpellWordsTest, AWrongAnswerIsRedSpokenAfterThreeSecondsAndAskedAgainWithItsText) {
    Choose(kSpellWordsScreenId, 1);
    Start();
    const int target = Game().GetTargetId();
    const std::u16string wrong = Foreign(target) + u"s";
    Type(wrong);
    PressReturn();
    ASSERT_EQ(State(), kGameWrongAnswerShown);
    EXPECT_EQ(Game().GetScoreKeeper().GetWrongCount(), 1);
    EXPECT_EQ(Game().GetEntryBox().GetTextColour(), 2);
    EXPECT_FALSE(Game().GetEntryBox().AreKeysEnabled());
    EXPECT_EQ(SpokenWord(0), -1);
    Step();
    EXPECT_EQ(frame.info, "Incorrect Answer");
    EXPECT_EQ(frame.infoColour, kFieldRed);
    Type(u"o");  // keys are off while the answer is shown
    EXPECT_EQ(BoxText(), wrong);

    const int frames = FramesUntilChanged([&] { return State(); });
    EXPECT_GE(frames, 140);
    EXPECT_LE(frames, 151);
    EXPECT_EQ(State(), kGameAskAgain);  // for the rest of this frame
    Step();
    EXPECT_EQ(State(), kGameWaitingForAnswer);
    EXPECT_EQ(Game().GetTargetId(), target);  // the same word again
    EXPECT_EQ(SpokenWord(0), target);
    EXPECT_EQ(BoxText(), wrong);              // the wrong text kept for correcting
    EXPECT_EQ(Game().GetEntryBox().GetTextColour(), 0);

    // Corrected with Backspace, it is right.
    g_pInputManager->OnVirtualKey(vk::Backspace, true);
    Step();
    g_pInputManager->OnVirtualKey(vk::Backspace, false);
    PressReturn();
    EXPECT_EQ(State(), kGameRightAnswerShown);
}

TEST_F(SpellWordsTest, CharactersWithoutALetterMeshAreDropped) {
    Choose(kSpellWordsScreenId, 1);
    Start();
    Type(u"u\u263Az\uFFFFn");  // a smiley, a letter the lesson lacks, a code past the character map
    EXPECT_EQ(BoxText(), u"un");
}

TEST_F(SpellWordsTest, EscSubmitsTheEmptyTextAndStopEndsTheGame) {
    Choose(kSpellWordsScreenId, 1);
    Start();
    Type(u"un");
    g_pInputManager->OnVirtualKey(vk::Escape, true);
    Step();
    g_pInputManager->OnVirtualKey(vk::Escape, false);
    EXPECT_EQ(State(), kGameWrongAnswerShown);
    Stop();
    EXPECT_EQ(State(), kGameStopped);
    EXPECT_FALSE(Game().GetEntryBox().IsActive());
    EXPECT_TRUE(Button(kButtonStartTest));
    EXPECT_FALSE(Button(kButtonStopTest));
}

TEST_F(SpellWordsTest, TheOnScreenKeyboardTypesTheClickedKeyWithShiftAndAccents) {
    Choose(kSpellWordsScreenId, 1);
    Start();
    Step();
    auto click = [&](int line, int j) {
        const Text3DLine& l = *g_pText3DManager->GetLine(line);
        MoveCursor(Project((l.pickA[j] + l.pickD[j]) * 0.5f));
        Step();
        Step();
        Press();
        Step();
        Release();
        Step();
    };
    click(20, 0);                       // u
    click(20, 1);                       // n
    click(21, 3);                       // the accent key
    click(20, 2);                       // o, accented
    g_pInputManager->OnVirtualKey(vk::Shift, true);
    Step();
    Step();  // the shifted rows drawn once
    click(24, 4);                       // S
    g_pInputManager->OnVirtualKey(vk::Shift, false);
    Step();
    EXPECT_EQ(BoxText(), u"un\u00F3S");
}

// --- both games ------------------------------------------------------------------------------------

TEST_F(WritingGamesTest, BothGamesHideTheListAndAskWithTheEnglishHintOrWithNone) {
    const struct {
        const char* name;
        CScreen* screen;
    } games[] = {{"Spell words", g_pSpellWordsScreen}, {"Sentence Building", g_pSentenceBuildingScreen}};
    const auto anyShown = [] {
        for (int id = 0; id < kMaxListWords; ++id) {
            const CSceneObject* object = g_pObjectManager->GetObject(id);
            if (object && object->IsShown()) return true;
        }
        return false;
    };
    const auto showList = [] {
        g_pMindMapManager->ShowShapes(true);
        g_pMindMapManager->ShowSide0Text(true);
        g_pMindMapManager->ShowSide1Text(true);
    };
    for (const auto& game : games) {
        SCOPED_TRACE(game.name);
        auto& writing = *static_cast<CWritingGameScreen*>(game.screen);
        showList();
        ASSERT_TRUE(anyShown());
        writing.SelectVariant2();
        EXPECT_FALSE(writing.HintsSide1());
        EXPECT_FALSE(writing.HintsSide0());
        EXPECT_FALSE(anyShown());
        EXPECT_FALSE(g_pObjectManager->IsDrawingShapes());
        showList();
        writing.SelectVariant1();
        EXPECT_TRUE(writing.HintsSide1());
        EXPECT_FALSE(writing.HintsSide0());
        EXPECT_FALSE(anyShown());
        EXPECT_FALSE(g_pObjectManager->IsDrawingShapes());
    }
}

// --- Sentence Building -----------------------------------------------------------------------------

class SentenceBuildingTest : public WritingGamesTest {
protected:
    CSentenceBuildingScreen& Game() { return *static_cast<CSentenceBuildingScreen*>(g_pSentenceBuildingScreen); }
    GameState State() { return Game().GetGameState(); }
    CSentenceBuilder& Board() { return Game().GetBoard(); }
    int FindWord(const std::u16string& text, bool same) {
        for (int i = 0; i < Board().GetPoolSize(); ++i) {
            if ((text == Board().GetWord(i).szText) == same) return i;
        }
        return -1;
    }
    // Drags pool word i with the mouse and lets it go over box b.
    void DragIntoBox(int i, int b) {
        const BoardWord& w = Board().GetWord(i);
        MoveCursor(Project({w.x + w.fWidth / 2, w.y + 0.1f, w.z}));
        Step();
        Step();
        Press();
        Step();  // the button is seen held by the input of this frame
        Step();  // and the drag starts in the next frame's draw
        EXPECT_EQ(Board().GetDraggedWord(), i);
        const ScreenRect& r = Board().GetBox(b).box;
        MoveCursor({(r.left + r.right) / 2 * kWidth, (r.top + r.bottom) / 2 * kHeight, 0});
        Step();
        Step();
        Release();
        Step();  // the release is polled
        Step();  // the word is dropped in the draw and the board judged in the update
    }
};

TEST_F(SentenceBuildingTest, TheRightWordInTheBoxIsGreenAndSpokenAndTheNextSentenceFollows) {
    Choose(kSentenceBuildingScreenId, 1);
    ASSERT_EQ(g_RunState.nCurrentScreen, kSentenceBuildingScreenId);
    EXPECT_FALSE(g_pText3DManager->IsKeyboardOn());
    EXPECT_EQ(frame.status, "Drag the words and drop them into the boxes to make the answer.");
    EXPECT_FALSE(Board().IsShown());
    Start();
    ASSERT_EQ(State(), kGameWaitingForAnswer);
    const int target = Game().GetTargetId();
    EXPECT_TRUE(Board().IsShown());
    EXPECT_EQ(std::u16string(Board().GetSentence()), Foreign(target));
    EXPECT_EQ(Board().GetBoxCount(), 1);
    Step();
    EXPECT_EQ(frame.info, English(target));

    const int right = FindWord(Foreign(target), true);
    ASSERT_GE(right, 0);
    DragIntoBox(right, 0);
    ASSERT_EQ(State(), kGameRightAnswerShown);
    EXPECT_EQ(Game().GetScoreKeeper().GetRightCount(), 1);
    EXPECT_EQ(Board().GetPlacedStyle(), 3);
    EXPECT_FALSE(Board().IsEnabled());
    EXPECT_EQ(SpokenWord(0), target);
    Step();  // the answer text is shown by the next draw
    EXPECT_EQ(frame.info, "Correct Answer");
    EXPECT_EQ(frame.infoColour, kFieldGreen);

    const int frames = FramesUntilChanged([&] { return State(); });
    EXPECT_GE(frames, 140);
    EXPECT_LE(frames, 151);
    EXPECT_EQ(State(), kGameWaitingForAnswer);
    EXPECT_TRUE(Board().IsEnabled());
    EXPECT_EQ(Board().GetPlacedStyle(), 0);
    EXPECT_EQ(std::u16string(Board().GetSentence()), Foreign(Game().GetTargetId()));
}

TEST_F(SentenceBuildingTest, AWrongWordIsRedThenTheSentenceIsSpokenAndSetUpAgain) {
    Choose(kSentenceBuildingScreenId, 1);
    Start();
    const int target = Game().GetTargetId();
    int wrong = FindWord(Foreign(target), false);
    for (int tries = 0; wrong < 0 && tries < 10; ++tries) {  // a pool of decoys that all equal the word
        Board().Setup(Foreign(target).c_str());
        wrong = FindWord(Foreign(target), false);
    }
    ASSERT_GE(wrong, 0);
    Step();
    DragIntoBox(wrong, 0);
    ASSERT_EQ(State(), kGameWrongAnswerShown);
    EXPECT_EQ(Game().GetScoreKeeper().GetWrongCount(), 1);
    EXPECT_EQ(Board().GetPlacedStyle(), 2);
    EXPECT_EQ(SpokenWord(0), -1);
    Step();
    EXPECT_EQ(frame.info, "Incorrect Answer");
    EXPECT_EQ(frame.infoColour, kFieldRed);

    const int frames = FramesUntilChanged([&] { return State(); });
    EXPECT_GE(frames, 140);
    EXPECT_LE(frames, 151);
    EXPECT_EQ(State(), kGameAskAgain);
    Step();
    EXPECT_EQ(State(), kGameWaitingForAnswer);
    EXPECT_EQ(Game().GetTargetId(), target);
    EXPECT_EQ(SpokenWord(0), target);
    EXPECT_EQ(std::u16string(Board().GetSentence()), Foreign(target));
    for (int i = 0; i < Board().GetPoolSize(); ++i) EXPECT_FALSE(Board().GetWord(i).bPlaced);
    EXPECT_TRUE(Board().IsEnabled());
}

TEST_F(SentenceBuildingTest, AnEntryWithNoWordsAfterItsPunctuationIsPassedOver) {
    UseLesson({{u"?!", u"what"}, {u"\u00A1dos!", u"two"}}, {0, 1});
    Choose(kSentenceBuildingScreenId, 1);
    for (int round = 0; round < 3; ++round) {
        Start();
        ASSERT_EQ(State(), kGameWaitingForAnswer);
        EXPECT_EQ(Game().GetTargetId(), 1);
        EXPECT_EQ(Board().GetBoxCount(), 1);
        Stop();
    }
    UseLesson({{u"?!", u"what"}}, {0});
    Choose(kSentenceBuildingScreenId, 1);
    Start();
    Steps(3);
    EXPECT_EQ(State(), kGameStart);  // nothing to ask
}

TEST_F(SentenceBuildingTest, AnEmptyListLeavesStartDisabledAndAStartAnywayAsksNothing) {
    UseLesson({{u"uno", u"one"}}, {});
    Choose(kSentenceBuildingScreenId, 1);
    EXPECT_FALSE(Button(kButtonStartTest));
    Start();
    Steps(3);
    EXPECT_EQ(State(), kGameStart);
    EXPECT_EQ(Game().GetTargetId(), -1);
    EXPECT_EQ(Board().GetBoxCount(), 0);
}

// --- the on-screen keyboard on the other screens ---------------------------------------------------

// The keyboard Spell words leaves on, with its shift lock, is switched off by the falling-words screen.
TEST_F(SpellWordsTest, TheFallingWordsScreenSwitchesTheKeyboardOffOnEntry) {
    g_pFallingWordsScreen = new CFallingWordsScreen();
    Choose(kSpellWordsScreenId, 1);
    ASSERT_TRUE(g_pText3DManager->IsKeyboardOn());
    g_pText3DManager->SetShiftLock(true);
    Choose(kFallingWordsScreenId, kVariantRecognizeList);
    ASSERT_EQ(g_RunState.nCurrentScreen, kFallingWordsScreenId);
    EXPECT_FALSE(g_pText3DManager->IsKeyboardOn());
    EXPECT_FALSE(g_pText3DManager->IsShiftLock());
    // Typed keys no longer light a key there.
    g_pInputManager->OnChar(u'u');
    Step();
    EXPECT_FALSE(g_pText3DManager->IsKeyHighlight());
    g_pCurrentScreen = nullptr;
    delete g_pFallingWordsScreen;
    g_pFallingWordsScreen = nullptr;
}

// The main menu runs the 3D text step every frame: a key press lit while the keyboard is on goes out
// after 0.3 s of frames there, and stays lit while no frame runs the step.
TEST_F(WritingGamesTest, TheMainMenusFramesRunTheKeyPressAnimationOut) {
    CMainMenuScreen menu;  // loads the lesson afresh: the key rows are set again below
    WideCopy(g_LessonData.szKeyRows[0], kKeyRowWidth, u"unodstr");
    g_pText3DManager->InitKeyboard();
    g_pText3DManager->EnableKeyboard(true);
    g_pText3DManager->OnKeyTyped(u'n');
    ASSERT_TRUE(g_pText3DManager->IsPressAnimationOn());
    ASSERT_TRUE(g_pText3DManager->IsKeyHighlight());
    auto frameOnMenu = [&](bool update) {
        scene_test::g_TestClockMs += 20;
        g_pTimer->FrameUpdate();
        ScreenId next = 0;
        if (update) {
            EXPECT_TRUE(menu.Update(&next));
        }
    };
    for (int f = 0; f < 20; ++f) frameOnMenu(false);
    EXPECT_TRUE(g_pText3DManager->IsKeyHighlight()) << "no step, no end of the press";
    int frames = 0;
    while (g_pText3DManager->IsPressAnimationOn() && frames < 50) {
        frameOnMenu(true);
        ++frames;
    }
    EXPECT_GE(frames, 15);  // 0.3 s strictly exceeded at 20 ms a frame
    EXPECT_LE(frames, 17);
    EXPECT_FALSE(g_pText3DManager->IsKeyHighlight());
    EXPECT_TRUE(g_pText3DManager->IsKeyboardOn()) << "the main menu does not switch the keyboard";
}

}  // namespace
