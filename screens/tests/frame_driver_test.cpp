#include <gtest/gtest.h>

#include "screens/command_ids.h"
#include "screens/main_menu_screen.h"
#include "screens/tests/screen_fixture.h"

namespace {

constexpr const char* kTitle = "Tavelion - Spanish. S. American";

class FrameDriverTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        CreateScreens();  // loads the (empty) lesson, so the list comes after it
        AddList(g_LessonData, 0, "Animals");
    }

    void Request(ScreenId screen, GameVariant variant) {
        g_RunState.nRequestedScreen = screen;
        g_RunState.nRequestedVariant = variant;
    }

    void Frame() {
        RenderScreen();
        UpdateScreen();
    }

    void GoTo(ScreenId screen, GameVariant variant) {
        Request(screen, variant);
        Frame();
        m_log.clear();
    }
};

TEST_F(FrameDriverTest, AFrameDrawsThenPresentsThenAdvancesTheServicesInOrder) {
    GoTo(kEditMindmapScreenId, 0);
    Frame();
    const CallLog expected = {"ClearTarget",    "Render 3",     "EndScene",        "Present",         "TimerFrameUpdate",
                              "InputUpdate",    "SpeechUpdate", "AudioFrameMove",  "CameraFrameMove",
                              "Update 3",       "InputClearEvents"};
    EXPECT_EQ(m_log, expected);
}

TEST_F(FrameDriverTest, ASwitchLeavesTheMainMenuPreparesEntersAndUpdatesTheNewScreenInOrder) {
    ASSERT_TRUE(m_frame.listWindowOpen);  // the main menu's Enter opened it at creation
    Request(kEditMindmapScreenId, 0);
    UpdateScreen();

    const long destroyed = IndexOf("DestroySelectListDialog");
    const long speechStopped = IndexOf("SpeechStop");
    const long timerStarted = IndexOf("TimerStart");
    const long entered = IndexOf("Enter 3");
    const long updated = IndexOf("Update 3");
    const long cleared = IndexOf("InputClearEvents");
    ASSERT_GE(destroyed, 0);
    EXPECT_LT(destroyed, speechStopped);
    EXPECT_LT(speechStopped, IndexOf("AudioStopRecording"));
    EXPECT_LT(IndexOf("AudioStopRecordingPlayback"), IndexOf("MindMapStopPlaying"));
    EXPECT_LT(IndexOf("MindMapStopPlaying"), timerStarted);
    EXPECT_LT(timerStarted, entered);
    // The camera moves once in the frame's service steps and once more between Enter and the first update.
    EXPECT_EQ(m_log[entered + 1], "CameraFrameMove");
    EXPECT_EQ(m_log[entered + 2], "Update 3");
    EXPECT_LT(updated, cleared);
    EXPECT_FALSE(m_frame.listWindowOpen);
    EXPECT_EQ(g_RunState.nPreviousScreen, kMainMenuScreenId);
    EXPECT_EQ(g_RunState.nCurrentScreen, kEditMindmapScreenId);
    EXPECT_EQ(g_pCurrentScreen, g_pEditMindmapScreen);
    EXPECT_FALSE(m_frame.pickerShown);
    EXPECT_EQ(m_frame.cursor, 0);
}

// What each screen sets up as it becomes current, after starting on `from`.
struct SwitchCase {
    friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    ScreenId from;
    ScreenId to;
    GameVariant variant;
    const char* title;  // null: the list title
    const char* info;
    bool selectBar, editorBar, scoreBar, recordingBar;
    bool editMenu, closeItem, openItem, exports;
    bool startButton, addButtons, listenButtons;
};

class SwitchTable : public FrameDriverTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTable, SetsMenusBarsFieldsAndButtons) {
    const SwitchCase& c = GetParam();
    if (c.from != kMainMenuScreenId) GoTo(c.from, c.from == kRecognizeListScreenId ? 3 : 0);
    g_RunState.bStartTestRequest = 1;
    g_RunState.bStopTestRequest = 1;
    g_RunState.bAddWordsRequest = 1;
    GoTo(c.to, c.variant);

