/*
 * Runs the speech decoder on the small Ogg files of the SoundTest fixture and compares its output
 * sample for sample with what vorbisfile gives for the same frames. The export, waveform and test
 * file checks go through the shared g_SpeechDecoder, which keeps its open output and its target
 * waveform between calls, so the order of calls within a test matters. Chunked decoding and
 * damaged streams use a decoder of their own, opened and closed for each case. Sizes follow from
 * 16-bit stereo: 4 bytes a frame, 17640 bytes a word.
 */
#include "sound/speech_decoder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

#include "platform/riff/riff_file.h"
#include "sound/tests/sound_test_fixture.h"

using testing_support::ReadBytes;

namespace {

using SpeechDecoderTest = SoundTest;

// The bytes must reach at least to `from`, or the unsigned subtraction wraps to a huge size;
// callers assert the file size first. An odd last byte is dropped.
std::vector<int16_t> Samples(const std::vector<uint8_t>& bytes, size_t from) {
    std::vector<int16_t> out((bytes.size() - from) / 2);
    std::memcpy(out.data(), bytes.data() + from, out.size() * 2);
    return out;
}

TEST_F(SpeechDecoderTest, ExportWritesTheHeaderAndEveryWordWithItsSilence) {
    ASSERT_TRUE(g_SpeechDecoder.BeginExport(u"list ñ 日本.wav"));  // a UTF-8 name, never narrowed
    // Word 2 before word 0 shows that the export follows the order of the calls, not the table.
    for (int i : {2, 0}) {
        EXPECT_TRUE(g_SpeechDecoder.ExportItem(i));
        EXPECT_TRUE(g_SpeechDecoder.WriteSilence(20));
    }
    ASSERT_TRUE(g_SpeechDecoder.EndExport());
    const std::vector<uint8_t> file = ReadBytes("list ñ 日本.wav");
    // WriteSilence counts in blocks of 8192 bytes, so 20 blocks are 163840 bytes, about 1.9 s at
    // 22050 Hz.
    const size_t word = kWordFrames * 4, silence = 20 * 8192;
    ASSERT_EQ(file.size(), 44 + 2 * (word + silence));
    const uint8_t header[] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                              1, 0, 2, 0, 0x22, 0x56, 0, 0, 0x88, 0x58, 0x01, 0, 4, 0, 16, 0, 'd', 'a', 't', 'a'};
    for (size_t i = 0; i < sizeof(header); ++i) {
        // Bytes 4 to 7 hold the RIFF size, which depends on the file's length and is checked
        // below, as is the data size that follows these 40 bytes.
        if (i >= 4 && i < 8) continue;
        EXPECT_EQ(file[i], header[i]) << "byte " << i;
    }
    EXPECT_EQ(riff::GetLe32(&file[4]), file.size() - 8);
    EXPECT_EQ(riff::GetLe32(&file[40]), file.size() - 44);
    const std::vector<int16_t> data = Samples(file, 44);
    const size_t w = word / 2, s = silence / 2;
    EXPECT_EQ(std::vector<int16_t>(data.begin(), data.begin() + w), Word(2));
    EXPECT_EQ(std::vector<int16_t>(data.begin() + w, data.begin() + w + s), std::vector<int16_t>(s, 0));
    EXPECT_EQ(std::vector<int16_t>(data.begin() + w + s, data.begin() + 2 * w + s), Word(0));
}

TEST_F(SpeechDecoderTest, ExportReportsWriteFailures) {
    // After a failed begin nothing is open, and every later step must report failure too.
    EXPECT_FALSE(g_SpeechDecoder.BeginExport(u"no/such/folder/x.wav"));
    EXPECT_FALSE(g_SpeechDecoder.ExportItem(0));
    EXPECT_FALSE(g_SpeechDecoder.WriteSilence(1));
    EXPECT_FALSE(g_SpeechDecoder.EndExport());

    // A file size limit makes the disk "full" in the middle of the export.
    std::signal(SIGXFSZ, SIG_IGN);
    // With the signal ignored, a write past the limit fails with an error; by default the signal
    // would end the test program.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // The header and the first word take 44 + 17640 = 17684 bytes and fit; the second word would
    // reach 35324 and does not. Only the soft limit is lowered, so the old one can be set again
    // without privileges.
    small.rlim_cur = 30000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ASSERT_TRUE(g_SpeechDecoder.BeginExport(u"full.wav"));
    // The results are kept and checked after the limit is lifted. Buffering may delay the error,
    // so the test does not say which step must notice it, only that one of the writes does and
    // that the end fails.
    const bool first = g_SpeechDecoder.ExportItem(0);
    const bool second = g_SpeechDecoder.ExportItem(1);
    const bool item = first && second;
    const bool silence = g_SpeechDecoder.WriteSilence(20);
    const bool end = g_SpeechDecoder.EndExport();
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(item && silence);
    EXPECT_FALSE(end);
    EXPECT_FALSE(testing_support::Exists("full.wav"));  // no torn file left under the chosen name
}

