// The list windows and the list editor over the shipped lesson, in-process on a copy of the installation
// folder: creating and showing the list-selection window, creating, filling and showing the word picker,
// and the switch from the main menu to the list editor with a full list (50 words and 50 picture frames).
// Needs an X display: xvfb-run -a build/release/bench/bench_list_editor
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "data/globals.h"
#include "data/options_data.h"
#include "data/lesson_data.h"
#include "data/list_record.h"
#include "data/wide_text.h"
#include "rlib/texture_manager.h"
#include "screens/run_state.h"
#include "screens/screen_types.h"
#include "shell/list_window.h"
#include "shell/main_frame.h"
#include "shell/word_picker.h"
#include "bench/support/running_program.h"

namespace fs = std::filesystem;

namespace {

using bench_support::RunningProgram;

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_OpenListWindow(benchmark::State& state) {
    RunningProgram program("bench-list");
    if (!program.Started()) return state.SkipWithError("the program could not start (no display?)");
    for (auto _ : state) {
        g_pMainFrame->DestroySelectListDialog();
        program.Pump([] { return true; });
        const auto start = std::chrono::steady_clock::now();
        g_pMainFrame->CreateSelectListDialog();
        state.SetIterationTime(Since(start));
    }
    state.counters["lists"] = static_cast<double>(g_pMainFrame->GetSelectListDialog()->Rows().size());
}
BENCHMARK(BM_OpenListWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_OpenWordPicker(benchmark::State& state) {
    RunningProgram program("bench-list");
    if (!program.Started()) return state.SkipWithError("the program could not start (no display?)");
    for (auto _ : state) {
        // A new picker, filled with the whole word index and shown, as the list editor shows it.
        const auto start = std::chrono::steady_clock::now();
        CDictDialog picker(g_pMainFrame);
        picker.Show(true);
        state.SetIterationTime(Since(start));
        picker.Show(false);
    }
    state.counters["words"] = g_LessonData.nPhraseCount;
}
BENCHMARK(BM_OpenWordPicker)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The current list filled with 50 words of the lesson and 50 picture frames.
void FillCurrentList() {
    ListRecord& list = g_ListRecords[g_Globals.GetCurrentListSlot()];
    const int words = g_LessonData.nPhraseCount < kMaxListWords ? g_LessonData.nPhraseCount : kMaxListWords;
    for (int i = 0; i < words; ++i) {
        ListWordRow& row = list.words[i];
        row.bUsed = 1;
        row.nEntry = i * 7 % g_LessonData.nPhraseCount;
        row.position = {static_cast<float>(i % 10) * 40.0f - 200.0f, static_cast<float>(i / 10) * 30.0f, 30.0f};
        row.scale = {0.4f, 0.4f, 0.4f};
    }
    list.nWordCount = words;
    // Each frame shows a picture of the gallery, taken in turn.
    std::vector<std::u16string> pictures;
    for (int slot = 0; slot < g_Globals.GetGalleryCapacity(); ++slot) {
        const int id = g_Globals.GetGalleryPictures()[slot];
        if (id != -1 && g_pTextureManager) pictures.push_back(Utf8ToWide(g_pTextureManager->GetFileName(id)));
    }
    for (int i = 0; i < kMaxListModels; ++i) {
        ListModelRow& row = list.models[i];
        row.bUsed = 1;
        WideCopy(row.szMeshName, kModelNameWidth, u"pictureframe");
        const std::u16string picture = pictures.empty() ? u"" : pictures[static_cast<size_t>(i) % pictures.size()];
        WideCopy(row.szPictureName, kModelNameWidth, picture.c_str());
        row.position = {static_cast<float>(i % 10) * 40.0f - 200.0f, -static_cast<float>(i / 10) * 30.0f, 40.0f};
        row.scale = {0.3f, 0.3f, 0.1f};
    }
    list.nModelCount = kMaxListModels;
    g_Globals.InvalidateBuiltList();
}

void BM_SwitchToListEditorWithAFullList(benchmark::State& state) {
    RunningProgram program("bench-list");
    if (!program.Started()) return state.SkipWithError("the program could not start (no display?)");
    FillCurrentList();
    for (auto _ : state) {
        g_Globals.InvalidateBuiltList();  // each switch builds the scene of the full list again
        const auto start = std::chrono::steady_clock::now();
        g_RunState.nRequestedScreen = kEditMindmapScreenId;
        if (!program.Pump([] { return g_RunState.nCurrentScreen == kEditMindmapScreenId; })) {
            return state.SkipWithError("the list editor was not reached");
        }
        state.SetIterationTime(Since(start));
        g_RunState.nRequestedScreen = kMainMenuScreenId;
        program.Pump([] { return g_RunState.nCurrentScreen == kMainMenuScreenId; });
    }
}
BENCHMARK(BM_SwitchToListEditorWithAFullList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The part of the switch that builds the scene: 100 objects from the full list's rows.
void BM_BuildSceneOfAFullList(benchmark::State& state) {
    RunningProgram program("bench-list");
    if (!program.Started()) return state.SkipWithError("the program could not start (no display?)");
    FillCurrentList();
    for (auto _ : state) {
        g_Globals.InvalidateBuiltList();
        const auto start = std::chrono::steady_clock::now();
        g_Globals.BuildListScene();
        state.SetIterationTime(Since(start));
    }
}
BENCHMARK(BM_BuildSceneOfAFullList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