    EXPECT_EQ(g_RunState.nCurrentScreen, c.to);
    EXPECT_EQ(g_RunState.nPreviousScreen, c.from);
    EXPECT_EQ(g_RunState.nCurrentVariant, c.variant);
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
    for (ButtonFlag flag : {kButtonColour, kButtonEnlarge, kButtonDelete, kButtonShrink, kButtonPlayRecording}) {
        EXPECT_FALSE(m_frame.buttons[flag]) << flag;
    }
    for (ButtonFlag flag : {kButtonRecord, kButtonNextWord, kButtonPreviousWord, kButtonListenWord}) {
        EXPECT_TRUE(m_frame.buttons[flag]) << flag;
    }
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
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(FrameDriverTest, CloseAndOpenReturnToTheScreenThatWasLeft) {
    GoTo(kListenScreenId, 0);
    GoTo(kMainMenuScreenId, 0);  // List > Close
    EXPECT_EQ(g_RunState.nPreviousScreen, kListenScreenId);
    GoTo(g_RunState.nPreviousScreen, 0);  // List > Open
    EXPECT_EQ(g_RunState.nCurrentScreen, kListenScreenId);
    EXPECT_EQ(g_RunState.nPreviousScreen, kMainMenuScreenId);
}

TEST_F(FrameDriverTest, TheFirstOpenAfterStartUpGoesToTheListEditor) {
    EXPECT_EQ(g_RunState.nCurrentScreen, kMainMenuScreenId);
    GoTo(g_RunState.nPreviousScreen, 0);
    EXPECT_EQ(g_RunState.nCurrentScreen, kEditMindmapScreenId);
}

TEST_F(FrameDriverTest, AnotherVariantOfTheCurrentScreenReentersIt) {
    GoTo(kRecognizeListScreenId, 3);
    Request(kRecognizeListScreenId, 2);
    UpdateScreen();
    EXPECT_GE(IndexOf("Enter 6"), 0);
    EXPECT_EQ(g_RunState.nCurrentVariant, 2);
    EXPECT_EQ(g_RunState.nPreviousScreen, kRecognizeListScreenId);
}

TEST_F(FrameDriverTest, TheSameRequestAgainDoesNothing) {
    GoTo(kRecognizeListScreenId, 3);
    Request(kRecognizeListScreenId, 3);
    UpdateScreen();
    EXPECT_EQ(IndexOf("Enter 6"), -1);
    EXPECT_EQ(IndexOf("SpeechStop"), -1);
}

TEST_F(FrameDriverTest, AScreenReportingAnotherIdSwitchesThereAndKeepsTheVariant) {
    GoTo(kRecognizeListScreenId, 3);
    static_cast<RecordingScreen*>(g_pRecognizeListScreen)->reportedNext = kListenScreenId;
    UpdateScreen();
    EXPECT_EQ(g_RunState.nCurrentScreen, kListenScreenId);
    EXPECT_EQ(g_RunState.nRequestedScreen, kListenScreenId);
    EXPECT_EQ(g_RunState.nCurrentVariant, 3);
    // In the switch frame the old screen updates once, then the new one after its Enter.
    EXPECT_LT(IndexOf("Update 6"), IndexOf("Enter 5"));
    EXPECT_LT(IndexOf("Enter 5"), IndexOf("Update 5"));
}

TEST_F(FrameDriverTest, AnIdThatNamesNoScreenFallsBackToTheMainMenuObject) {
    g_RunState.nCurrentScreen = 2;
    EXPECT_EQ(PrepareScreen(), g_pMainMenuScreen);
}

TEST_F(FrameDriverTest, TheEndOfEveryFrameForgetsTheMouseRelease) {
    g_RunState.bMouseReleased = 1;
    g_RunState.bSpareMouseEvent1 = 1;
    Frame();
    EXPECT_EQ(g_RunState.bMouseReleased, 0);
    EXPECT_EQ(g_RunState.bSpareMouseEvent1, 0);
}

TEST_F(FrameDriverTest, TheListTitleIsTrimmedAndSafeForAnyListIndex) {
    WideCopy(g_LessonData.directory.szNames[0], kEnglishTextWidth, u"Animals \t\r\n");
    g_OptionsData.nCurrentList = 0;
    EXPECT_EQ(WideToUtf8(ListWindowTitle().c_str()), std::string(" ") + kTitle + " - Animals");
    for (int index : {-1, 100, 5000}) {
        g_OptionsData.nCurrentList = index;
        EXPECT_EQ(WideToUtf8(ListWindowTitle().c_str()), std::string(" ") + kTitle + " -") << index;
    }
}

}  // namespace