// An expectedFrames of 0 marks the range that outruns the stream; its end is then taken from the
// length of the full decode, which may be a little more than the three words.
TEST_F(SpeechDecoderTest, ChunksCutTheRangeExactly) {
    struct Case {
        int64_t start, end;
        size_t expectedFrames;
    } cases[] = {
        {100, 100 + 3001, 3001},                     // not a multiple of 8192 bytes
        {0, 3 * kWordFrames, 3 * kWordFrames},
        {2 * kWordFrames, 10 * kWordFrames, 0},      // runs past the stream: ends with what there is
    };
    const size_t streamFrames = m_decoded.size() / 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        CSpeechDecoder decoder;
        ASSERT_TRUE(decoder.Open(std::fopen("ogg/words.ogg", "rb"), (c.end - c.start) * 4, 0, c.start));
        std::vector<int16_t> got;
        bool last = false;
        while (!last) {
            // A true result marks the last chunk, which can still carry data, so the chunk is
            // fetched before the loop ends. Without that the 12004 bytes of the first case could
            // lose their tail.
            last = decoder.DecodeChunk();
            const uint8_t* data;
            int32_t n;
            decoder.GetChunk(&data, &n);
            ASSERT_LE(n, CSpeechDecoder::kDecodeBufferBytes);
            const size_t at = got.size();
            got.resize(at + n / 2);
            std::memcpy(got.data() + at, data, n);
        }
        decoder.Close();
        const int64_t end = c.expectedFrames ? c.end : static_cast<int64_t>(streamFrames);
        EXPECT_EQ(got, sound_fixture::Slice(m_decoded, c.start, end));
    }
}

