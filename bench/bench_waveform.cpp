// The pronunciation screen's waveforms, as the learner waits for them (targets: under 2 ms to show the
// waveform of the longest shipped recording, under 0.5 ms for a frame of a live recording).
//
// The screen keeps the magnitudes of the word shown and of the words Next and Previous step to in a
// small cache, and decodes towards them a slice a frame (kNeighbourDecodeMicroseconds) while a word is
// shown; a word about to be shown whose magnitudes are not complete (the first word on entering the
// screen) gets a slice (kFirstWordDecodeMicroseconds) in the frame that picks it and in each of at most
// kLoadWordFrames frames after it, then shows. What the learner waits for in the frame that shows a word:
// - BM_ShowLongestRecordingAfterNext: Next or Previous onto the longest recording after its slices ran:
//   the native waveform reset, its magnitudes copied from the cache and its bars built.
// - BM_ShowLongestRecordingAsFirstWord: the longest recording as the first word on entering the screen:
//   the rest of its decode after the slices of the frames before, then its bars.
// - BM_BuildLongestRecordingWaveform: the whole build without the cache (decoding the range, then the
//   bars): a word nothing prepared, or Next pressed before the neighbour's first slice. Its two halves
//   follow it.
// What the other frames carry for this:
// - BM_FirstWordSliceOfEntryFrame: one such slice of the first word (the entry frame's).
// - BM_NeighbourSliceOfAFrame: a frame with a word shown, its share of the neighbours' decode, on average
//   over the frames of one decode; BM_NeighbourOpeningFrame: the frame that opens one (file and seek).
// - BM_LiveRecordingFrame: one frame of a live recording (a captured block taken into tmp.wav and the
//   waveform, then the take's bars rebuilt at 5 s).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/options_data.h"
#include "mindmap/waveform_object.h"
#include "screens/pronunciation_screen.h"
#include "sound/audio_manager.h"
#include "sound/engine_assembly_sound.h"
#include "sound/speech_decoder.h"
#include "sound/waveform_cache.h"
#include "tests/support/temp_install_dir.h"

