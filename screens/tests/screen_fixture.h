#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/list_record.h"
#include "data/options_data.h"
#include "data/tests/learning_data_fixture.h"
#include "data/wide_text.h"
#include "mindmap/engine_assembly_mindmap.h"
#include "rlib/camera_manager.h"
#include "rlib/engine_assembly_rlib.h"
#include "rlib/input_manager.h"
#include "rlib/timer.h"
#include "screens/engine_services.h"
#include "screens/frame_driver.h"
#include "screens/frame_services.h"
#include "screens/run_state.h"

// One log shared by the frame, the engine and the screens, so tests can check the order of side effects.
using CallLog = std::vector<std::string>;

// A main frame that remembers what it was told.
class RecordingFrame {
public:
    explicit RecordingFrame(CallLog& log) : m_log(log) {}

    void SetInfoField(const char16_t* text, FieldColour colour) {
        info = WideToUtf8(text);
        infoColour = colour;
        m_log.push_back("SetInfoField " + info);
    }
    void SetStatusText(const char16_t* text) { status = WideToUtf8(text); }
    void SetScoreField1(const char16_t* text, FieldColour colour) {
        score1 = WideToUtf8(text);
        score1Colour = colour;
    }
    void SetScoreField2(const char16_t* text, FieldColour colour) {
        score2 = WideToUtf8(text);
        score2Colour = colour;
    }
    void SetWindowTitle(const char16_t* text) { title = WideToUtf8(text); }
    void ShowSelectScreenBar() { bars["select"] = true; }
    void HideSelectScreenBar() { bars["select"] = false; }
    void ShowEditorToolBar() { bars["editor"] = g_RunState.bEditorToolBarOn == 1; }
    void HideEditorToolBar() { bars["editor"] = false; }
    void ShowScoreBar() { bars["score"] = g_RunState.bScoreBarOn == 1; }
    void HideScoreBar() { bars["score"] = false; }
    void ShowRecordingBar() { bars["recording"] = true; }
    void HideRecordingBar() { bars["recording"] = false; }
    void SetButtonFlag(ButtonFlag flag, bool on) { buttons[flag] = on; }
    bool GetButtonFlag(ButtonFlag flag) const { return buttons[flag]; }
    void UpdateStatusBarVisibility() {}
    void EnableScreenCombo(bool) {}
    // No word picker and no dialogs: the learner cancels every choice.
    bool IsWordPickerVisible() const { return false; }
    bool IsCursorOverWordPicker() const { return false; }
    int GetWordPickerSelection() const { return -1; }
    void SetWordPickerSelection(int) {}
    void ShowMessage(const char16_t* text, const char16_t*) { m_log.push_back("ShowMessage " + WideToUtf8(text)); }
    bool ChoosePictureFile(std::string&) { return false; }
    bool ChooseColour(ArgbColour, ArgbColour&, uint32_t (&)[16]) { return false; }
    void EnableMenuCommand(int id, int flag) { enabled[id] = flag == 1; }
    void EnableMenuPopup(int position, int flag) { popupEnabled[position] = flag == 1; }
    void CheckMenuCommand(int id, int flag) { checked[id] = flag == 1; }
    void ApplyCursor(int kind) { cursor = kind; }
    void CreateSelectListDialog() {
        listWindowOpen = true;
        m_log.push_back("CreateSelectListDialog");
    }
    void DestroySelectListDialog() {
        listWindowOpen = false;
        m_log.push_back("DestroySelectListDialog");
    }
    void ShowWordPicker(bool show) { pickerShown = show; }

    std::string info, status, score1, score2, title;
    FieldColour infoColour = 1, score1Colour = 1, score2Colour = 1;
    std::map<std::string, bool> bars;
    mutable bool buttons[kButtonFlagCount + 1] = {};
    std::map<int, bool> enabled, checked, popupEnabled;
    int cursor = -1;
    bool listWindowOpen = false;
    bool pickerShown = true;

private:
    CallLog& m_log;
};

// The engine's per-frame services, each call logged by name.
class RecordingEngine {
public:
    explicit RecordingEngine(CallLog& log) : m_log(log) {}
    void ClearTarget() { m_log.push_back("ClearTarget"); }
    void EndScene() { m_log.push_back("EndScene"); }
    void Present() { m_log.push_back("Present"); }

private:
    CallLog& m_log;
};

// The real frame timer and camera run in the screen tests, made by the assembly as the program makes
// them; the timer reads this clock, and both note into the running test's log when they are stepped.
inline CallLog* g_pManagerLog = nullptr;
inline uint32_t g_nScreenTestClockMs = 0;

// The timer reads its clock when it takes a frame, starts or stops.
inline uint32_t ScreenTestClock() {
    if (g_pManagerLog) g_pManagerLog->push_back("TimerClock");
    return g_nScreenTestClockMs;
}

