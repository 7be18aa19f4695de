// The Listen screen and the word games with the shipped lesson, its letter meshes and its recordings, a
// full list of 50 words on the headless device at 800x600 and SDL's disk audio driver:
// - from the frame in which a word is clicked to the first of its samples taken by the device's callback
//   (the click frame itself is reported as click_frame_ms);
// - one whole frame of the game screen (draw and update) while a word is asked.
// Run from build/release, beside the installation folder app/.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "data/globals.h"
#include "data/options_data.h"
#include "data/screen_settings.h"
#include "mindmap/mind_map_manager.h"
#include "bench/support/cpu_clock.h"
#include "bench/support/shipped_lesson.h"
#include "mindmap/object_manager.h"
#include "mindmap/tests/headless_scene.h"
#include "mindmap/tests/scene_test_support.h"
#include "rlib/light_manager.h"
#include "rlib/virtual_keys.h"
#include "screens/frame_driver.h"
#include "screens/listen_screen.h"
#include "screens/recognize_list_screen.h"
#include "screens/run_state.h"
#include "rlib/camera_manager.h"
#include "sound/audio_manager.h"
#include "sound/speech_manager.h"
#include "screens/tests/screen_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 800, kHeight = 600;
constexpr int kListWords = 50;

uint32_t g_ClockMs = 1000;

using bench_support::ThreadCpuSeconds;
uint32_t BenchClock() { return g_ClockMs; }

// The program's managers on the shipped installation folder, a full current list, the two screens.
class GameRig {
public:
    bool Open(std::string* error) {
        if (!m_lesson.Open(kListWords, error)) return false;
        g_OptionsData.bAlternateVoices = 1;
        g_OptionsData.bShowScores = 1;
        g_OptionsData.fSpeechVolume = 1.0f;
        g_OptionsData.fTextSize = 0.4f;
        SetDefaultScreenSettings(g_ScreenSettings);

        if (!m_scene.Start({kWidth, kHeight, &BenchClock, false}, error)) return false;
        CEngineAssembly& engine = m_scene.Engine();
        AddMindMapManagers(engine, nullptr, &BenchClock);
        engine.Create(EngineSelection::Only({EngineManager::Lights}));
        engine.Init(EngineSelection::Only({EngineManager::Lights}));

        // The disk driver's output goes into a folder of this run's own, removed with the rig.
        std::string folder = (std::filesystem::temp_directory_path() / "bench-games-XXXXXX").string();
        if (!::mkdtemp(folder.data())) {
            *error = "no temporary folder for the disk audio driver";
            return false;
        }
        m_diskFolder = folder;
        const std::string disk = (m_diskFolder / "out.raw").string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", disk.c_str(), 1);
        engine.Create(EngineSelection::Only({EngineManager::Audio}));
        if (!engine.Init(EngineSelection::Only({EngineManager::Audio})) || !g_pAudioManager->GetSoundManager()) {
            *error = "the disk audio driver did not open";
            return false;
        }
        engine.Create(EngineSelection::Only({EngineManager::Speech, EngineManager::MindMap}));
        engine.Init(EngineSelection::Only({EngineManager::MindMap}));
        // Switching screens writes the main frame's fields.
        g_pRecordingFrame = &m_frame;
        if (const char* missing = ConnectFrameServices(RecordingFrameServices())) {
            *error = std::string("the main frame lacks ") + missing;
            return false;
        }
        g_RunState = InitialRunState();

        // Fifty words in five rows of ten where the screens put the camera.
        ListRecord& list = scene_test::MakeCurrentList();
        g_pCameraManager->SetPanLimits(1, 0.0f, 0.0f);
        g_pCameraManager->BackToSavedView(0.01f);
        const gfx::Vec3 eye = *g_pCameraManager->GetEye();
        for (int i = 0; i < kListWords; ++i) {
            const float x = eye.x - 12.6f + 2.8f * static_cast<float>(i % 10);
            const float y = eye.y - 4.0f + 2.0f * static_cast<float>(i / 10);
            scene_test::AddWordRow(list, i, i * 7 % g_LessonData.nPhraseCount, {x, y, 30}, 0.4f);
        }
        if (!g_Globals.BuildListScene()) {
            *error = "the list scene was not built";
            return false;
        }
        g_pListenScreen = new CListenScreen;
        g_pRecognizeListScreen = new CRecognizeListScreen;
        m_standIn = std::make_unique<CPendingScreen>(kMainMenuScreenId);
        g_pCurrentScreen = m_standIn.get();
        return true;
    }

    ~GameRig() {
        g_pCurrentScreen = nullptr;
        delete g_pListenScreen;
        g_pListenScreen = nullptr;
        delete g_pRecognizeListScreen;
        g_pRecognizeListScreen = nullptr;
        DisconnectFrameServices();
        g_pRecordingFrame = nullptr;
        m_scene.Stop();
        g_Globals.InvalidateBuiltList();
        std::error_code ec;
        if (!m_diskFolder.empty()) std::filesystem::remove_all(m_diskFolder, ec);
    }

