#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"
#include "tools/lesson/vorbis_pack.h"

namespace {

// A tone of its own frequency per recording, so a range that starts or ends in the wrong place shows.
lesson_tool::Recording Tone(double hz, size_t frames) {
    lesson_tool::Recording r;
    r.samples.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const auto s = int16_t(12000 * std::sin(2 * M_PI * hz * double(i) / 22050));
        r.samples[2 * i] = r.samples[2 * i + 1] = s;
    }
    return r;
}

// Zero crossings per second of the left channel: about twice the tone's frequency.
double Crossings(const std::vector<int16_t>& stereo) {
    int crossings = 0;
    for (size_t i = 2; i < stereo.size(); i += 2) crossings += (stereo[i - 2] < 0) != (stereo[i] < 0);
    return crossings / (double(stereo.size() / 2) / 22050);
}

// The decoder's way in: raw seek to the stream position, exact seek to the start, read to the end.
std::vector<int16_t> Decode(const std::string& path, const lesson_tool::PackedRange& range) {
    FILE* f = std::fopen(path.c_str(), "rb");
    OggVorbis_File vf;
    EXPECT_EQ(ov_open(f, &vf, nullptr, 0), 0);
    EXPECT_EQ(ov_raw_seek(&vf, range.streamPosition), 0);
    EXPECT_EQ(ov_pcm_seek(&vf, range.startFrame), 0);
    std::vector<int16_t> out;
    const size_t wanted = size_t(range.endFrame - range.startFrame) * 2;
    char buffer[8192];
    int section = 0;
    while (out.size() < wanted) {
        const long n = ov_read(&vf, buffer, sizeof(buffer), 0, 2, 1, &section);
        if (n <= 0) break;
        const auto* s = reinterpret_cast<const int16_t*>(buffer);
        out.insert(out.end(), s, s + std::min<size_t>(size_t(n) / 2, wanted - out.size()));
    }
    ov_clear(&vf);
    return out;
}

TEST(PackRecordings, EveryRangeDecodesToItsOwnRecordingAfterTheSeeks) {
    const std::vector<double> tones = {300, 700, 1500, 450, 1100};
    std::vector<lesson_tool::Recording> recordings;
    for (size_t i = 0; i < tones.size(); ++i) recordings.push_back(Tone(tones[i], 9000 + 7919 * i));
    std::vector<const lesson_tool::Recording*> pointers;
    for (const auto& r : recordings) pointers.push_back(&r);

    std::vector<uint8_t> file;
    std::vector<lesson_tool::PackedRange> ranges;
    std::string error;
    ASSERT_TRUE(lesson_tool::PackRecordings(pointers, 7, file, ranges, error)) << error;
    ASSERT_EQ(ranges.size(), tones.size());

    testing_support::TempInstallDir dir;
    const std::string path = dir.Path() + "/speech.ogg";
    testing_support::WriteBytes(path, file);
    for (size_t i = 0; i < tones.size(); ++i) {
        const auto& range = ranges[i];
        EXPECT_EQ(range.endFrame - range.startFrame, int64_t(recordings[i].Frames()));
        EXPECT_GE(range.startFrame, i == 0 ? lesson_tool::kGapFrames : ranges[i - 1].endFrame);
        EXPECT_LT(range.streamPosition, int64_t(file.size()));
        if (i > 0) {
            EXPECT_GE(range.streamPosition, ranges[i - 1].streamPosition);
        }
        const std::vector<int16_t> pcm = Decode(path, range);
        ASSERT_EQ(pcm.size(), recordings[i].samples.size()) << i;
        EXPECT_NEAR(Crossings(pcm), 2 * tones[i], 0.1 * tones[i]) << i;
        // Lossy, but the first samples are the recording's own, not the gap's silence or a neighbour's.
        int peak = 0;
        for (size_t k = 0; k < 200; ++k) peak = std::max(peak, std::abs(int(pcm[k])));
        EXPECT_GT(peak, 4000) << i;
    }
    // Later recordings start past the first pages, so their raw-seek target is not the file's start.
    EXPECT_GT(ranges.back().streamPosition, 0);

    // Same recordings, same bytes.
    std::vector<uint8_t> again;
    ASSERT_TRUE(lesson_tool::PackRecordings(pointers, 7, again, ranges, error));
    EXPECT_EQ(again, file);
}

}  // namespace
