#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/list_record.h"
#include "data/options_data.h"
#include "data/tests/learning_data_fixture.h"
#include "data/wide_text.h"
#include "mindmap/engine_assembly_mindmap.h"
#include "platform/gfx/egl_headless_surface.h"
#include "rlib/camera_manager.h"
#include "rlib/display_device.h"
#include "rlib/engine_assembly_rlib.h"
#include "rlib/input_manager.h"
#include "rlib/timer.h"
#include "screens/frame_driver.h"
#include "screens/frame_services.h"
#include "screens/run_state.h"

// One log shared by the frame, the device and the screens, so tests can check the order of side effects.
using CallLog = std::vector<std::string>;

// The display device on a headless surface, watched: each look notes into the log what the device did
// since the last one, "ClearTarget" for a scene begun on a cleared (black) target and "BeginScene" for one
// begun on an uncleared one, then "EndScene" and "Present". After each present the target is painted
// another colour, so that a frame drawn without clearing shows what the last one left.
class WatchedDevice {
public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;
    static constexpr gfx::Color kLeftOver = 0xFF804020;

    WatchedDevice() = default;
    WatchedDevice(const WatchedDevice&) = delete;
    WatchedDevice& operator=(const WatchedDevice&) = delete;
    ~WatchedDevice() { Stop(); }

    bool Start(std::string* error) {
        m_surface = gfx::EglHeadlessSurface::Create(kWidth, kHeight, error);
        if (!m_surface) return false;
        if (StartDisplayDevice(m_surface.get(), {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight}) != 0) {
            *error = "display device start failed";
            return false;
        }
        m_nBegun = g_pDevice->ScenesBegun();
        m_nPresented = g_pDevice->FramesPresented();
        PaintLeftOver();
        return true;
    }
    void Stop() {
        if (g_pDevice) ReleaseDisplayDevice();
        m_surface.reset();
    }

    void Look(CallLog& log) {
        if (!g_pDevice) return;
        if (g_pDevice->ScenesBegun() != m_nBegun) {
            m_nBegun = g_pDevice->ScenesBegun();
            const gfx::Color target = g_pDevice->ReadPixel(kWidth / 2, kHeight / 2);
            log.push_back((target & 0x00FFFFFFu) == 0 ? "ClearTarget" : "BeginScene");
            m_bInScene = true;
        }
        if (m_bInScene && !g_pDevice->InScene()) {
            log.push_back("EndScene");
            m_bInScene = false;
        }
        for (; m_nPresented < g_pDevice->FramesPresented(); ++m_nPresented) log.push_back("Present");
        if (m_nPainted != m_nPresented) PaintLeftOver();
    }

private:
    void PaintLeftOver() {
        g_pDevice->Clear(gfx::clear::Target, kLeftOver, 1.0f, 0);
        m_nPainted = m_nPresented;
    }

    std::unique_ptr<gfx::EglHeadlessSurface> m_surface;
    uint64_t m_nBegun = 0, m_nPresented = 0, m_nPainted = 0;
    bool m_bInScene = false;
};

// The watched device of the running test, when it has one: every entry of the log is preceded by what
// the device did before it.
inline WatchedDevice* g_pWatchedDevice = nullptr;

inline void LogCall(CallLog& log, std::string call) {
    if (g_pWatchedDevice) g_pWatchedDevice->Look(log);
    log.push_back(std::move(call));
}

// A main frame that remembers what it was told.
class RecordingFrame {
public:
    explicit RecordingFrame(CallLog& log) : m_log(log) {}

