// Opening the list-selection window compiles the UK keymap and closing it the edition's again, so the cost
// of a layout load is a wait the learner sees; typing goes through one key translation per event.
#include <benchmark/benchmark.h>

#include "platform/keyboard/keyboard_layout.h"

static void BM_LoadLayout(benchmark::State& state) {
    for (auto _ : state) {
        auto layout = keyboard::Layout::Load("gb");
        benchmark::DoNotOptimize(layout.get());
    }
}
BENCHMARK(BM_LoadLayout)->Unit(benchmark::kMillisecond);

static void BM_TypeAccentedLetter(benchmark::State& state) {
    auto layout = keyboard::Layout::Load("es");
    constexpr uint32_t kAcuteKey = 48, kKeyA = 38;
    for (auto _ : state) {
        layout->Key(kAcuteKey, keyboard::KeyDirection::Pressed);
        layout->Key(kAcuteKey, keyboard::KeyDirection::Released);
        benchmark::DoNotOptimize(layout->Key(kKeyA, keyboard::KeyDirection::Pressed));
        layout->Key(kKeyA, keyboard::KeyDirection::Released);
    }
}
BENCHMARK(BM_TypeAccentedLetter);
