/*
 * Exercises CRiffWaveFile from both sides. Files it writes are read back as raw bytes and checked
 * at fixed offsets, while most files it reads are put together here chunk by chunk, so sizes can
 * lie and chunks can be missing. Each test first makes a TempInstallDir and then works with bare
 * file names. A writer is closed before its file is looked at, because the sizes are checked in
 * the finished header.
 */
#include "sound/riff_wave_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/riff/riff_file.h"
#include "sound/sound_status.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"
#include "tests/support/unreadable_file.h"

using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

// The id must be exactly four characters: RiffOf copies it as it stands, and another length would
// shift everything after it.
struct RawChunk {
    std::string id;
    std::vector<uint8_t> data;
    uint32_t declared = 0xFFFFFFFF;  // the size written into the header; the real size unless set
};

// The size at offset 4 counts the form type and all chunks but not the first 8 bytes: a 16-byte
// fmt and 8 data bytes give 4 + 24 + 16 = 44 in a file of 52.
std::vector<uint8_t> RiffOf(const std::vector<RawChunk>& chunks, const char* form = "WAVE") {
    std::vector<uint8_t> body(form, form + 4);
    for (const RawChunk& c : chunks) {
        body.insert(body.end(), c.id.begin(), c.id.end());
        uint8_t size[4];
        riff::PutLe32(size, c.declared == 0xFFFFFFFF ? static_cast<uint32_t>(c.data.size()) : c.declared);
        body.insert(body.end(), size, size + 4);
        body.insert(body.end(), c.data.begin(), c.data.end());
        // RIFF chunks start at even offsets. The pad byte is not counted in the chunk's own size,
        // so the 5-byte LIST chunk below says 5 but takes 6.
        if (c.data.size() & 1) body.push_back(0);
    }
    std::vector<uint8_t> file(8 + body.size());
    std::memcpy(file.data(), "RIFF", 4);
    riff::PutLe32(&file[4], static_cast<uint32_t>(body.size()));
    std::copy(body.begin(), body.end(), file.begin() + 8);
    return file;
}

// With extraBytes at -1 the block ends after 16 bytes, without a cbSize field; 0 gives 18 bytes.
// cbSize is independent of the bytes that really follow, so a case can claim 900 and supply 3.
std::vector<uint8_t> Fmt(uint16_t tag, int extraBytes = -1, uint16_t cbSize = 0) {
    std::vector<uint8_t> f(16);
    riff::PutLe16(&f[0], tag);
    riff::PutLe16(&f[2], 2);
    riff::PutLe32(&f[4], 22050);
    riff::PutLe32(&f[8], 88200);
    riff::PutLe16(&f[12], 4);
    riff::PutLe16(&f[14], 16);
    if (extraBytes >= 0) {
        f.push_back(static_cast<uint8_t>(cbSize));
        f.push_back(static_cast<uint8_t>(cbSize >> 8));
        for (int i = 0; i < extraBytes; ++i) f.push_back(static_cast<uint8_t>(0xA0 + i));
    }
    return f;
}

TEST(RiffWaveFileTest, WritesTheRecordingLayout) {
    testing_support::TempInstallDir dir;
    // An empty take must still give a complete header, and writing zero bytes must succeed.
    for (uint32_t n : {0u, 400u}) {
        SCOPED_TRACE(n);
        CRiffWaveFile file;
        const WaveFormat format = WaveFormat::Pcm(2, 22050, 16);
        ASSERT_EQ(file.Open("tmp.wav", &format, CRiffWaveFile::kWrite), kSoundOk);
        std::vector<uint8_t> data(n);
        for (uint32_t i = 0; i < n; ++i) data[i] = static_cast<uint8_t>(i * 7);
        uint32_t written = 0;
        ASSERT_EQ(file.Write(n, data.data(), &written), kSoundOk);
        EXPECT_EQ(written, n);
        ASSERT_EQ(file.Close(), kSoundOk);
        const std::vector<uint8_t> f = ReadBytes("tmp.wav");
        // 12 bytes of RIFF header, 24 of fmt chunk, 12 of fact chunk and 8 of data header make 56;
        // the RIFF size leaves out the first 8, hence 48 + n.
        ASSERT_EQ(f.size(), 56 + n);
        EXPECT_EQ(std::string(f.begin() + 36, f.begin() + 40), "fact");
        EXPECT_EQ(riff::GetLe32(&f[4]), 48 + n);
        EXPECT_EQ(riff::GetLe32(&f[16]), 16u);
        EXPECT_EQ(riff::GetLe32(&f[24]), 22050u);
        EXPECT_EQ(riff::GetLe32(&f[44]), 0u);  // complete
        EXPECT_EQ(riff::GetLe32(&f[52]), n);
        EXPECT_EQ(std::vector<uint8_t>(f.begin() + 56, f.end()), data);
    }
}

