// The whole content build (lesson, recordings in both voices, lists, letter meshes, models) into a fresh
// installation folder on 8 worker threads. Target: under 2 minutes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_install_dir.h"

namespace {

void BM_ContentBuild8Cores(benchmark::State& state) {
    for (auto _ : state) {
        testing_support::TempInstallDir dir;
        const std::string source = TAVELION_SOURCE_DIR;
        const std::string lesson = std::string(TAVELION_MAKE_LESSON) + " --vocabulary " + source +
                                   "/content/vocabulary --lists " + source + "/content/lists --font " +
                                   TAVELION_VERA_FONT + " --out " + dir.Path() + " --jobs 8 > /dev/null";
        const std::string models = std::string(TAVELION_MAKE_MODELS) + " " + source + "/content/models " +
                                   dir.Path() + "/tavelion/models > /dev/null";
        if (std::system(lesson.c_str()) != 0 || std::system(models.c_str()) != 0) {
            state.SkipWithError("content build failed");
            return;
        }
    }
}
BENCHMARK(BM_ContentBuild8Cores)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace
