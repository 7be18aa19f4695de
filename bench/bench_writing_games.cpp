// The two writing games with the shipped lesson and its letter meshes on the headless device at 800x600,
// one whole frame each (draw, update, present, and a pixel read so the device has finished):
//   BM_EmptyMainMenuFrame          the main menu's frame for comparison: the background picture alone
//   BM_SpellWordsFrameFullLine     Spell words asking a word, the entry box full and the on-screen keyboard
//   BM_SentenceBuildingFrame20     Sentence Building asking a word, a board with 20 decoys
// The counters give the last frame's draws and triangles and the share of frames that built their 3D
// text afresh. The sky, clouds and terrain are left out of all three (their managers are not made
// here), so the figures compare what these games draw themselves. Run from build/release, beside the
// installation folder app/.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

#include "mindmap/text3d_input_link.h"
#include "data/globals.h"
#include "data/options_data.h"
#include "bench/support/cpu_clock.h"
#include "bench/support/shipped_lesson.h"
#include "data/screen_settings.h"
#include "mindmap/mind_map_manager.h"
#include "mindmap/model_installation.h"
#include "mindmap/object_manager.h"
#include "mindmap/tests/headless_scene.h"
#include "mindmap/tests/scene_test_support.h"
#include "mindmap/text3d_manager.h"
#include "rlib/light_manager.h"
#include "screens/frame_driver.h"
#include "screens/frame_services.h"
#include "screens/run_state.h"
#include "screens/sentence_building_screen.h"
#include "screens/spell_words_screen.h"
#include "screens/tests/quiet_frame_services.h"
#include "rlib/camera_manager.h"
#include "sound/audio_manager.h"
#include "sound/speech_manager.h"
#include "sound/speech_manager.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kListWords = 20;

using scene_test::Drop;

uint32_t g_ClockMs = 1000;

using bench_support::ProcessCpuSeconds;

// Runs the frame for every iteration and adds the process CPU per frame as a counter.
template <typename Frame>
void MeasureFrames(benchmark::State& state, Frame frame) {
    const double start = ProcessCpuSeconds();
    for (auto _ : state) frame();
    const double n = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["process_cpu_ms"] = 1000.0 * (ProcessCpuSeconds() - start) / n;
}
uint32_t BenchClock() { return g_ClockMs; }

// The last frame's draws and triangles, and how many of the measured frames had to build their 3D text
// afresh rather than draw what was kept (the entry box's cursor blinks, so a few do).
void CountDeviceWork(benchmark::State& state, uint32_t buildsBefore) {
    const gfx::DeviceCounters work = g_pDevice->Counters();
    state.counters["draws"] = work.drawCalls;
    state.counters["triangles"] = work.primitives;
    const double frames = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["text_builds_per_frame"] = (g_pText3DManager->GetBatchBuildCount() - buildsBefore) / frames;
}

class WritingRig {
public:
    bool Open(std::string* error) {
        if (!m_lesson.Open(kListWords, error)) return false;
        InstallModelFiles();
        g_OptionsData.fTextSize = 0.4f;
        g_OptionsData.bShowScores = 1;
        SetDefaultScreenSettings(g_ScreenSettings);

        if (!m_scene.Start({kWidth, kHeight, &BenchClock, true}, error)) return false;
        CEngineAssembly& engine = m_scene.Engine();
        AddMindMapManagers(engine, nullptr, &BenchClock);
        engine.Create(EngineSelection::Only({EngineManager::Text3D}));
        if (!engine.Init(EngineSelection::Only({EngineManager::Text3D}))) {
            return Fail(error, "the key shapes were not made");
        }
        g_pText3DManager->InitKeyboard();
        g_pInputManager->ConnectTextServices(Text3DInputServices());
        using M = EngineManager;
        engine.Create(EngineSelection::Only({M::Lights, M::Speech, M::MindMap}));
        engine.Init(EngineSelection::Only({M::Lights, M::MindMap}));
        if (const char* missing = ConnectFrameServices(QuietFrameServices(true))) return Fail(error, missing);
        g_RunState = InitialRunState();

        ListRecord& list = scene_test::MakeCurrentList();
        for (int i = 0; i < kListWords; ++i) {
            scene_test::AddWordRow(list, i, i, {static_cast<float>(i), 3.95f, 30}, 0.4f);
        }
        if (!g_Globals.BuildListScene()) return Fail(error, "the list scene was not built");
        g_pSpellWordsScreen = new CSpellWordsScreen;
        g_pSentenceBuildingScreen = new CSentenceBuildingScreen;
        m_standIn = std::make_unique<CPendingScreen>(kMainMenuScreenId);
        g_pCurrentScreen = m_standIn.get();
        return true;
    }

