#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "mindmap/info_field.h"
#include "screens/command_ids.h"
#include "screens/main_menu_screen.h"
#include "rlib/display_device.h"
#include "screens/tests/screen_fixture.h"
#include "sound/speech_manager.h"
#include "sound/tests/ogg_fixture.h"

namespace {

// The plain window title; with a list open, the expected title is a space, this text, a hyphen and
// the list's name.
constexpr const char* kTitle = "Tavelion - Spanish. S. American";

class FrameDriverTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        WatchDevice();
        CreateScreens();  // loads the (empty) lesson, so the list comes after it
        AddList(g_LessonData, 0, "Animals");
        m_managers.Create(kSpeech);
        ASSERT_TRUE(m_managers.Init(kSpeech));
    }

    // The speech manager starts timing a one-second word (no sound device: nothing is heard).
    void SpeakAWord() {
        std::filesystem::create_directories("ogg");
        std::ofstream("ogg/words.ogg") << "not heard";
        sound_fixture::SetRow(0, "words", 0, g_Globals.GetSampleRate());
        g_LessonData.nSoundCount = 1;
        ASSERT_TRUE(g_pSpeechManager->PlayWord(0, nullptr, 1));
        ASSERT_TRUE(g_pSpeechManager->IsTimingWord());
    }

    // Just records the wish; the switch itself takes place in the next UpdateScreen.
    void Request(ScreenId screen, GameVariant variant) {
        g_RunState.nRequestedScreen = screen;
        g_RunState.nRequestedVariant = variant;
    }

    // One frame of the program; the timer takes `seconds` for it.
    void Frame(float seconds = 0.0f) {
        NextFrameTakes(seconds);
        RenderScreen();
        UpdateScreen();
        LookAtDevice();
    }

    static inline const EngineSelection kSpeech = EngineSelection::Only({EngineManager::Speech});

    void GoTo(ScreenId screen, GameVariant variant) {
        Request(screen, variant);
        Frame();
        // Drops the calls made by the switch, so that later searches of the log cannot find them.
        m_log.clear();
    }
};

TEST_F(FrameDriverTest, AFrameDrawsThenPresentsThenAdvancesTheServicesInOrder) {
    GoTo(kEditMindmapScreenId, 0);
    SpeakAWord();
    m_log.clear();
    Frame(0.04f);
    const CallLog expected = {"ClearTarget", "Render 3",        "EndScene", "Present",
                              "TimerClock",  "SpeechClock",     "CameraFrameMove", "Update 3"};
    EXPECT_EQ(m_log, expected);
    // The screen's update reads the frame time the timer took in this very frame.
    EXPECT_FLOAT_EQ(static_cast<RecordingScreen*>(g_pEditMindmapScreen)->seenDelta, 0.04f);
}

// The input manager is polled before the screen's update and its events are forgotten after it, in every
// frame, drawn or not.
TEST_F(FrameDriverTest, TheScreensUpdateSeesThisFramesKeysWhichAreForgottenAfterIt) {
    GoTo(kEditMindmapScreenId, 0);
    auto* editor = static_cast<RecordingScreen*>(g_pEditMindmapScreen);
    for (const bool still : {false, true}) {
        SCOPED_TRACE(still ? "a still screen" : "a moving screen");
        editor->still = still;
        Frame();
        Frame();
        g_pInputManager->OnVirtualKey(vk::Space, true);
        Frame();
        EXPECT_TRUE(editor->sawSpacePressed);
        EXPECT_FALSE(g_pInputManager->WasSpacePressed()) << "the press is this frame's only";
        EXPECT_TRUE(g_pInputManager->IsSpaceHeld());
        g_pInputManager->OnVirtualKey(vk::Space, false);
        Frame();
        EXPECT_FALSE(editor->sawSpacePressed);
        EXPECT_FALSE(g_pInputManager->IsSpaceHeld());
    }
}

