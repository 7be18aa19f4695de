// Loading a full 1000-entry lesson from its file, which includes rebuilding the alphabetical word index.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/wide_text.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

namespace {

// Writes a lesson with every phrase slot filled, then times loading it and, separately, sorting
// its words. Each benchmark creates its temporary folder first, then calls InitPaths, and only
// then writes the file that LoadLesson reads.
void WriteFullLesson() {
    // Static storage keeps the whole record off the stack and starts it zeroed.
    static LessonData lesson;
    // The fixed seed gives both benchmarks the same words.
    std::mt19937 random(1);
    for (int i = 0; i < kMaxPhrases; ++i) {
        std::string english;
        const int words = 1 + random() % 4;
        for (int w = 0; w < words; ++w) {
            if (w) english += ' ';
            // Words have 3 to 9 letters, so the longest entry is 4 * 9 letters plus 3 spaces, 39
            // characters.
            const int letters = 3 + random() % 7;
            for (int k = 0; k < letters; ++k) english += static_cast<char>((random() % 2 ? 'a' : 'A') + random() % 26);
        }
        WideCopy(lesson.szEnglish[i], kEnglishTextWidth, Utf8ToWide(english).c_str());
        WideCopy(lesson.phrases[i].szText, kPhraseTextWidth, u"palabra");
    }
    lesson.nPhraseCount = kMaxPhrases;
    testing_support::WriteBytes("text/lesson", &lesson, sizeof(lesson));
}

void BM_LoadFullLesson(benchmark::State& state) {
    testing_support::TempInstallDir dir;
    g_Globals.InitPaths();
    WriteFullLesson();
    for (auto _ : state) {
        benchmark::DoNotOptimize(g_Globals.LoadLesson("text/lesson"));
    }
}
BENCHMARK(BM_LoadFullLesson)->Unit(benchmark::kMillisecond);

void BM_SortWords(benchmark::State& state) {
    testing_support::TempInstallDir dir;
    g_Globals.InitPaths();
    WriteFullLesson();
    g_Globals.LoadLesson("text/lesson");
    // The load above is untimed; each pass sorts the same loaded lesson again.
    for (auto _ : state) g_Globals.SortWords();
}
BENCHMARK(BM_SortWords)->Unit(benchmark::kMillisecond);

}  // namespace
