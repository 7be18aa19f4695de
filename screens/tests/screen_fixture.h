#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tests/learning_data_fixture.h"
#include "data/lesson_data.h"
#include "data/list_record.h"
#include "data/options_data.h"
#include "data/wide_text.h"
#include "screens/engine_services.h"
#include "screens/frame_driver.h"
#include "screens/frame_services.h"
#include "screens/run_state.h"

// One log shared by the frame, the engine and the screens, so tests can check the order of side effects.
using CallLog = std::vector<std::string>;

// A main frame that remembers what it was told.
class RecordingFrame : public CFrameServices {
public:
    explicit RecordingFrame(CallLog& log) : m_log(log) {}

    void SetInfoField(const char16_t* text, FieldColour colour) override {
        info = WideToUtf8(text);
        infoColour = colour;
        m_log.push_back("SetInfoField");
    }
    void SetStatusText(const char16_t* text) override { status = WideToUtf8(text); }
    void SetScoreField1(const char16_t* text, FieldColour colour) override {
        score1 = WideToUtf8(text);
        score1Colour = colour;
    }
    void SetScoreField2(const char16_t* text, FieldColour colour) override {
        score2 = WideToUtf8(text);
        score2Colour = colour;
    }
    void SetWindowTitle(const char16_t* text) override { title = WideToUtf8(text); }
    void ShowSelectScreenBar() override { bars["select"] = true; }
    void HideSelectScreenBar() override { bars["select"] = false; }
    void ShowEditorToolBar() override { bars["editor"] = g_RunState.bEditorToolBarOn == 1; }
    void HideEditorToolBar() override { bars["editor"] = false; }
    void ShowScoreBar() override { bars["score"] = g_RunState.bScoreBarOn == 1; }
    void HideScoreBar() override { bars["score"] = false; }
    void ShowRecordingBar() override { bars["recording"] = true; }
    void HideRecordingBar() override { bars["recording"] = false; }
    void SetButtonFlag(ButtonFlag flag, bool on) override { buttons[flag] = on; }
    bool GetButtonFlag(ButtonFlag flag) const override { return buttons[flag]; }
    void EnableMenuCommand(int id, int flag) override { enabled[id] = flag == 1; }
    void EnableMenuPopup(int position, int flag) override { popupEnabled[position] = flag == 1; }
    void CheckMenuCommand(int id, int flag) override { checked[id] = flag == 1; }
    void ApplyCursor(int kind) override { cursor = kind; }
    void CreateSelectListDialog() override {
        listWindowOpen = true;
        m_log.push_back("CreateSelectListDialog");
    }
    void DestroySelectListDialog() override {
        listWindowOpen = false;
        m_log.push_back("DestroySelectListDialog");
    }
    void ShowWordPicker(bool show) override { pickerShown = show; }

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
class RecordingEngine : public CEngineServices {
public:
    explicit RecordingEngine(CallLog& log) : m_log(log) {}
    void ClearTarget() override { m_log.push_back("ClearTarget"); }
    void EndScene() override { m_log.push_back("EndScene"); }
    void Present() override { m_log.push_back("Present"); }
    void TimerFrameUpdate() override { m_log.push_back("TimerFrameUpdate"); }
    void TimerStart() override { m_log.push_back("TimerStart"); }
    float FrameDelta() const override { return frameDelta; }
    void InputUpdate() override { m_log.push_back("InputUpdate"); }
    void InputClearEvents() override { m_log.push_back("InputClearEvents"); }
    void SpeechUpdate() override { m_log.push_back("SpeechUpdate"); }
    void SpeechStop() override { m_log.push_back("SpeechStop"); }
    void AudioFrameMove() override { m_log.push_back("AudioFrameMove"); }
    void AudioStopRecording() override { m_log.push_back("AudioStopRecording"); }
    void AudioStopRecordingPlayback() override { m_log.push_back("AudioStopRecordingPlayback"); }
    void CameraFrameMove() override { m_log.push_back("CameraFrameMove"); }
    void CameraResetView() override { m_log.push_back("CameraResetView"); }
    void MindMapStopPlaying() override { m_log.push_back("MindMapStopPlaying"); }

    float frameDelta = 0.0f;

private:
    CallLog& m_log;
};

// A screen that logs its operations with its id.
class RecordingScreen : public CScreen {
public:
    RecordingScreen(ScreenId id, CallLog& log) : m_log(log) { m_nId = id; }
    bool Update(ScreenId* next) override {
        m_log.push_back("Update " + std::to_string(m_nId));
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
    void SelectVariant1() override { m_log.push_back("SelectVariant1 " + std::to_string(m_nId)); }
    void SelectVariant2() override { m_log.push_back("SelectVariant2 " + std::to_string(m_nId)); }
    void SelectVariant3() override { m_log.push_back("SelectVariant3 " + std::to_string(m_nId)); }
    void SelectVariant4() override { m_log.push_back("SelectVariant4 " + std::to_string(m_nId)); }

    ScreenId reportedNext = 0;

private:
    CallLog& m_log;
};

// A clean installation folder with the folder table set as at start-up, the program's title, a fresh
// run-time record and the recording frame and engine in place.
class ScreenTest : public LearningDataTest {
protected:
    void SetUp() override {
        LearningDataTest::SetUp();
        g_Globals.SetWindowTitle(u"Tavelion - Spanish. S. American");
        g_RunState = InitialRunState();
        SetMainFrameServices(&m_frame);
        SetEngineServices(&m_engine);
    }

    void TearDown() override {
        if (g_pMainMenuScreen) g_Globals.DestroyScreens();
        SetMainFrameServices(nullptr);
        SetEngineServices(nullptr);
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

    long IndexOf(const std::string& call) const {
        auto it = std::find(m_log.begin(), m_log.end(), call);
        return it == m_log.end() ? -1 : static_cast<long>(it - m_log.begin());
    }

    CallLog m_log;
    RecordingFrame m_frame{m_log};
    RecordingEngine m_engine{m_log};
};