TEST_F(FrameDriverTest, ASwitchLeavesTheMainMenuPreparesEntersAndUpdatesTheNewScreenInOrder) {
    ASSERT_TRUE(m_frame.listWindowOpen);  // the main menu's Enter opened it at creation
    SpeakAWord();
    Request(kEditMindmapScreenId, 0);
    g_pInputManager->OnVirtualKey(vk::Space, true);
    UpdateScreen();

    const long destroyed = IndexOf("DestroySelectListDialog");
    // The list player's stop empties the info field before the screen's own prompt is shown.
    const long listPlayerStopped = IndexOf("SetInfoField ", destroyed);
    const long prompted = IndexOf("SetInfoField Press Start to begin", destroyed);
    // The timer reads its clock as it takes the frame and again as the new screen starts it.
    const long timerStarted = IndexOf("TimerClock", prompted);
    const long entered = IndexOf("Enter 3");
    ASSERT_GE(destroyed, 0);
    EXPECT_LT(destroyed, listPlayerStopped);
    EXPECT_LT(listPlayerStopped, prompted);
    EXPECT_LT(prompted, timerStarted);
    EXPECT_LT(timerStarted, entered);
    // The camera moves once in the frame's service steps and once more between Enter and the first update.
    EXPECT_EQ(m_log[entered + 1], "CameraFrameMove");
    EXPECT_EQ(m_log[entered + 2], "Update 3");
    // The new screen's update has this frame's input; the frame forgets it after that update.
    EXPECT_TRUE(static_cast<RecordingScreen*>(g_pEditMindmapScreen)->sawSpacePressed);
    EXPECT_FALSE(g_pInputManager->WasSpacePressed());
    EXPECT_FALSE(m_frame.listWindowOpen);
    EXPECT_EQ(g_RunState.nPreviousScreen, kMainMenuScreenId);
    EXPECT_EQ(g_RunState.nCurrentScreen, kEditMindmapScreenId);
    EXPECT_EQ(g_pCurrentScreen, g_pEditMindmapScreen);
    EXPECT_FALSE(m_frame.pickerShown);
    EXPECT_EQ(m_frame.cursor, 0);
    // The word the main menu spoke is no longer spoken nor timed.
    EXPECT_TRUE(g_pSpeechManager->IsIdle());
    EXPECT_FALSE(g_pSpeechManager->IsTimingWord());
}

// What each screen sets up as it becomes current, after starting on `from`.
struct SwitchCase {
    // GoogleTest finds this function through the argument's type and prints the row's name in a
    // failure, where it would otherwise print the raw bytes of the struct.
    friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    ScreenId from;
    ScreenId to;
    GameVariant variant;
    const char* title;  // null: the list title
    const char* info;
    bool selectBar, editorBar, scoreBar, recordingBar;
    // One flag can stand for several items: exports covers saving a bitmap, printing and saving a
    // wave file, which are expected to change together.
    bool editMenu, closeItem, openItem, exports;
    // addButtons covers the two Add buttons, and listenButtons the pair that is on for the Listen
    // screen.
    bool startButton, addButtons, listenButtons;
};

// Joins the frame fixture with a table row as parameter, which TEST_P needs to run the same body
// once for each row.
class SwitchTable : public FrameDriverTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTable, SetsMenusBarsFieldsAndButtons) {
    const SwitchCase& c = GetParam();
    // The fixture already stands on the main menu, so a row that starts there needs no switch
    // first. The recognize screen is entered with variant 3, any other with 0.
    if (c.from != kMainMenuScreenId) GoTo(c.from, c.from == kRecognizeListScreenId ? 3 : 0);
    // All three requests are pending when the switch happens; the end of the test checks which of
    // them are dropped and which is kept.
    g_RunState.bStartTestRequest = 1;
    g_RunState.bStopTestRequest = 1;
    g_RunState.bAddWordsRequest = 1;
    GoTo(c.to, c.variant);

