#pragma once
// Small speech files of known tones for the sound tests: written by the content tools' encoder, read back
// with vorbisfile so the tests compare against what the decoder really gives.
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "data/lesson_data.h"
#include "tools/vorbis/ogg_vorbis_encoder.h"

namespace sound_fixture {

// Interleaved stereo: a tone per recording, different on each channel so a swap would show.
inline std::vector<int16_t> Tone(int frames, double hz, double level = 0.5) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const double t = i / 22050.0;
        out[2 * i] = static_cast<int16_t>(std::lround(level * 32767 * std::sin(6.283185307 * hz * t)));
        out[2 * i + 1] = static_cast<int16_t>(std::lround(level * 0.5 * 32767 * std::sin(6.283185307 * hz * 1.5 * t)));
    }
    return out;
}

inline bool WriteOgg(const std::string& path, const std::vector<int16_t>& interleaved, int channels = 2,
                     long rate = 22050) {
    vorbis_tool::OggVorbisEncoder encoder(channels, rate, 0.4f, 7);
    if (!encoder.Ok()) return false;
    encoder.Write(interleaved.data(), interleaved.size() / channels);
    encoder.Finish();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(encoder.Bytes().data()), std::streamsize(encoder.Bytes().size()));
    out.close();
    return bool(out);
}

// Every frame of a file as vorbisfile decodes it from the start (interleaved stereo).
inline std::vector<int16_t> DecodeAll(const std::string& path) {
    std::vector<int16_t> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    OggVorbis_File vf;
    if (!f || ov_open(f, &vf, nullptr, 0) < 0) return out;
    char buffer[8192];
    int section = 0;
    long n;
    while ((n = ov_read(&vf, buffer, sizeof(buffer), 0, 2, 1, &section)) > 0) {
        const size_t at = out.size();
        out.resize(at + n / 2);
        std::memcpy(out.data() + at, buffer, n);
    }
    ov_clear(&vf);
    return out;
}

// Frames [start, end) of a decode.
inline std::vector<int16_t> Slice(const std::vector<int16_t>& all, int64_t start, int64_t end) {
    return std::vector<int16_t>(all.begin() + 2 * start, all.begin() + 2 * end);
}

inline void SetRow(int index, const char* stem, int64_t start, int64_t end, int64_t streamPosition = 0) {
    SoundEntry& row = g_LessonData.sounds[index];
    std::memset(&row, 0, sizeof(row));
    std::snprintf(row.szFileStem, sizeof(row.szFileStem), "%s", stem);
    row.nStartSample = start;
    row.nEndSample = end;
    row.nStreamPosition = streamPosition;
}

}  // namespace sound_fixture
