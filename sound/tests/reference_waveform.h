#pragma once
// A recording's native-waveform magnitudes made straight from vorbisfile, in one pass, the way the
// decoder has always made them: the raw seek, the exact seek to the start, 8192-byte reads cut at the end
// of the range, every 24th 16-bit value of each read (counted afresh in every read), the tail trimmed.
// The tests hold the decoder's stepped and cached ways against this one.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/lesson_data.h"

namespace sound_fixture {

inline std::vector<float> ReferenceMagnitudes(const SoundEntry& row) {
    std::vector<float> out;
    const std::string path = std::string("ogg/") + row.szFileStem + ".ogg";
    FILE* f = std::fopen(path.c_str(), "rb");
    OggVorbis_File vf;
    if (!f) return out;
    if (ov_open(f, &vf, nullptr, 0) < 0) {
        std::fclose(f);
        return out;
    }
    ov_raw_seek(&vf, row.nStreamPosition);
    ov_pcm_seek(&vf, row.nStartSample);
    const int64_t wanted = (row.nEndSample - row.nStartSample) * 4;
    int64_t total = 0;
    char buffer[8192];
    int section = 0;
    while (total < wanted) {
        const long n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
        if (n <= 0) break;
        const int64_t used = std::min<int64_t>(n, wanted - total);
        total += used;
        int16_t values[4096];
        std::memcpy(values, buffer, static_cast<size_t>(used));
        for (int64_t i = 0; i < used / 2 && out.size() < 40000; i += 24) {
            out.push_back(static_cast<float>(std::min(std::abs(int{values[i]}), 32767)) / 32767.0f);
        }
    }
    ov_clear(&vf);
    if (out.size() >= 10) {
        size_t last = out.size() - 1;
        while (last > 0 && out[last] == 0.0f) --last;
        out.resize(last);
    }
    return out;
}

}  // namespace sound_fixture