TEST_F(SpeechDecoderTest, UnusableStreamsAreRefused) {
    testing_support::WriteBytes("ogg/junk.ogg", std::vector<uint8_t>(5000, 0x33));
    ASSERT_TRUE(sound_fixture::WriteOgg("ogg/long.ogg", sound_fixture::Tone(4 * 22050, 300.0)));
    std::vector<uint8_t> whole = ReadBytes("ogg/long.ogg");
    // Cut in the middle of a page (nothing after the cut can be found), and at a page boundary (the audio
    // before the cut decodes).
    std::vector<uint8_t> torn(whole.begin(), whole.begin() + whole.size() * 7 / 10);
    testing_support::WriteBytes("ogg/torn.ogg", torn);
    const std::string text(whole.begin(), whole.end());
    // Every Ogg page begins with "OggS", so cutting there leaves only whole pages.
    const size_t page = text.find("OggS", whole.size() * 6 / 10);
    ASSERT_NE(page, std::string::npos);
    whole.resize(page);
    testing_support::WriteBytes("ogg/cut.ogg", whole);
    ASSERT_TRUE(sound_fixture::WriteOgg("ogg/mono.ogg", std::vector<int16_t>(8000, 1000), 1));
    struct Case {
        const char* file;
        int64_t start;
        bool opens;
    } cases[] = {{"ogg/junk.ogg", 0, false}, {"ogg/mono.ogg", 0, false}, {"ogg/words.ogg", 999999, false},
                 {"ogg/cut.ogg", 0, true},
                 {"ogg/torn.ogg", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CSpeechDecoder decoder;
        EXPECT_EQ(decoder.Open(std::fopen(c.file, "rb"), 100000, 0, c.start), c.opens);
        // The loop also runs after a refused open: DecodeChunk must then report the end as well.
        // The 100000 bytes asked for would fill about 13 buffers, so 1000 chunks is far more than
        // a sound stream needs.
        int chunks = 0;
        while (!decoder.DecodeChunk() && chunks < 1000) ++chunks;
        EXPECT_LT(chunks, 1000);  // a damaged stream ends, it never loops
        decoder.Close();
    }
    // Through the table: a truncated file decodes what it holds, junk is refused.
    sound_fixture::SetRow(0, "junk", 0, 4410);
    // Asks for the full 4 s, more than the cut file holds; index 3 further down equals nSoundCount
    // and is the first one outside the table.
    sound_fixture::SetRow(1, "cut", 0, 4 * 22050);
    CWaveformData waveform{};
    EXPECT_FALSE(g_SpeechDecoder.MakeWaveform(&waveform, 0));
    EXPECT_TRUE(g_SpeechDecoder.MakeWaveform(&waveform, 1));
    EXPECT_FALSE(g_SpeechDecoder.MakeWaveform(&waveform, 3));
}

TEST_F(SpeechDecoderTest, WaveformMagnitudesAndTrim) {
    CWaveformData waveform{};
    ASSERT_TRUE(g_SpeechDecoder.MakeWaveform(&waveform, 0));
    // One magnitude per 12 frames, restarting at every 8192-byte read, then the trailing value trimmed.
    const std::vector<int16_t> word = Word(0);
    // 4410 / 12 is 367 and a half. Each read starts with a magnitude of its own, which can add a
    // few, and trimming takes some away, hence the slack on both sides.
    ASSERT_GT(waveform.nCount, kWordFrames / 12 - 5);
    EXPECT_LE(waveform.nCount, kWordFrames / 12 + 3);
    EXPECT_FLOAT_EQ(waveform.fMagnitudes[1], std::abs(word[24]) / 32767.0f);

    g_SpeechDecoder.SetWaveform(&waveform);
    // -32768 has no positive 16-bit counterpart, so its magnitude is held at 32767 and gives
    // exactly 1. It lands at index 0 although hundreds were stored before: SetWaveform makes
    // filling start from the front.
    const int16_t values[] = {-32768, 0};
    g_SpeechDecoder.AddMagnitudes(values, 1);
    EXPECT_FLOAT_EQ(waveform.fMagnitudes[0], 1.0f);
    // Fewer than 10 values are left alone. Otherwise the count becomes the index of the last value
    // that is not zero, so that value goes too: with 0.7 at index 6, 6 remain. All zeros leave 0.
    struct Case {
        std::vector<float> values;
        int expected;
    } cases[] = {{std::vector<float>(9, 0.0f), 9},
                 {{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0, 0, 0}, 6},
                 {std::vector<float>(12, 0.0f), 0}};
    // The values are put straight into the waveform; TrimWaveform finds it because SetWaveform
    // above made it the target.
    for (const Case& c : cases) {
        waveform.nCount = static_cast<int32_t>(c.values.size());
        std::copy(c.values.begin(), c.values.end(), waveform.fMagnitudes);
        g_SpeechDecoder.TrimWaveform();
        EXPECT_EQ(waveform.nCount, c.expected);
    }
}

}  // namespace

