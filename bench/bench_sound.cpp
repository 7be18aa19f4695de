// Speaking a word: from its sound index to its first samples handed to the device (opening the speech
// file, decoding the range into the speech slot's buffer, starting it, one device callback). And the
// mixer's cost per device callback with every slot playing.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/options_data.h"
#include "platform/audio/audio_device.h"
#include "sound/audio_manager.h"
#include "sound/engine_assembly_sound.h"
#include "sound/speech_manager.h"
#include "sound/tests/ogg_fixture.h"
#include "tests/support/temp_install_dir.h"

namespace {

constexpr int kCallbackFrames = 512;

struct Speaker {
    Speaker() {
        CSoundManager::UseHeadlessDevices(true);
        g_Globals.SetOggFolder("");
        g_Globals.InitPaths();
        g_OptionsData.fSpeechVolume = 1.0f;
        AddSoundManagers(engine);
        engine.Create();
        engine.Init();
    }
    void Speak(benchmark::State& state, int index) {
        std::vector<int16_t> out(2 * kCallbackFrames);
        for (auto _ : state) {
            if (!g_pSpeechManager->PlayWord(index, nullptr, 1)) {
                state.SkipWithError("the recording cannot be played");
                break;
            }
            g_pAudioManager->GetSoundManager()->GetDevice()->Render(out.data(), kCallbackFrames);
            benchmark::DoNotOptimize(out.data());
        }
    }
    CEngineAssembly engine;  // the sound device and speech, as the program makes them
};

void BM_SpeakTwoSecondFixture(benchmark::State& state) {
    testing_support::TempInstallDir dir;
    std::memset(&g_LessonData, 0, sizeof(g_LessonData));
    // Several recordings in one file, as the lesson's files hold them; the word is the third.
    std::vector<int16_t> pcm;
    for (double hz : {300.0, 500.0, 700.0, 900.0}) {
        const std::vector<int16_t> tone = sound_fixture::Tone(2 * 22050, hz);
        pcm.insert(pcm.end(), tone.begin(), tone.end());
    }
    sound_fixture::WriteOgg("ogg/bench.ogg", pcm);
    sound_fixture::SetRow(0, "bench", 2 * 44100, 3 * 44100);
    g_LessonData.nSoundCount = 1;
    Speaker speaker;
    speaker.Speak(state, 0);
}
BENCHMARK(BM_SpeakTwoSecondFixture)->Unit(benchmark::kMillisecond);

// The shipped lesson, when the installation folder beside the benchmarks holds it: its recording closest
// to 2 s. Run from build/release (the benchmarks' parent folder).
void BM_SpeakShippedLesson(benchmark::State& state) {
    const std::filesystem::path app = std::filesystem::absolute("app");
    if (!std::filesystem::exists(app / "text/lesson")) {
        state.SkipWithError("no shipped lesson in ./app");
        return;
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(app);
    g_Globals.SetTextFolder("");
    g_Globals.SetLessonFolder("");
    g_Globals.InitPaths();
    if (!g_Globals.LoadLesson("text/lesson")) {
        std::filesystem::current_path(previous);
        state.SkipWithError("the shipped lesson cannot be read");
        return;
    }
    int best = -1;
    int64_t bestGap = INT64_MAX;
    for (int i = 0; i < std::min(g_LessonData.nSoundCount, kMaxSoundEntries); ++i) {
        const int64_t frames = g_LessonData.sounds[i].nEndSample - g_LessonData.sounds[i].nStartSample;
        const int64_t gap = std::llabs(frames - 44100);
        if (gap < bestGap) {
            bestGap = gap;
            best = i;
        }
    }
    {
        Speaker speaker;
        speaker.Speak(state, best);
        state.counters["seconds"] = static_cast<double>(
            g_LessonData.sounds[best].nEndSample - g_LessonData.sounds[best].nStartSample) / 22050.0;
    }
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_SpeakShippedLesson)->Unit(benchmark::kMillisecond);

void BM_MixTwelveSlots(benchmark::State& state) {
    audio::Mixer mixer;
    std::vector<std::unique_ptr<audio::SoundBuffer>> buffers;
    for (int i = 0; i < 12; ++i) {
        buffers.push_back(mixer.CreateBuffer(22050 * 4));
        auto* s = reinterpret_cast<int16_t*>(buffers.back()->Data());
        for (int k = 0; k < 2 * 22050; ++k) s[k] = static_cast<int16_t>((k * (i + 3)) % 20000 - 10000);
        buffers.back()->SetVolume(-100 * i);
        buffers.back()->Play(true);
    }
    // Frames per callback: the old device period and the one the playback device asks for now.
    const int frames = static_cast<int>(state.range(0));
    std::vector<int16_t> out(2 * static_cast<size_t>(frames));
    for (auto _ : state) {
        mixer.Render(out.data(), frames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(std::to_string(frames) + " frames per callback");
    // The share of one core the device thread spends mixing at that period.
    state.counters["cpu_share"] = benchmark::Counter(static_cast<double>(frames) / audio::kDeviceRate,
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixTwelveSlots)->Arg(512)->Arg(audio::kPlaybackPeriodFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