    void Step(uint32_t ms = 16) {
        g_ClockMs += ms;
        RenderScreen();
        UpdateScreen();
    }

    void Choose(ScreenId screen, GameVariant variant) {
        g_RunState.nRequestedScreen = screen;
        g_RunState.nRequestedVariant = variant;
        if (variant == kVariantLearnListPart1) ScreenForId(screen)->SelectVariant2();
        Step();
    }

    // The cursor over the middle of a word's foreign label, as drawn in the last frame.
    bool HoverWord(int id) {
        RenderScreen();
        const gfx::Vec3* box = g_pObjectManager->GetObject(id)->GetWorldBox(0);
        gfx::Vec3 c{};
        for (int i = 0; i < 8; ++i) c = {c.x + box[i].x / 8, c.y + box[i].y / 8, c.z + box[i].z / 8};
        if (!g_pCameraManager->WorldToScreen(&c)) return false;
        g_pInputManager->OnCursorMoved(static_cast<int>(c.x * kWidth), static_cast<int>(c.y * kHeight));
        Step();
        Step();
        return true;
    }

private:
    std::filesystem::path m_diskFolder;
    bench_support::ShippedLesson m_lesson;
    scene_test::HeadlessScene m_scene;
    std::unique_ptr<CScreen> m_standIn;
    CallLog m_frameLog;
    RecordingFrame m_frame{m_frameLog};
};

void BM_ClickToFirstSamplesOnDiskDriver(benchmark::State& state) {
    GameRig rig;
    std::string error;
    if (!rig.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rig.Choose(kListenScreenId, kNoVariant);
    double clickFrameSeconds = 0, clickFrameCpuSeconds = 0;
    int word = 0;
    for (auto _ : state) {
        g_pMindMapManager->StopPlaying();
        const int id = word++ % kListWords;
        if (!rig.HoverWord(id)) {
            state.SkipWithError("a word is out of view");
            break;
        }
        g_pInputManager->OnMouseButton(vk::LeftButton, true);
        const Clock::time_point clicked = Clock::now();
        const double cpu0 = ThreadCpuSeconds();
        rig.Step();  // the frame in which the word is clicked
        clickFrameCpuSeconds += ThreadCpuSeconds() - cpu0;
        const Clock::time_point framed = Clock::now();
        CWaveSound* slot = g_pAudioManager->GetSound(CAudioManager::kSpeechSlot);
        audio::SoundBuffer* buffer = slot ? slot->GetBuffer(0) : nullptr;
        if (!buffer || !g_pSpeechManager->IsBusy()) {
            state.SkipWithError("the click spoke no word");
            break;
        }
        while (buffer->GetPosition() == 0 && Clock::now() - clicked < std::chrono::seconds(1)) std::this_thread::yield();
        const Clock::time_point heard = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(heard - clicked).count());
        clickFrameSeconds += std::chrono::duration<double>(framed - clicked).count();
        g_pInputManager->OnMouseButton(vk::LeftButton, false);
        g_pInputManager->OnLeftButtonUp();
        rig.Step();
    }
    if (state.iterations() > 0) {
        state.counters["click_frame_ms"] = 1000.0 * clickFrameSeconds / static_cast<double>(state.iterations());
        state.counters["click_frame_cpu_ms"] = 1000.0 * clickFrameCpuSeconds / static_cast<double>(state.iterations());
    }
}
BENCHMARK(BM_ClickToFirstSamplesOnDiskDriver)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_GameFrameWithFullList(benchmark::State& state) {
    GameRig rig;
    std::string error;
    if (!rig.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rig.Choose(kRecognizeListScreenId, kVariantLearnListPart1);
    g_RunState.bStartTestRequest = 1;
    rig.Step();
    const auto& game = *static_cast<CRecognizeListScreen*>(g_pRecognizeListScreen);
    if (game.GetGameState() != kGameWaitingForAnswer) {
        state.SkipWithError("the game did not ask a word");
        return;
    }
    // The two halves of the frame, on this thread's CPU clock: drawing, then the update with its present.
    double drawSeconds = 0, updateSeconds = 0;
    for (auto _ : state) {
        g_ClockMs += 16;
        const double t0 = ThreadCpuSeconds();
        RenderScreen();
        const double t1 = ThreadCpuSeconds();
        UpdateScreen();
        const double t2 = ThreadCpuSeconds();
        drawSeconds += t1 - t0;
        updateSeconds += t2 - t1;
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["draw_cpu_ms"] = 1000.0 * drawSeconds / n;
    state.counters["update_cpu_ms"] = 1000.0 * updateSeconds / n;
    state.counters["words_drawn"] = g_pObjectManager->GetDrawnWordCount();
}
BENCHMARK(BM_GameFrameWithFullList)->Unit(benchmark::kMillisecond);

}  // namespace
