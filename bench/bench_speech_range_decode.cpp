// Decoding one recording's range from its speech file the way the speech decoder does: open, raw seek to
// the stream position, exact seek to the start sample, read to the end. Target: under 5 ms.
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <memory>
#include <string>

#include "data/lesson_data.h"

namespace {

std::unique_ptr<LessonData> LoadLessonFile() {
    auto lesson = std::make_unique<LessonData>();
    const std::string path = std::string(TAVELION_APP_DIR) + "/text/lesson";
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f || std::fread(lesson.get(), sizeof(LessonData), 1, f) != 1) lesson.reset();
    if (f) std::fclose(f);
    return lesson;
}

void BM_DecodeRecordingRange(benchmark::State& state) {
    const auto lesson = LoadLessonFile();
    if (!lesson || lesson->nSoundCount <= 0) {
        state.SkipWithError("no built lesson");
        return;
    }
    int row = 0;
    char buffer[8192];
    for (auto _ : state) {
        // Rows across the whole table, so seeks land in every file and every part of it.
        row = (row + 397) % lesson->nSoundCount;
        const SoundEntry& sound = lesson->sounds[row];
        const std::string path = std::string(TAVELION_APP_DIR) + "/ogg/" + sound.szFileStem + ".ogg";
        FILE* file = std::fopen(path.c_str(), "rb");
        OggVorbis_File vf;
        if (!file || ov_open(file, &vf, nullptr, 0) < 0) {
            state.SkipWithError("cannot open a speech file");
            return;
        }
        ov_raw_seek(&vf, sound.nStreamPosition);
        ov_pcm_seek(&vf, sound.nStartSample);
        const long wanted = long(sound.nEndSample - sound.nStartSample) * 4;
        long total = 0;
        int section = 0;
        while (total < wanted) {
            const long n = ov_read(&vf, buffer, sizeof(buffer), 0, 2, 1, &section);
            if (n == 0) break;
            if (n > 0) total += n;
        }
        benchmark::DoNotOptimize(total);
        ov_clear(&vf);
    }
}
BENCHMARK(BM_DecodeRecordingRange)->Unit(benchmark::kMillisecond);

}  // namespace
