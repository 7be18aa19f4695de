#pragma once
// Small speech files of known tones for the sound tests: written with libvorbisenc, read back with
// vorbisfile so the tests compare against what the decoder really gives.
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/lesson_data.h"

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
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) return false;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 7);
    ogg_packet header, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) {
        std::fwrite(og.header, 1, og.header_len, f);
        std::fwrite(og.body, 1, og.body_len, f);
    }
    const size_t frames = interleaved.size() / channels;
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        const size_t n = std::min<size_t>(1024, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) {
                for (int c = 0; c < channels; ++c) buffer[c][i] = interleaved[(done + i) * channels + c] / 32768.0f;
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    std::fwrite(og.header, 1, og.header_len, f);
                    std::fwrite(og.body, 1, og.body_len, f);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(f) == 0;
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