// The old file is 60 zero bytes, which is no wave file, so a successful read afterwards shows that
// its header was replaced as well as its permissions.
TEST(RiffWaveFileTest, ATakeOverAFileWithoutPermissionsCanBeReadBack) {
    testing_support::TempInstallDir dir;
    WriteBytes("tmp.wav", std::vector<uint8_t>(60, 0));
    testing_support::MakeUnreadable("tmp.wav");
    testing_support::WithoutFileOverride asUser;
    const WaveFormat format = WaveFormat::Pcm(2, 22050, 16);
    {
        CRiffWaveFile file;
        ASSERT_EQ(file.Open("tmp.wav", &format, CRiffWaveFile::kWrite), kSoundOk);
        const uint8_t take[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        uint32_t written = 0;
        ASSERT_EQ(file.Write(sizeof(take), take, &written), kSoundOk);
        ASSERT_EQ(file.Close(), kSoundOk);
    }
    CRiffWaveFile back;
    ASSERT_EQ(back.Open("tmp.wav", nullptr, CRiffWaveFile::kRead), kSoundOk);
    EXPECT_EQ(back.GetSize(), 8u);
}

TEST(RiffWaveFileTest, ReadsHeadersAndRefusesBadOnes) {
    testing_support::TempInstallDir dir;
    const std::vector<uint8_t> pcm = {1, 2, 3, 4, 5, 6, 7, 8};
    // A data size beyond the end of the file is cut to the 8 bytes present, but a cbSize beyond
    // its fmt chunk makes the open fail. Size and extra are compared only for files that open.
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int32_t status;
        uint32_t size;
        size_t extra;
    } cases[] = {
        {"plain", RiffOf({{"fmt ", Fmt(1)}, {"data", pcm}}), kSoundOk, 8, 0},
        {"fmt of 18", RiffOf({{"fmt ", Fmt(1, 0, 0)}, {"data", pcm}}), kSoundOk, 8, 0},
        {"chunks first", RiffOf({{"fact", {0, 0, 0, 0}}, {"LIST", {'I', 'N', 'F', 'O', 'x'}}, {"fmt ", Fmt(1)},
                                 {"data", pcm}}), kSoundOk, 8, 0},
        {"lying data", RiffOf({{"fmt ", Fmt(1)}, {"data", pcm, 100000}}), kSoundOk, 8, 0},
        {"extra bytes", RiffOf({{"fmt ", Fmt(2, 3, 3)}, {"data", pcm}}), kSoundOk, 8, 3},
        {"lying extra", RiffOf({{"fmt ", Fmt(2, 3, 900)}, {"data", pcm}}), kSoundFail, 0, 0},
        {"short fmt", RiffOf({{"fmt ", std::vector<uint8_t>(14, 1)}, {"data", pcm}}), kSoundFail, 0, 0},
        {"no data", RiffOf({{"fmt ", Fmt(1)}}), kSoundFail, 0, 0},
        {"no fmt", RiffOf({{"data", pcm}}), kSoundFail, 0, 0},
        {"not wave", RiffOf({{"fmt ", Fmt(1)}, {"data", pcm}}, "AVI "), kSoundFail, 0, 0},
        {"empty", {}, kSoundFail, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes("w.wav", c.file);
        CRiffWaveFile file;
        ASSERT_EQ(file.Open("w.wav", nullptr, CRiffWaveFile::kRead), c.status);
        if (c.status != kSoundOk) continue;
        EXPECT_EQ(file.GetSize(), c.size);
        EXPECT_EQ(file.GetFormat().extra.size(), c.extra);
        uint8_t out[32] = {};
        uint32_t read = 0;
        EXPECT_EQ(file.Read(out, 32, &read), kSoundOk);
        EXPECT_EQ(read, 8u);
        EXPECT_EQ(std::vector<uint8_t>(out, out + 8), pcm);
        // The end of the data is not an error: the read succeeds and reports 0 bytes. SeekToData
        // then makes the same bytes readable again.
        EXPECT_EQ(file.Read(out, 32, &read), kSoundOk);
        EXPECT_EQ(read, 0u);
        EXPECT_EQ(file.SeekToData(), kSoundOk);
        EXPECT_EQ(file.Read(out, 3, &read), kSoundOk);
        EXPECT_EQ(read, 3u);
    }
    CRiffWaveFile file;
    EXPECT_EQ(file.Open("missing.wav", nullptr, CRiffWaveFile::kRead), kSoundFail);
    EXPECT_EQ(file.Open(nullptr, nullptr, CRiffWaveFile::kRead), kSoundInvalidArg);
    uint32_t n;
    EXPECT_EQ(file.Write(1, pcm.data(), &n), kSoundNotInitialized);
}

// No Write is called, so this also shows that an empty data chunk can be opened, unlike a file
// with no data chunk.
TEST(RiffWaveFileTest, NonPcmFormatIsWrittenWhole) {
    testing_support::TempInstallDir dir;
    WaveFormat format = WaveFormat::Pcm(2, 22050, 16);
    format.formatTag = 2;
    format.extra = {0xA0, 0xA1};
    CRiffWaveFile out;
    ASSERT_EQ(out.Open("adpcm.wav", &format, CRiffWaveFile::kWrite), kSoundOk);
    ASSERT_EQ(out.Close(), kSoundOk);
    CRiffWaveFile in;
    ASSERT_EQ(in.Open("adpcm.wav", nullptr, CRiffWaveFile::kRead), kSoundOk);
    EXPECT_EQ(in.GetFormat().formatTag, 2);
    EXPECT_EQ(in.GetFormat().extra, format.extra);
    // The fmt chunk's size: 16 fixed bytes, 2 for cbSize and 2 extra.
    EXPECT_EQ(riff::GetLe32(&ReadBytes("adpcm.wav")[16]), 20u);
}

}  // namespace