// The speech manager reads its own clock when it starts timing a word and in each update while it does.
inline uint32_t ScreenTestSpeechClock() {
    if (g_pManagerLog) g_pManagerLog->push_back("SpeechClock");
    return g_nScreenTestClockMs;
}

// A camera host of plain values that notes each frame move: the one step that reads the pointer, to cast
// the pick ray through it.
class LoggingCameraHost : public CameraHostValues {
public:
    PixelPoint GetCursorInClient() const override {
        if (g_pManagerLog) g_pManagerLog->push_back("CameraFrameMove");
        return cursor;
    }
};

// The tables handed over in place of the shell's: every entry forwards to the recording frame and engine of
// the running test.
inline RecordingFrame* g_pRecordingFrame = nullptr;
inline RecordingEngine* g_pRecordingEngine = nullptr;

inline FrameServices RecordingFrameServices() {
    FrameServices s{};
    s.SetInfoField = [](const char16_t* t, FieldColour c) { g_pRecordingFrame->SetInfoField(t, c); };
    s.SetStatusText = [](const char16_t* t) { g_pRecordingFrame->SetStatusText(t); };
    s.SetScoreField1 = [](const char16_t* t, FieldColour c) { g_pRecordingFrame->SetScoreField1(t, c); };
    s.SetScoreField2 = [](const char16_t* t, FieldColour c) { g_pRecordingFrame->SetScoreField2(t, c); };
    s.SetWindowTitle = [](const char16_t* t) { g_pRecordingFrame->SetWindowTitle(t); };
    s.ShowSelectScreenBar = [] { g_pRecordingFrame->ShowSelectScreenBar(); };
    s.HideSelectScreenBar = [] { g_pRecordingFrame->HideSelectScreenBar(); };
    s.ShowEditorToolBar = [] { g_pRecordingFrame->ShowEditorToolBar(); };
    s.HideEditorToolBar = [] { g_pRecordingFrame->HideEditorToolBar(); };
    s.ShowScoreBar = [] { g_pRecordingFrame->ShowScoreBar(); };
    s.HideScoreBar = [] { g_pRecordingFrame->HideScoreBar(); };
    s.ShowRecordingBar = [] { g_pRecordingFrame->ShowRecordingBar(); };
    s.HideRecordingBar = [] { g_pRecordingFrame->HideRecordingBar(); };
    s.UpdateStatusBarVisibility = [] { g_pRecordingFrame->UpdateStatusBarVisibility(); };
    s.SetButtonFlag = [](ButtonFlag f, bool on) { g_pRecordingFrame->SetButtonFlag(f, on); };
    s.GetButtonFlag = [](ButtonFlag f) { return g_pRecordingFrame->GetButtonFlag(f); };
    s.EnableMenuCommand = [](int id, int flag) { g_pRecordingFrame->EnableMenuCommand(id, flag); };
    s.EnableMenuPopup = [](int position, int flag) { g_pRecordingFrame->EnableMenuPopup(position, flag); };
    s.CheckMenuCommand = [](int id, int flag) { g_pRecordingFrame->CheckMenuCommand(id, flag); };
    s.ApplyCursor = [](int kind) { g_pRecordingFrame->ApplyCursor(kind); };
    s.CreateSelectListDialog = [] { g_pRecordingFrame->CreateSelectListDialog(); };
    s.DestroySelectListDialog = [] { g_pRecordingFrame->DestroySelectListDialog(); };
    s.ShowWordPicker = [](bool show) { g_pRecordingFrame->ShowWordPicker(show); };
    s.EnableScreenCombo = [](bool enable) { g_pRecordingFrame->EnableScreenCombo(enable); };
    s.IsWordPickerVisible = [] { return g_pRecordingFrame->IsWordPickerVisible(); };
    s.IsCursorOverWordPicker = [] { return g_pRecordingFrame->IsCursorOverWordPicker(); };
    s.GetWordPickerSelection = [] { return g_pRecordingFrame->GetWordPickerSelection(); };
    s.SetWordPickerSelection = [](int row) { g_pRecordingFrame->SetWordPickerSelection(row); };
    s.ShowMessage = [](const char16_t* t, const char16_t* c) { g_pRecordingFrame->ShowMessage(t, c); };
    s.ChoosePictureFile = [](std::string& path) { return g_pRecordingFrame->ChoosePictureFile(path); };
    s.ChooseColour = [](ArgbColour start, ArgbColour& chosen, uint32_t (&custom)[16]) {
        return g_pRecordingFrame->ChooseColour(start, chosen, custom);
    };
    return s;
}

inline EngineServices RecordingEngineServices() {
    EngineServices s{};
    s.ClearTarget = [] { g_pRecordingEngine->ClearTarget(); };
    s.EndScene = [] { g_pRecordingEngine->EndScene(); };
    s.Present = [] { g_pRecordingEngine->Present(); };
    return s;
}

