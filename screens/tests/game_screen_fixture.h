#pragma once
// The Listen screen and the word games in-process: the list scene on the headless device, the frame
// driver's own RenderScreen and UpdateScreen, the mouse scripted through the input manager, speech on a
// test clock into SDL's dummy (or disk) driver, and a main frame that remembers its fields.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/options_data.h"
#include "data/screen_settings.h"
#include "mindmap/mind_map_manager.h"
#include "mindmap/tests/scene_device_fixture.h"
#include "screens/listen_screen.h"
#include "screens/recognize_list_screen.h"
#include "rlib/camera_manager.h"
#include "sound/audio_manager.h"
#include "sound/speech_manager.h"
#include "screens/tests/screen_fixture.h"
#include "sound/audio_manager.h"
#include "sound/speech_manager.h"
#include "sound/tests/ogg_fixture.h"

namespace game_test {

constexpr int kToneFrames = 2205;  // every recording lasts 0.1 s

class GameScreenTest : public scene_test::SceneDeviceFixture {
protected:
    // The random choices of the manager; null takes the program's generator.
    virtual CMindMapManager::RandomFunction Random() const { return nullptr; }

    void SetUp() override {
        SceneDeviceFixture::SetUp();
        if (HasFatalFailure()) return;
        g_RunState = InitialRunState();
        g_RunState.bCursorTracking = 1;  // as the options applied at start-up leave it
        g_pRecordingFrame = &frame;
        ASSERT_EQ(ConnectFrameServices(RecordingFrameServices()), nullptr);
        SetDefaultScreenSettings(g_ScreenSettings);
        g_OptionsData.bHints = 1;
        g_OptionsData.bShowScores = 1;
        g_OptionsData.bAlternateVoices = 0;
        g_OptionsData.bVoice = 1;  // recording 0 of every entry
        g_OptionsData.fSpeechVolume = 1.0f;
        g_RunState.fRightAnswerDelay = 1.0f;
        g_RunState.fWrongAnswerDelay = 1.0f;

        // Entry i speaks recordings 2i and 2i + 1: six tones in one file.
        std::vector<int16_t> pcm;
        for (int i = 0; i < 6; ++i) {
            const std::vector<int16_t> tone = sound_fixture::Tone(kToneFrames, 300.0 + 100 * i);
            pcm.insert(pcm.end(), tone.begin(), tone.end());
        }
        g_Globals.SetOggFolder("");
        g_Globals.InitPaths();
        g_Globals.SetFontFolders("");  // the letter meshes stay in text/
        ASSERT_TRUE(sound_fixture::WriteOgg("ogg/words.ogg", pcm));
        if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
        CSoundManager::UseHeadlessDevices(false);
        // Without a device the program runs silent, and so does the test.
        AddMindMapManagers(scene.Engine(), Random(), &scene_test::TestClock);
        scene.Engine().Create(kGameManagers);
        scene.Engine().Init(kGameManagers);
        audio = g_pAudioManager;
        speech = g_pSpeechManager;
        speech->SetPause(1.0f);  // no pause after a word
        map = g_pMindMapManager;

        UseLesson({{u"uno", u"one"}, {u"dos", u"two"}, {u"tres", u"three"}}, {0, 1, 2});

        g_pEditMindmapScreen = new CPendingScreen(kEditMindmapScreenId);
        g_pListenScreen = new CListenScreen();
        g_pRecognizeListScreen = new CRecognizeListScreen();
        standIn = std::make_unique<CPendingScreen>(kMainMenuScreenId);
        g_pCurrentScreen = standIn.get();
    }

    void TearDown() override {
        g_pCurrentScreen = nullptr;
        delete g_pEditMindmapScreen;
        g_pEditMindmapScreen = nullptr;
        delete g_pListenScreen;
        g_pListenScreen = nullptr;
        delete g_pRecognizeListScreen;
        g_pRecognizeListScreen = nullptr;
        scene.Engine().Destroy(kGameManagers);
        map = nullptr;
        speech = nullptr;
        audio = nullptr;
        DisconnectFrameServices();
        g_pRecordingFrame = nullptr;
        SceneDeviceFixture::TearDown();
    }