namespace {

TEST_F(SpeechDecoderTest, OneSoundDecodesIntoTheTestFileAsAWholeWaveFile) {
    ASSERT_TRUE(g_SpeechDecoder.DecodeToTestFile(1));
    const std::vector<uint8_t> file = ReadBytes("test1.wav");
    ASSERT_EQ(file.size(), 44u + kWordFrames * 4);
    EXPECT_EQ(riff::GetLe32(&file[24]), 22050u);  // the program's sample rate
    EXPECT_EQ(Samples(file, 44), Word(1));
    // A sound whose speech file is missing leaves no test file behind.
    std::remove("test1.wav");
    sound_fixture::SetRow(2, "absent", 0, kWordFrames);
    EXPECT_FALSE(g_SpeechDecoder.DecodeToTestFile(2));
    EXPECT_FALSE(std::filesystem::exists("test1.wav"));
}

// The fixture's rows all store stream position 0, so the answer has to come from the start sample,
// 8820 for sound 2. Starting from -1 shows that the result was really written.
TEST_F(SpeechDecoderTest, TheStreamPositionOfASoundFollowsItsStartSample) {
    int64_t position = -1;
    ASSERT_TRUE(g_SpeechDecoder.FindStreamPosition(2, &position));
    EXPECT_GT(position, 0);
    // A later start lies no earlier in the compressed stream, and never past its end.
    int64_t first = -1;
    ASSERT_TRUE(g_SpeechDecoder.FindStreamPosition(0, &first));
    EXPECT_LE(first, position);
    EXPECT_LE(position, static_cast<int64_t>(std::filesystem::file_size("ogg/words.ogg")));
    EXPECT_FALSE(g_SpeechDecoder.FindStreamPosition(99, &position));
}

// Deleting reports failure while there is no log, and each append adds to what earlier calls left.
TEST_F(SpeechDecoderTest, TheDecodeLogGrowsInTheInstallationFolderUntilDeleted) {
    EXPECT_FALSE(g_SpeechDecoder.DeleteDecodeLog());
    ASSERT_TRUE(CSpeechDecoder::AppendDecodeLog("first\n"));
    ASSERT_TRUE(CSpeechDecoder::AppendDecodeLog("second\n"));
    const std::vector<uint8_t> log = ReadBytes("decode2.log");
    EXPECT_EQ(std::string(log.begin(), log.end()), "first\nsecond\n");
    EXPECT_TRUE(CSpeechDecoder::DeleteDecodeLog());
    EXPECT_FALSE(std::filesystem::exists("decode2.log"));
}

// A millisecond is 44100 * 4 / 1000 = 176.4 bytes, rounded down. Multiplying must come before
// dividing, or 10 ms would give 1760 instead of 1764, and a day's 15240960000 bytes need 64 bits.
TEST(SpeechDecoderBytes, MillisecondsAreCountedIn44100HzStereoFrames) {
    const struct {
        int64_t ms, bytes;
    } cases[] = {{0, 0}, {1, 176}, {10, 1764}, {1000, 176400}, {3600000, 635040000}, {86400000, 15240960000}};
    for (const auto& c : cases) EXPECT_EQ(CSpeechDecoder::MillisecondsToBytes(c.ms), c.bytes) << c.ms;
}

}  // namespace

namespace {

// The export's own steps: the placeholder header, the header written for the file's length at the rate it
// is given, and forgetting an unfinished file.
TEST_F(SpeechDecoderTest, TheExportStepsWriteTheHeaderAtTheGivenRate) {
    ASSERT_TRUE(g_SpeechDecoder.OpenOutput("steps.wav"));
    ASSERT_TRUE(g_SpeechDecoder.WriteSilence(1));
    // The rate changes only the header: the byte rate becomes 11025 * 4 = 44100 and the samples
    // stay as written. The call also closes the output, so a second one fails.
    ASSERT_TRUE(g_SpeechDecoder.WriteWaveHeader(11025));
    const std::vector<uint8_t> file = ReadBytes("steps.wav");
    ASSERT_EQ(file.size(), 44u + 8192u);
    EXPECT_EQ(riff::GetLe32(&file[4]), file.size() - 8);
    EXPECT_EQ(riff::GetLe32(&file[24]), 11025u);
    EXPECT_EQ(riff::GetLe32(&file[28]), 44100u);
    EXPECT_EQ(riff::GetLe32(&file[40]), 8192u);
    EXPECT_EQ(Samples(file, 44), std::vector<int16_t>(4096, 0));
    EXPECT_FALSE(g_SpeechDecoder.IsExporting());
    EXPECT_FALSE(g_SpeechDecoder.WriteWaveHeader(22050));  // nothing open any more

    ASSERT_TRUE(g_SpeechDecoder.OpenOutput("cleared.wav"));
    // Dropping the output before its header is completed must also remove the file, and later
    // steps find nothing open.
    g_SpeechDecoder.ClearFiles();
    EXPECT_FALSE(g_SpeechDecoder.IsExporting());
    EXPECT_FALSE(g_SpeechDecoder.WriteSilence(1));
    EXPECT_FALSE(g_SpeechDecoder.EndExport());
    EXPECT_FALSE(testing_support::Exists("cleared.wav"));
}

}  // namespace
