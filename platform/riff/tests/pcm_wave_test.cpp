/*
 * Compares a small wave file, written through a Writer, with bytes assembled in the test, then
 * checks that the header made in memory equals the first 44 of them.
 */
#include "platform/riff/pcm_wave.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

namespace {

// The canonical 44-byte header of 16-bit PCM, written out by hand, then the samples.
TEST(PcmWaveTest, WritesTheCanonicalHeaderBeforeTheSamples) {
    struct Case {
        uint16_t channels;
        uint32_t rate;
    };
    // The two cases differ in channels and rate but share a byte rate: 22050 * 4 and 44100 * 2 are
    // both 88200. The block alignment, 4 or 2, tells them apart.
    for (const Case c : {Case{2, 22050}, Case{1, 44100}}) {
        testing_support::TempInstallDir dir;
        riff::Writer w;
        ASSERT_TRUE(w.Create("a.wav"));
        ASSERT_TRUE(riff::BeginPcm16Wave(w, c.channels, c.rate));
        const uint8_t samples[4] = {1, 2, 3, 4};
        ASSERT_TRUE(w.Write(samples, sizeof(samples)));
        ASSERT_TRUE(w.Close());

        const uint32_t align = 2u * c.channels, bps = c.rate * align;
        auto le32 = [](uint32_t v) {
            return std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        };
        // The RIFF size of 40 is the 48-byte file less its first 8 bytes. The format chunk follows
        // with size 16 and tag 1.
        std::vector<uint8_t> want = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                     16, 0, 0, 0, 1, 0, uint8_t(c.channels), 0};
        for (uint32_t v : {c.rate, bps}) {
            const std::vector<uint8_t> b = le32(v);
            want.insert(want.end(), b.begin(), b.end());
        }
        // Ends the format with alignment and 16 bits a sample, then adds the data chunk of 4
        // bytes.
        want.insert(want.end(), {uint8_t(align), 0, 16, 0, 'd', 'a', 't', 'a', 4, 0, 0, 0, 1, 2, 3, 4});
        EXPECT_EQ(testing_support::ReadBytes("a.wav"), want) << c.channels << " channels";

        // The header of a file made whole in memory is the same.
        std::vector<uint8_t> header(riff::kPcm16WaveHeaderBytes);
        riff::PutPcm16WaveHeader(header.data(), c.channels, c.rate, sizeof(samples));
        // Leaves off the four samples, as the function writes just the header.
        EXPECT_EQ(header, std::vector<uint8_t>(want.begin(), want.begin() + 44)) << c.channels << " channels";
    }
}

}  // namespace