namespace {

// The shipped lesson's sound table, with the installation folder as the current directory; the row of the
// longest recording, or -1.
int LongestShippedRecording() {
    if (chdir(TAVELION_APP_DIR) != 0) return -1;
    g_Globals.SetOggFolder("");
    g_Globals.InitPaths();
    FILE* f = std::fopen("text/lesson", "rb");
    const bool read = f && std::fread(&g_LessonData, sizeof(LessonData), 1, f) == 1;
    if (f) std::fclose(f);
    if (!read) return -1;
    int longest = -1;
    int64_t frames = 0;
    for (int i = 0; i < std::min(g_LessonData.nSoundCount, kMaxSoundEntries); ++i) {
        const SoundEntry& row = g_LessonData.sounds[i];
        if (row.nEndSample - row.nStartSample > frames) {
            frames = row.nEndSample - row.nStartSample;
            longest = i;
        }
    }
    return longest;
}

// The longest recording's row, or -1 with the benchmark skipped.
int LongestRowOrSkip(benchmark::State& state) {
    const int row = LongestShippedRecording();
    if (row < 0) state.SkipWithError("no built lesson");
    return row;
}

SceneObjectRow RowOf(Float3& position, Float3& scale, uint8_t& used, ArgbColour* colour) {
    return SceneObjectRow{&position, &position, &scale, &used, colour};
}

void BM_BuildLongestRecordingWaveform(benchmark::State& state) {
    const int row = LongestShippedRecording();
    if (row < 0) {
        state.SkipWithError("no built lesson");
        return;
    }
    Float3 position{}, scale{1, 1, 1};
    uint8_t used = 1;
    ArgbColour colour[2] = {};
    CWaveformObject waveform;
    waveform.Create(0, RowOf(position, scale, used, colour), nullptr, nullptr);
    for (auto _ : state) {
        waveform.Reset();
        if (!g_SpeechDecoder.MakeWaveform(waveform.GetWaveformData(), row)) {
            state.SkipWithError("the recording cannot be decoded");
            return;
        }
        waveform.Build(1.0f);
        benchmark::DoNotOptimize(waveform.GetVertexCount());
    }
    state.counters["magnitudes"] = waveform.GetWaveformData()->nCount;
    state.counters["seconds"] = static_cast<double>(g_LessonData.sounds[row].nEndSample -
                                                    g_LessonData.sounds[row].nStartSample) / 22050.0;
}
BENCHMARK(BM_BuildLongestRecordingWaveform)->Unit(benchmark::kMillisecond);

// The longest recording's row and a waveform object on a row of its own, as the pair holds them.
struct NativeWaveform {
    NativeWaveform() { waveform.Create(0, RowOf(position, scale, used, colour), nullptr, nullptr); }
    // What the screen does in the frame that shows the word.
    bool Show(CWaveformCache& cache, int sound) {
        waveform.SetSource(-1, sound);
        waveform.Reset();
        if (!cache.MakeWaveform(waveform.GetWaveformData(), sound)) return false;
        waveform.Build(1.0f);
        return true;
    }
    Float3 position{}, scale{1, 1, 1};
    uint8_t used = 1;
    ArgbColour colour[2] = {};
    CWaveformObject waveform;
};

void BM_ShowLongestRecordingAfterNext(benchmark::State& state) {
    const int row = LongestShippedRecording();
    auto cache = std::make_unique<CWaveformCache>();
    auto native = std::make_unique<NativeWaveform>();
    const int sounds[1] = {row};
    while (row >= 0 && !cache->Prefetch(sounds, CPronunciationScreen::kNeighbourDecodeMicroseconds)) {
    }
    if (row < 0 || !cache->Holds(row)) {
        state.SkipWithError("the recording cannot be decoded");
        return;
    }
    for (auto _ : state) {
        if (!native->Show(*cache, row)) state.SkipWithError("the recording cannot be decoded");
        benchmark::DoNotOptimize(native->waveform.GetVertexCount());
    }
    state.counters["magnitudes"] = native->waveform.GetWaveformData()->nCount;
}
BENCHMARK(BM_ShowLongestRecordingAfterNext)->Unit(benchmark::kMillisecond);

void BM_ShowLongestRecordingAsFirstWord(benchmark::State& state) {
    const int row = LongestShippedRecording();
    auto cache = std::make_unique<CWaveformCache>();
    auto native = std::make_unique<NativeWaveform>();
    const int sounds[1] = {row};
    if (row < 0) {
        state.SkipWithError("no built lesson");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        cache->Clear();
        // The entry frame's slice and the slices of the frames the word may wait before it shows.
        for (int frame = 0; frame <= CPronunciationScreen::kLoadWordFrames; ++frame)
            if (cache->Prefetch(sounds, CPronunciationScreen::kFirstWordDecodeMicroseconds)) break;
        state.ResumeTiming();
        if (!native->Show(*cache, row)) state.SkipWithError("the recording cannot be decoded");
        benchmark::DoNotOptimize(native->waveform.GetVertexCount());
    }
}
BENCHMARK(BM_ShowLongestRecordingAsFirstWord)->Unit(benchmark::kMillisecond);

// One slice of a decode begun afresh (opening the file and seeking to the range come first), with the
// given budget.
void TimeFreshSlice(benchmark::State& state, int64_t budgetMicroseconds) {
    const int row = LongestRowOrSkip(state);
    if (row < 0) return;
    auto cache = std::make_unique<CWaveformCache>();
    const int sounds[1] = {row};
    for (auto _ : state) {
        state.PauseTiming();
        cache->Clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(cache->Prefetch(sounds, budgetMicroseconds));
    }
}

void BM_FirstWordSliceOfEntryFrame(benchmark::State& state) {
    TimeFreshSlice(state, CPronunciationScreen::kFirstWordDecodeMicroseconds);
}
BENCHMARK(BM_FirstWordSliceOfEntryFrame)->Unit(benchmark::kMillisecond);

// A frame's slice towards the neighbours while a word is shown: the word shown is complete, the next one
// (the longest recording) is being decoded; a finished decode starts over untimed.
void BM_NeighbourSliceOfAFrame(benchmark::State& state) {
    const int row = LongestRowOrSkip(state);
    if (row < 0) return;
    auto cache = std::make_unique<CWaveformCache>();
    const int sounds[1] = {row};
    for (auto _ : state) {
        if (cache->Holds(row)) {
            state.PauseTiming();
            cache->Clear();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(cache->Prefetch(sounds, CPronunciationScreen::kNeighbourDecodeMicroseconds));
    }
}
BENCHMARK(BM_NeighbourSliceOfAFrame)->Unit(benchmark::kMicrosecond);

// The dearest of those frames: the one that opens the neighbour's speech file and seeks to its range.
void BM_NeighbourOpeningFrame(benchmark::State& state) {
    TimeFreshSlice(state, CPronunciationScreen::kNeighbourDecodeMicroseconds);
}
BENCHMARK(BM_NeighbourOpeningFrame)->Unit(benchmark::kMicrosecond);

// The two halves of the build: decoding the range into magnitudes, and the bars from them (which the
// screen repeats every frame).
void BM_DecodeLongestRecordingMagnitudes(benchmark::State& state) {
    const int row = LongestShippedRecording();
    auto data = std::make_unique<CWaveformData>();
    for (auto _ : state) {
        data->nCount = 0;
        if (row < 0 || !g_SpeechDecoder.MakeWaveform(data.get(), row)) {
            state.SkipWithError("the recording cannot be decoded");
            return;
        }
    }
}
BENCHMARK(BM_DecodeLongestRecordingMagnitudes)->Unit(benchmark::kMillisecond);

void BM_BarsOfLongestRecording(benchmark::State& state) {
    const int row = LongestShippedRecording();
    Float3 position{}, scale{1, 1, 1};
    uint8_t used = 1;
    ArgbColour colour[2] = {};
    CWaveformObject waveform;
    waveform.Create(0, RowOf(position, scale, used, colour), nullptr, nullptr);
    if (row < 0 || !g_SpeechDecoder.MakeWaveform(waveform.GetWaveformData(), row)) {
        state.SkipWithError("the recording cannot be decoded");
        return;
    }
    for (auto _ : state) {
        waveform.Build(1.0f);
        benchmark::DoNotOptimize(waveform.GetVertexCount());
    }
}
BENCHMARK(BM_BarsOfLongestRecording)->Unit(benchmark::kMicrosecond);

void BM_LiveRecordingFrame(benchmark::State& state) {
    testing_support::TempInstallDir dir;
    g_Globals.InitPaths();
    g_Globals.SetDocumentsFolder(dir.Path().c_str());
    g_OptionsData.fSpeechVolume = 1.0f;
    CSoundManager::UseHeadlessDevices(true);
    {
        CEngineAssembly engine;  // the sound device, as the program makes it
        AddSoundManagers(engine);
        engine.Create(EngineSelection::Only({EngineManager::Audio}));
        engine.Init(EngineSelection::Only({EngineManager::Audio}));
        CAudioManager& audio = *g_pAudioManager;
        Float3 position{}, scale{1, 1, 1};
        uint8_t used = 1;
        ArgbColour colour[2] = {};
        CRecordingWaveform take;
        take.Create(1, RowOf(position, scale, used, colour), nullptr, nullptr);
        take.SetSource(0, CAudioManager::kRecordingSlot);
        CWaveformData* data = take.GetWaveformData();
        if (!audio.StartRecording(data)) {
            state.SkipWithError("no capture");
            return;
        }
        audio::CaptureDevice* device = audio.GetSoundManager()->GetCaptureDevice();
        std::vector<uint8_t> block(device->BlockBytes());
        for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 31);
        for (auto _ : state) {
            data->nCount = 6000;  // a take of about 5 s: the longest the screen draws live
            device->Feed(block.data(), static_cast<uint32_t>(block.size()));
            audio.FrameMove(1.0f / 60);
            take.Update(2.0f);
            benchmark::DoNotOptimize(take.GetVertexCount());
        }
        state.counters["magnitudes"] = data->nCount;
        audio.StopRecording();
    }
    CSoundManager::UseHeadlessDevices(false);
    g_Globals.SetDocumentsFolder("");
}
BENCHMARK(BM_LiveRecordingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