// A screen that logs its operations with its id.
class RecordingScreen : public CScreen {
public:
    RecordingScreen(ScreenId id, CallLog& log) : m_log(log) { m_nId = id; }
    bool Update(ScreenId* next) override {
        m_log.push_back("Update " + std::to_string(m_nId));
        seenDelta = FrameDeltaSeconds();
        sawSpacePressed = g_pInputManager && g_pInputManager->WasSpacePressed();
        *next = reportedNext ? reportedNext : m_nId;
        return true;
    }
    bool Render() override {
        m_log.push_back("Render " + std::to_string(m_nId));
        return true;
    }
    bool Enter(int) override {
        m_log.push_back("Enter " + std::to_string(m_nId));
        return true;
    }
    bool IsStill() const override { return still; }
    float SecondsToOwnChange() const override { return ownChangeSeconds; }
    void SelectVariant1() override { m_log.push_back("SelectVariant1 " + std::to_string(m_nId)); }
    void SelectVariant2() override { m_log.push_back("SelectVariant2 " + std::to_string(m_nId)); }
    void SelectVariant3() override { m_log.push_back("SelectVariant3 " + std::to_string(m_nId)); }
    void SelectVariant4() override { m_log.push_back("SelectVariant4 " + std::to_string(m_nId)); }

    ScreenId reportedNext = 0;
    bool still = false;
    float ownChangeSeconds = -1.0f;
    float seenDelta = -1.0f;  // the frame time its last update read
    bool sawSpacePressed = false;  // whether the input its last update read had the space bar pressed

private:
    CallLog& m_log;
};

// A clean installation folder with the folder table set as at start-up, the program's title, a fresh
// run-time record, the recording frame and engine in place and the real timer and camera made.
class ScreenTest : public LearningDataTest {
protected:
    void SetUp() override {
        LearningDataTest::SetUp();
        g_Globals.SetWindowTitle(u"Tavelion - Spanish. S. American");
        g_RunState = InitialRunState();
        g_pRecordingFrame = &m_frame;
        g_pRecordingEngine = &m_engine;
        ASSERT_EQ(ConnectFrameServices(RecordingFrameServices()), nullptr);
        ASSERT_EQ(ConnectEngineServices(RecordingEngineServices()), nullptr);
        g_nScreenTestClockMs = 1000;
        AddRlibManagers(m_managers, &ScreenTestClock);
        AddMindMapManagers(m_managers, nullptr, &ScreenTestSpeechClock);
        m_managers.Create(kScreenManagers);
        ASSERT_TRUE(m_managers.Init(kScreenManagers));
        g_pCameraManager->SetHost(&m_cameraHost);
        g_pManagerLog = &m_log;
    }

    void TearDown() override {
        if (g_pMainMenuScreen) g_Globals.DestroyScreens();
        g_pManagerLog = nullptr;
        m_managers.Destroy();
        DisconnectFrameServices();
        DisconnectEngineServices();
        g_pRecordingFrame = nullptr;
        g_pRecordingEngine = nullptr;
    }

    // The next frame the timer takes lasts this long.
    void NextFrameTakes(float seconds) { g_nScreenTestClockMs += static_cast<uint32_t>(std::lround(seconds * 1000)); }
    // A frame of this length has just been taken: what the screens read as the frame time until the next.
    void SetFrameDelta(float seconds) {
        NextFrameTakes(seconds);
        g_pTimer->FrameUpdate();
    }

    // Creates the screens, replacing every screen but the main menu by a recording one.
    void CreateScreens() {
        g_Globals.CreateScreens();
        for (CScreen** slot : {&g_pEditMindmapScreen, &g_pListenScreen, &g_pRecognizeListScreen,
                               &g_pFallingWordsScreen, &g_pSpellWordsScreen, &g_pSentenceBuildingScreen,
                               &g_pPronunciationScreen}) {
            const ScreenId id = (*slot)->GetId();
            delete *slot;
            *slot = new RecordingScreen(id, m_log);
        }
        m_log.clear();
    }

    // The first such call at or after `from`; -1 when there is none.
    long IndexOf(const std::string& call, long from = 0) const {
        if (from < 0 || from > static_cast<long>(m_log.size())) return -1;
        auto it = std::find(m_log.begin() + from, m_log.end(), call);
        return it == m_log.end() ? -1 : static_cast<long>(it - m_log.begin());
    }

    // The managers the frame driver steps and no screen test does without.
    static inline const EngineSelection kScreenManagers =
        EngineSelection::Only({EngineManager::Timer, EngineManager::Input, EngineManager::Camera, EngineManager::MindMap});

    CallLog m_log;
    RecordingFrame m_frame{m_log};
    RecordingEngine m_engine{m_log};
    CEngineAssembly m_managers;
    LoggingCameraHost m_cameraHost;
};