    void SetInfoField(const char16_t* text, FieldColour colour) {
        info = WideToUtf8(text);
        infoColour = colour;
        LogCall(m_log, "SetInfoField " + info);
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
    void ShowMessage(const char16_t* text, const char16_t*) { LogCall(m_log, "ShowMessage " + WideToUtf8(text)); }
    bool ChoosePictureFile(std::string&) { return false; }
    bool ChooseColour(ArgbColour, ArgbColour&, uint32_t (&)[16]) { return false; }
    void EnableMenuCommand(int id, int flag) { enabled[id] = flag == 1; }
    void EnableMenuPopup(int position, int flag) { popupEnabled[position] = flag == 1; }
    void CheckMenuCommand(int id, int flag) { checked[id] = flag == 1; }
    void ApplyCursor(int kind) { cursor = kind; }
    void CreateSelectListDialog() {
        listWindowOpen = true;
        LogCall(m_log, "CreateSelectListDialog");
    }
    void DestroySelectListDialog() {
        listWindowOpen = false;
        LogCall(m_log, "DestroySelectListDialog");
    }
    void ShowWordPicker(bool show) { pickerShown = show; }

    std::string info, status, score1, score2, title;
    FieldColour infoColour = 1, score1Colour = 1, score2Colour = 1;
    std::map<std::string, bool> bars;
    // Indexed directly by flag without a range check. The extra element makes kButtonFlagCount
    // itself a valid index.
    mutable bool buttons[kButtonFlagCount + 1] = {};
    std::map<int, bool> enabled, checked, popupEnabled;
    // -1 until the first cursor is applied.
    int cursor = -1;
    bool listWindowOpen = false;
    // Starts as shown, so a test can see that a screen hid the picker.
    bool pickerShown = true;

private:
    CallLog& m_log;
};

// The real frame timer and camera run in the screen tests, made by the assembly as the program makes
// them; the timer reads this clock, and both note into the running test's log when they are stepped.
inline CallLog* g_pManagerLog = nullptr;
inline uint32_t g_nScreenTestClockMs = 0;

// The timer reads its clock when it takes a frame, starts or stops.
inline uint32_t ScreenTestClock() {
    if (g_pManagerLog) LogCall(*g_pManagerLog, "TimerClock");
    return g_nScreenTestClockMs;
}

// The speech manager reads its own clock when it starts timing a word and in each update while it does.
inline uint32_t ScreenTestSpeechClock() {
    if (g_pManagerLog) LogCall(*g_pManagerLog, "SpeechClock");
    return g_nScreenTestClockMs;
}

// A camera host of plain values that notes each frame move: the one step that reads the pointer, to cast
// the pick ray through it.
class LoggingCameraHost : public CameraHostValues {
public:
    PixelPoint GetCursorInClient() const override {
        if (g_pManagerLog) LogCall(*g_pManagerLog, "CameraFrameMove");
        return cursor;
    }
};

// The table handed over in place of the shell's: every entry forwards to the recording frame of the running
// test.
inline RecordingFrame* g_pRecordingFrame = nullptr;

inline FrameServices RecordingFrameServices() {
    // Starts with every entry empty, so a service added to FrameServices needs its own line here
    // as well.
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
    // The colour array is passed on by reference with its size in the type, so the recorder gets
    // the caller's own 16 entries and not a copy.
    s.ChooseColour = [](ArgbColour start, ArgbColour& chosen, uint32_t (&custom)[16]) {
        return g_pRecordingFrame->ChooseColour(start, chosen, custom);
    };
    return s;
}

// A screen that logs its operations with its id.
class RecordingScreen : public CScreen {
public:
    RecordingScreen(ScreenId id, CallLog& log) : m_log(log) { m_nId = id; }
    bool Update(ScreenId* next) override {
        LogCall(m_log, "Update " + std::to_string(m_nId));
        seenDelta = FrameDeltaSeconds();
        sawSpacePressed = g_pInputManager && g_pInputManager->WasSpacePressed();
        *next = reportedNext ? reportedNext : m_nId;
        return true;
    }
    bool Render() override {
        LogCall(m_log, "Render " + std::to_string(m_nId));
        return true;
    }
    bool Enter(int) override {
        LogCall(m_log, "Enter " + std::to_string(m_nId));
        return true;
    }
    bool IsStill() const override { return still; }
    float SecondsToOwnChange() const override { return ownChangeSeconds; }
    void SelectVariant1() override { LogCall(m_log, "SelectVariant1 " + std::to_string(m_nId)); }
    void SelectVariant2() override { LogCall(m_log, "SelectVariant2 " + std::to_string(m_nId)); }
    void SelectVariant3() override { LogCall(m_log, "SelectVariant3 " + std::to_string(m_nId)); }
    void SelectVariant4() override { LogCall(m_log, "SelectVariant4 " + std::to_string(m_nId)); }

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
        ASSERT_EQ(ConnectFrameServices(RecordingFrameServices()), nullptr);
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
        g_pWatchedDevice = nullptr;
        m_device.Stop();
        DisconnectFrameServices();
        g_pRecordingFrame = nullptr;
    }

    // Draws on a headless display device from here on, and logs what the frame driver does with it.
    void WatchDevice() {
        std::string error;
        ASSERT_TRUE(m_device.Start(&error)) << error;
        g_pWatchedDevice = &m_device;
    }
    // Notes what the device did since the last entry of the log.
    void LookAtDevice() { m_device.Look(m_log); }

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
        // Drops what building the screens logged, so a test sees only the calls it causes itself.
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
    WatchedDevice m_device;
    CEngineAssembly m_managers;
    LoggingCameraHost m_cameraHost;
};