    // A lesson of these entries and a current list of one word row per listed entry (-1: a row naming no
    // entry), side by side in front of the camera, built into the scene. Entry i speaks recordings 2i and
    // 2i + 1.
    void UseLesson(const std::vector<std::pair<std::u16string, std::u16string>>& entries, const std::vector<int>& rows) {
        scene_test::SetLesson(entries);
        for (int i = 0; i < 6; ++i) sound_fixture::SetRow(i, "words", i * kToneFrames, (i + 1) * kToneFrames);
        g_LessonData.nSoundCount = 6;
        list = &scene_test::MakeCurrentList();
        // Where the screens put the camera.
        g_pCameraManager->SetPanLimits(1, 0.0f, 0.0f);
        g_pCameraManager->BackToSavedView(0.01f);
        const gfx::Vec3 eye = *g_pCameraManager->GetEye();
        for (size_t r = 0; r < rows.size(); ++r) {
            const float x = eye.x - 5.0f + 5.0f * static_cast<float>(r);
            scene_test::AddWordRow(*list, static_cast<int>(r), rows[r], {x, eye.y, 30}, 1.0f);
        }
        g_Globals.InvalidateBuiltList();
        ASSERT_TRUE(g_Globals.BuildListScene());
    }

    // One frame of the program: the current screen drawn, then the frame driver's update.
    void Step(uint32_t ms = 20) {
        scene_test::g_TestClockMs += ms;
        RenderScreen();
        UpdateScreen();
    }
    void Steps(int frames, uint32_t ms = 20) {
        for (int i = 0; i < frames; ++i) Step(ms);
    }

    // What the combo box does for an entry, then the frame that switches.
    void Choose(ScreenId screen, GameVariant variant) {
        g_RunState.nRequestedScreen = screen;
        g_RunState.nRequestedVariant = variant;
        CScreen* target = ScreenForId(screen);
        switch (variant) {
            case kVariantReadList: target->SelectVariant1(); break;
            case kVariantLearnListPart1: target->SelectVariant2(); break;
            case kVariantRecognizeList: target->SelectVariant3(); break;
            case kVariantLearnListPart2: target->SelectVariant4(); break;
            default: break;
        }
        Step();
    }

    CRecognizeListScreen& Game() { return *static_cast<CRecognizeListScreen*>(g_pRecognizeListScreen); }

    // The middle of a word's label on a side, in pixels, where the current screen draws it now.
    gfx::Vec3 LabelCentre(int id, int side) {
        RenderScreen();
        const gfx::Vec3* box = g_pObjectManager->GetObject(id)->GetWorldBox(side);
        gfx::Vec3 c{};
        for (int i = 0; i < 8; ++i) c = {c.x + box[i].x / 8, c.y + box[i].y / 8, c.z + box[i].z / 8};
        return Project(c);
    }
    // The cursor settled over a word, then the left button held down through the next frame.
    void HoldOver(int id, int side) {
        MoveCursor(LabelCentre(id, side));
        Step();
        Step();
        Press();
        Step();
    }
    // Frames until the condition holds, at most `limit`; false when it never did.
    template <typename Condition>
    bool StepUntil(Condition condition, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
    void LetGo() {
        Release();
        Step();
    }
    bool Button(ButtonFlag flag) const { return frame.buttons[flag]; }
    // The word whose recording `voice` is playing, -1 when none.
    int SpokenWord(int voice) const {
        for (int id = 0; id < 3; ++id) {
            if (speech->IsPlaying(g_pObjectManager->GetObjectSound(id, voice))) return id;
        }
        return -1;
    }
    int HighlightedWord() const {
        for (int id = 0; id < 3; ++id) {
            if (g_pObjectManager->IsHighlighted(id)) return id;
        }
        return -1;
    }

    CallLog log;
    RecordingFrame frame{log};
    // Made through the scene's engine assembly.
    inline static const EngineSelection kGameManagers =
        EngineSelection::Only({EngineManager::Audio, EngineManager::Speech, EngineManager::MindMap});
    CAudioManager* audio = nullptr;
    CSpeechManager* speech = nullptr;
    CMindMapManager* map = nullptr;
    std::unique_ptr<CScreen> standIn;
};

}  // namespace game_test