    EXPECT_EQ(g_RunState.nCurrentScreen, c.to);
    EXPECT_EQ(g_RunState.nPreviousScreen, c.from);
    EXPECT_EQ(g_RunState.nCurrentVariant, c.variant);
    // A row without a title of its own expects the list title with the name of the list added in
    // SetUp.
    EXPECT_EQ(m_frame.title, c.title ? std::string(c.title) : std::string(" ") + kTitle + " - Animals");
    EXPECT_EQ(m_frame.info, c.info);
    EXPECT_EQ(m_frame.infoColour, kFieldBlack);
    EXPECT_EQ(m_frame.score1, "");
    EXPECT_EQ(m_frame.score1Colour, kFieldGreen);
    EXPECT_EQ(m_frame.score2Colour, kFieldRed);
    EXPECT_EQ(m_frame.bars["select"], c.selectBar);
    EXPECT_EQ(m_frame.bars["editor"], c.editorBar);
    EXPECT_EQ(m_frame.bars["score"], c.scoreBar);
    EXPECT_EQ(m_frame.bars["recording"], c.recordingBar);
    // Indexing creates a false entry for a key that was not there, so an item the switch did not
    // report counts as off. For an item expected off, this does not tell the two apart.
    EXPECT_EQ(m_frame.popupEnabled[kEditMenuPosition], c.editMenu);
    EXPECT_EQ(m_frame.enabled[cmd::kListClose], c.closeItem);
    EXPECT_EQ(m_frame.enabled[cmd::kListOpen], c.openItem);
    for (int id : {cmd::kListSaveBitmap, cmd::kListPrint, cmd::kListSaveWave}) {
        EXPECT_EQ(m_frame.enabled[id], c.exports) << id;
    }
    EXPECT_FALSE(m_frame.checked[cmd::kEditAddWords]);
    EXPECT_FALSE(m_frame.checked[cmd::kEditAddPictures]);
    EXPECT_EQ(m_frame.buttons[kButtonStartTest], c.startButton);
    EXPECT_FALSE(m_frame.buttons[kButtonStopTest]);
    EXPECT_EQ(m_frame.buttons[kButtonAddWords], c.addButtons);
    EXPECT_EQ(m_frame.buttons[kButtonAddPictures], c.addButtons);
    EXPECT_EQ(m_frame.buttons[kButtonPlaySelectedWord], c.listenButtons);
    EXPECT_EQ(m_frame.buttons[kButtonCommand32837], c.listenButtons);
    // These buttons are off after a switch in every row and those in the next loop are on, so they
    // need no column in the table.
    for (ButtonFlag flag : {kButtonColour, kButtonEnlarge, kButtonDelete, kButtonShrink, kButtonPlayRecording}) {
        EXPECT_FALSE(m_frame.buttons[flag]) << flag;
    }
    for (ButtonFlag flag : {kButtonRecord, kButtonNextWord, kButtonPreviousWord, kButtonListenWord}) {
        EXPECT_TRUE(m_frame.buttons[flag]) << flag;
    }
    // The list window belongs to the main menu: switching there opens it and leaving closes it.
    EXPECT_EQ(m_frame.listWindowOpen, c.to == kMainMenuScreenId);
    // One-shot test requests never reach the new screen; the list editor's own requests are left alone.
    EXPECT_EQ(g_RunState.bStartTestRequest, 0);
    EXPECT_EQ(g_RunState.bStopTestRequest, 0);
    EXPECT_EQ(g_RunState.bAddWordsRequest, 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Screens, SwitchTable, ::testing::Values(
    //          name             from                   to                       var title   info
    //          bars: select, editor, score, recording; menus: Edit, Close, Open, exports;
    //          buttons: Start, Add words and pictures, the Listen pair
    SwitchCase{"MenuToEditor",   kMainMenuScreenId,      kEditMindmapScreenId,      0, nullptr, "",
               true, true, true, false,   true, true, false, true,     false, true, false},
    SwitchCase{"EditorToListen", kEditMindmapScreenId,   kListenScreenId,           0, nullptr, "Press Start to listen to all words",
               true, true, true, false,   false, true, false, false,   false, false, true},
    SwitchCase{"EditorToRecognize", kEditMindmapScreenId, kRecognizeListScreenId,   3, nullptr, "Press Start to begin",
               true, true, true, false,   false, true, false, false,   true, false, false},
    SwitchCase{"ListenToSpell",  kListenScreenId,        kSpellWordsScreenId,       1, nullptr, "Press Start to begin",
               true, true, true, false,   false, true, false, false,   true, false, false},
    SwitchCase{"EditorToPronunciation", kEditMindmapScreenId, kPronunciationScreenId, 1, nullptr, "",
               true, true, true, true,    false, true, false, false,   true, false, false},
    SwitchCase{"RecognizeToMenu", kRecognizeListScreenId, kMainMenuScreenId,        3, kTitle, "Press Start to begin",
               false, false, false, false, false, false, true, false,  true, false, false}),
    [](const ::testing::TestParamInfo<SwitchCase>& param) { return std::string(param.param.name); });
// clang-format on

TEST_F(FrameDriverTest, CloseAndOpenReturnToTheScreenThatWasLeft) {
    // Two switches in a row, so that the screen left last is one other than the start-up value of
    // nPreviousScreen.
    GoTo(kListenScreenId, 0);
    GoTo(kMainMenuScreenId, 0);  // List > Close
    EXPECT_EQ(g_RunState.nPreviousScreen, kListenScreenId);
    // Opening takes its target from nPreviousScreen, which the switch overwrites in turn with the
    // main menu.
    GoTo(g_RunState.nPreviousScreen, 0);  // List > Open
    EXPECT_EQ(g_RunState.nCurrentScreen, kListenScreenId);
    EXPECT_EQ(g_RunState.nPreviousScreen, kMainMenuScreenId);
}

TEST_F(FrameDriverTest, TheFirstOpenAfterStartUpGoesToTheListEditor) {
    EXPECT_EQ(g_RunState.nCurrentScreen, kMainMenuScreenId);
    // No screen has been left yet, so this relies on nPreviousScreen naming the list editor from
    // the start.
    GoTo(g_RunState.nPreviousScreen, 0);
    EXPECT_EQ(g_RunState.nCurrentScreen, kEditMindmapScreenId);
}

// The switch stops the speech itself, not only through the list player's stop.
TEST_F(FrameDriverTest, ASwitchStopsTheSpeechWithoutAListPlayer) {
    m_managers.Destroy(EngineSelection::Only({EngineManager::MindMap}));
    SpeakAWord();
    Request(kEditMindmapScreenId, 0);
    UpdateScreen();
    ASSERT_EQ(g_RunState.nCurrentScreen, kEditMindmapScreenId);
    EXPECT_TRUE(g_pSpeechManager->IsIdle());
}

TEST_F(FrameDriverTest, AnotherVariantOfTheCurrentScreenReentersIt) {
    GoTo(kRecognizeListScreenId, 3);
    // Same screen, but variant 2 in place of 3: a difference in either one is enough for a switch.
    Request(kRecognizeListScreenId, 2);
    UpdateScreen();
    EXPECT_GE(IndexOf("Enter 6"), 0);
    EXPECT_EQ(g_RunState.nCurrentVariant, 2);
    // The screen counts as its own predecessor here, because a switch records the current screen
    // whatever the new one is.
    EXPECT_EQ(g_RunState.nPreviousScreen, kRecognizeListScreenId);
}

TEST_F(FrameDriverTest, TheSameRequestAgainDoesNothing) {
    GoTo(kRecognizeListScreenId, 3);
    SpeakAWord();
    Request(kRecognizeListScreenId, 3);
    UpdateScreen();
    EXPECT_EQ(IndexOf("Enter 6"), -1);
    EXPECT_TRUE(g_pSpeechManager->IsBusy()) << "nothing stopped the word";
}

TEST_F(FrameDriverTest, AScreenReportingAnotherIdSwitchesThereAndKeepsTheVariant) {
    GoTo(kRecognizeListScreenId, 3);
    // Makes the screen's own update name another screen, which is the second way to a switch
    // beside a request in g_RunState.
    static_cast<RecordingScreen*>(g_pRecognizeListScreen)->reportedNext = kListenScreenId;
    UpdateScreen();
    EXPECT_EQ(g_RunState.nCurrentScreen, kListenScreenId);
    // The request has to follow the reported id; if it still named the old screen, the next frame
    // would see a difference and switch back.
    EXPECT_EQ(g_RunState.nRequestedScreen, kListenScreenId);
    EXPECT_EQ(g_RunState.nCurrentVariant, 3);
    // In the switch frame the old screen updates once, then the new one after its Enter.
    EXPECT_LT(IndexOf("Update 6"), IndexOf("Enter 5"));
    EXPECT_LT(IndexOf("Enter 5"), IndexOf("Update 5"));
}

// Frame by frame on a screen that turns still: whether the frame was drawn and presented, and whether the
// loop is to run the next frame at once. A frame shows what the update before it left, so the frame after
// an update that may have changed the picture is drawn. The update and the per-frame services run in
// every frame that runs.
TEST_F(FrameDriverTest, AStillScreenIsDrawnOnlyAfterAnUpdateThatMayHaveChangedIt) {
    GoTo(kListenScreenId, 0);
    auto* listen = static_cast<RecordingScreen*>(g_pListenScreen);
    struct Step {
        const char* name;
        std::function<void()> before;
        bool drawn;
        bool nextAtOnce;
    };
    const Step steps[] = {
        {"a moving screen", [] {}, true, true},
        {"turned still: the last moving update is still to be shown", [&] { listen->still = true; }, true, false},
        {"still and unchanged", [] {}, false, false},
        {"still and unchanged again", [] {}, false, false},
        {"a redraw asked for", [] { RequestSceneRedraw(); }, true, false},
        {"unchanged after the redraw", [] {}, false, false},
        {"a click on the view: the update takes it", [] { NoteSceneInput(); }, false, true},
        {"and the frame after it shows what it did", [] {}, true, false},
        {"a command wrote the run-time record", [] { g_RunState.bAddWordsRequest = 1; }, false, true},
        {"shown in the frame after it", [] {}, true, false},
        {"moving again: the update moves it", [&] { listen->still = false; }, false, true},
        {"moving", [] {}, true, true},
        {"still again after moving", [&] { listen->still = true; }, true, false},
        {"the screen entered again by a variant switch", [] { g_RunState.nRequestedVariant = 2; }, false, true},
        {"the first frame after the switch", [] {}, true, false},
        {"and after that", [] {}, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        m_log.clear();
        Frame();
        EXPECT_EQ(MsUntilNextFrame() == 0, step.nextAtOnce);
        if (!step.nextAtOnce) {
            EXPECT_EQ(MsUntilNextFrame(), kNoFrameDue) << "nothing to wake for";
        }
        EXPECT_EQ(LastFrameDrawn(), step.drawn);
        EXPECT_EQ(IndexOf("ClearTarget") >= 0, step.drawn);
        EXPECT_EQ(IndexOf("Render 5") >= 0, step.drawn);
        EXPECT_EQ(IndexOf("Present") >= 0, step.drawn);
        EXPECT_GE(IndexOf("Update 5"), 0);
        EXPECT_GE(IndexOf("TimerClock"), 0);
    }
}

// A still screen whose own timer (an answer's delay, a blink) comes due: the loop sleeps until then, the
// update whose frame time reaches it counts as a change, and the frame after it is drawn.
TEST_F(FrameDriverTest, AStillScreensOwnTimerWakesTheLoopWhenDueAndTheFrameAfterItIsDrawn) {
    GoTo(kListenScreenId, 0);
    auto* listen = static_cast<RecordingScreen*>(g_pListenScreen);
    listen->still = true;
    Frame();
    Frame();
    listen->ownChangeSeconds = 0.25f;
    Frame(0.1f);
    EXPECT_FALSE(LastFrameDrawn());
    const int32_t wait = MsUntilNextFrame();
    EXPECT_GT(wait, 200);
    EXPECT_LE(wait, 250);
    Frame(0.1f);  // woken early by something else: 0.1 s of the timer's 0.25 s have passed
    EXPECT_FALSE(LastFrameDrawn());
    Frame(0.1f);
    EXPECT_FALSE(LastFrameDrawn()) << "the update before this frame did not reach the timer";
    Frame(0.25f);
    EXPECT_FALSE(LastFrameDrawn());
    EXPECT_EQ(MsUntilNextFrame(), 0) << "the update that reached the timer changed the picture";
    listen->ownChangeSeconds = -1.0f;
    Frame();
    EXPECT_TRUE(LastFrameDrawn());
    EXPECT_EQ(MsUntilNextFrame(), kNoFrameDue);
}

// Touching nothing on a still screen: however often the loop is woken, no frame is drawn or presented
// and nothing asks for another frame.
TEST_F(FrameDriverTest, AStillScreenDrawsNothingOverManyIdlePasses) {
    GoTo(kEditMindmapScreenId, 0);
    static_cast<RecordingScreen*>(g_pEditMindmapScreen)->still = true;
    Frame();
    m_log.clear();
    for (int pass = 0; pass < 300; ++pass) Frame();
    EXPECT_EQ(IndexOf("Present"), -1);
    EXPECT_EQ(IndexOf("Render 3"), -1);
    EXPECT_EQ(MsUntilNextFrame(), kNoFrameDue);
}

// Whether a frame may go with its swap: a moving screen's next frame follows at once; a still one's stands
// (no clouds drift here) and must be kept for paints, before the first screen too.
TEST_F(FrameDriverTest, OnlyAMovingScreensNextFrameFollowsByItself) {
    EXPECT_FALSE(NextFrameFollowsSoon()) << "the main menu is still";
    GoTo(kListenScreenId, 0);
    auto* listen = static_cast<RecordingScreen*>(g_pListenScreen);
    for (const bool still : {false, true, false}) {
        SCOPED_TRACE(still);
        listen->still = still;
        Frame();
        EXPECT_EQ(NextFrameFollowsSoon(), !still);
    }
}

TEST_F(FrameDriverTest, ARedrawDrawsAndPresentsTheScreenWithoutUpdatingAnything) {
    GoTo(kListenScreenId, 0);
    RedrawScreen();
    LookAtDevice();
    EXPECT_EQ(m_log, (CallLog{"ClearTarget", "Render 5", "EndScene", "Present"}));
}

TEST_F(FrameDriverTest, TheMainMenuIsStillAndDrawsItsFirstFrameAfterEverySwitchToIt) {
    EXPECT_TRUE(g_pMainMenuScreen->IsStill());
    EXPECT_FALSE(g_pListenScreen->IsStill()) << "screens move unless they say otherwise";
    Frame();  // the first frame after start-up
    Frame();  // what its update left
    m_log.clear();
    Frame();
    EXPECT_EQ(IndexOf("Present"), -1);
    GoTo(kListenScreenId, 0);
    GoTo(kMainMenuScreenId, 0);
    Frame();
    EXPECT_GE(IndexOf("Present"), 0);
    m_log.clear();
    Frame();
    EXPECT_EQ(IndexOf("Present"), -1);
}

TEST_F(FrameDriverTest, AnIdThatNamesNoScreenFallsBackToTheMainMenuObject) {
    // No screen object has the id 2. PrepareScreen must still return an object, since a null one
    // could not be updated or drawn.
    g_RunState.nCurrentScreen = 2;
    EXPECT_EQ(PrepareScreen(), g_pMainMenuScreen);
}

// Both flags last for one frame: whatever sets them before it, they are 0 again when it ends, so
// one release is not handled twice.
TEST_F(FrameDriverTest, TheEndOfEveryFrameForgetsTheMouseRelease) {
    g_RunState.bMouseReleased = 1;
    g_RunState.bSpareMouseEvent1 = 1;
    Frame();
    EXPECT_EQ(g_RunState.bMouseReleased, 0);
    EXPECT_EQ(g_RunState.bSpareMouseEvent1, 0);
}

TEST_F(FrameDriverTest, TheListTitleIsTrimmedAndSafeForAnyListIndex) {
    // The name ends in a space, a tab, a carriage return and a line feed, all of which must be
    // gone from the title.
    WideCopy(g_LessonData.directory.szNames[0], kEnglishTextWidth, u"Animals \t\r\n");
    g_OptionsData.nCurrentList = 0;
    EXPECT_EQ(WideToUtf8(ListWindowTitle().c_str()), std::string(" ") + kTitle + " - Animals");
    // An index outside the list directory gives an empty name. Trimming then also takes the space
    // after the hyphen, so the title ends in " -", while the space at its front stays.
    for (int index : {-1, 100, 5000}) {
        g_OptionsData.nCurrentList = index;
        EXPECT_EQ(WideToUtf8(ListWindowTitle().c_str()), std::string(" ") + kTitle + " -") << index;
    }
}

}  // namespace

namespace {

// The tables the shell hands over: every entry must be filled, or start-up fails naming the empty one.
TEST(ServiceTablesTest, ATableWithAnEmptyEntryIsRefusedByName) {
    CallLog log;
    RecordingFrame frame(log);
    g_pRecordingFrame = &frame;
    struct FrameCase {
        const char* entry;
        void (*empty)(FrameServices&);
    };
    const FrameCase frameCases[] = {
        {"SetInfoField", [](FrameServices& s) { s.SetInfoField = nullptr; }},
        {"GetButtonFlag", [](FrameServices& s) { s.GetButtonFlag = nullptr; }},
        {"CheckMenuCommand", [](FrameServices& s) { s.CheckMenuCommand = nullptr; }},
        {"EnableScreenCombo", [](FrameServices& s) { s.EnableScreenCombo = nullptr; }},
    };
    for (const FrameCase& c : frameCases) {
        FrameServices table = RecordingFrameServices();
        c.empty(table);
        const char* missing = ConnectFrameServices(table);
        ASSERT_NE(missing, nullptr) << c.entry;
        EXPECT_STREQ(missing, c.entry);
        EXPECT_FALSE(IsFrameConnected()) << "nothing of a refused table is taken";
    }

    // A whole table is taken, and the calls reach it.
    EXPECT_EQ(ConnectFrameServices(RecordingFrameServices()), nullptr);
    CheckMenuCommand(cmd::kCheckAccents, 1);
    EXPECT_TRUE(frame.checked.at(cmd::kCheckAccents));
    // The list scene's info-field texts go to the frame's info field through the same connection.
    ShowTextInInfoField(u"el perro", 0x0000FF00);
    EXPECT_EQ(frame.info, "el perro");
    EXPECT_STREQ(ConnectInfoFieldServices(InfoFieldServices{}), "ShowTextInInfoField");
    DisconnectFrameServices();
    EXPECT_FALSE(IsFrameConnected());
    g_pRecordingFrame = nullptr;
}

TEST(ServiceTablesTest, ACallWithNoTableConnectedEndsTheProgramWithAMessage) {
    DisconnectFrameServices();
    EXPECT_DEATH(CheckMenuCommand(cmd::kCheckAccents, 1), "main frame services were called before start-up");
}

using FrameDriverWithoutDeviceTest = ScreenTest;

TEST_F(FrameDriverWithoutDeviceTest, NoFrameRunsWithoutADevice) {
    CreateScreens();
    ASSERT_EQ(g_pDevice, nullptr);
    EXPECT_FALSE(RunFrame());
    EXPECT_TRUE(m_log.empty());
}

}  // namespace