    ~WritingRig() {
        g_pCurrentScreen = nullptr;
        Drop(g_pSpellWordsScreen);
        Drop(g_pSentenceBuildingScreen);
        DisconnectFrameServices();
        m_scene.Stop();
        g_Globals.InvalidateBuiltList();
    }

    void Step() {
        g_ClockMs += 16;
        RenderScreen();
        UpdateScreen();
        g_pDevice->ReadPixel(kWidth / 2, kHeight / 2);
    }

    void MainMenuFrame() {
        g_ClockMs += 16;
        m_scene.MainMenuFrame();
    }

    void StartGame(ScreenId screen) {
        g_RunState.nRequestedScreen = screen;
        g_RunState.nRequestedVariant = 1;
        ScreenForId(screen)->SelectVariant1();
        Step();
        g_RunState.bStartTestRequest = 1;
        Step();
    }

private:
    static bool Fail(std::string* error, const char* why) {
        if (error->empty()) *error = why;
        return false;
    }

    bench_support::ShippedLesson m_lesson;
    scene_test::HeadlessScene m_scene;
    std::unique_ptr<CScreen> m_standIn;
};

void BM_EmptyMainMenuFrame(benchmark::State& state) {
    WritingRig rig;
    std::string error;
    if (!rig.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rig.MainMenuFrame();
    MeasureFrames(state, [&] { rig.MainMenuFrame(); });
}
BENCHMARK(BM_EmptyMainMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_SpellWordsFrameFullLine(benchmark::State& state) {
    WritingRig rig;
    std::string error;
    if (!rig.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rig.StartGame(kSpellWordsScreenId);
    auto& game = *static_cast<CSpellWordsScreen*>(g_pSpellWordsScreen);
    if (game.GetGameState() != kGameWaitingForAnswer) {
        state.SkipWithError("the game did not ask a word");
        return;
    }
    // The box typed full with letters the lesson has meshes for.
    const char16_t* letters = g_LessonData.phrases[0].szText;
    for (int i = 0; i < kEntryMaxLength; ++i) {
        const char16_t c = letters[i % 3] ? letters[i % 3] : u'a';
        g_pInputManager->OnChar(i % 6 == 5 ? u' ' : c);
        rig.Step();
    }
    const uint32_t builds = g_pText3DManager->GetBatchBuildCount();
    MeasureFrames(state, [&] { rig.Step(); });
    state.counters["box_chars"] = game.GetEntryBox().GetLength();
    CountDeviceWork(state, builds);
}
BENCHMARK(BM_SpellWordsFrameFullLine)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_SentenceBuildingFrame20(benchmark::State& state) {
    WritingRig rig;
    std::string error;
    if (!rig.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rig.StartGame(kSentenceBuildingScreenId);
    auto& game = *static_cast<CSentenceBuildingScreen*>(g_pSentenceBuildingScreen);
    if (game.GetGameState() != kGameWaitingForAnswer) {
        state.SkipWithError("the game did not ask a word");
        return;
    }
    // A short sentence leaves the width budget to the decoys; set up until the board holds 20.
    CSentenceBuilder& board = game.GetBoard();
    for (int tries = 0; tries < 200 && board.GetPoolSize() - board.GetBoxCount() < kBoardMaxDecoys; ++tries) {
        board.Setup(u"s\u00ED");
    }
    rig.Step();
    const uint32_t builds = g_pText3DManager->GetBatchBuildCount();
    MeasureFrames(state, [&] { rig.Step(); });
    state.counters["decoys"] = board.GetPoolSize() - board.GetBoxCount();
    state.counters["boxes"] = board.GetBoxCount();
    CountDeviceWork(state, builds);
}
BENCHMARK(BM_SentenceBuildingFrame20)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
