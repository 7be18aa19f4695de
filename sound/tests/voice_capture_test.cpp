// Recording the learner's voice: whole capture blocks into tmp.wav in the documents folder, sampled into
// the live waveform, and the take loaded back into slot 4. The device is headless here (the test feeds
// it); the disk driver's real device is in disk_output_test.cpp.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "platform/riff/riff_file.h"
#include "sound/tests/sound_test_fixture.h"

namespace {

// At 22050 Hz in 16-bit stereo a second is 88200 bytes. An eighth of that is 11025, cut to 11024
// so that a block holds whole 4-byte frames, 2756 of them.
constexpr uint32_t kBlock = 11024;

// Stereo 16-bit bytes whose left value at frame i is `left(i)` and right value its negation plus one.
template <typename Left>
std::vector<uint8_t> Pcm(uint32_t bytes, Left left) {
    std::vector<uint8_t> out(bytes);
    // The bound leaves a tail shorter than one frame at zero instead of writing past the end.
    for (uint32_t i = 0; i + 4 <= bytes; i += 4) {
        const int16_t l = left(i / 4);
        // Halving before negating keeps the result within 16 bits even for -32768. A left value of
        // -15000 gives 7501, so swapped channels would show.
        const auto r = static_cast<int16_t>(-(l / 2) + 1);
        std::memcpy(&out[i], &l, 2);
        std::memcpy(&out[i + 2], &r, 2);
    }
    return out;
}

// The values repeat only after 30000 frames, as 37 and 30000 share no factor, so lost or shifted
// bytes show up in a comparison. The subtraction wraps in unsigned arithmetic and the cast brings
// it back: frame 0 gives -15000, frame 1 gives -14963.
std::vector<uint8_t> Ramp(uint32_t bytes) {
    return Pcm(bytes, [](uint32_t frame) { return static_cast<int16_t>((frame * 37) % 30000 - 15000); });
}

class VoiceCaptureTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        std::filesystem::create_directory("documents");
        Reopen("documents");
    }
    void TearDown() override {
        g_Globals.SetDocumentsFolder("");
        SoundTest::TearDown();
    }
    // A new audio manager whose tmp.wav lies in `documents`.
    void Reopen(const std::string& documents) {
        StopAudio();
        g_Globals.SetDocumentsFolder((m_dir.Path() + "/" + documents).c_str());
        StartAudio();
    }
    void Feed(const std::vector<uint8_t>& bytes) {
        m_audio->GetSoundManager()->GetCaptureDevice()->Feed(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    std::string TmpWav() const { return m_dir.Path() + "/documents/tmp.wav"; }

    // StartRecording is given its address and FrameMove adds to it, so it has to outlive the take.
    CWaveformData m_waveform{};
};

TEST_F(VoiceCaptureTest, TheCaptureRingIsSixteenBlocksOfAnEighthOfASecond) {
    ASSERT_TRUE(m_audio->IsCaptureAvailable());
    EXPECT_EQ(m_audio->GetSoundManager()->GetBlockSize(), kBlock);
    // 16 * 11024 bytes, just under two seconds of sound.
    EXPECT_EQ(m_audio->GetSoundManager()->GetCaptureBufferBytes(), 176384u);
}

TEST_F(VoiceCaptureTest, ATakeKeepsItsWholeBlocksInTmpWavAndInTheWaveform) {
    ASSERT_TRUE(m_audio->StartRecording(&m_waveform));
    EXPECT_TRUE(m_audio->IsRecording());
    // 0.3 s captured: two whole blocks and a part of a third, which is dropped at the stop.
    const std::vector<uint8_t> captured = Ramp(26460);
    // 5000 bytes are less than a block, so the first FrameMove has nothing to take. The rest
    // brings the total to 26460, which is two blocks (22048) and 4412 bytes over.
    Feed(std::vector<uint8_t>(captured.begin(), captured.begin() + 5000));
    m_audio->FrameMove(0.1f);
    EXPECT_EQ(m_waveform.nCount, 0);  // no whole block yet
    Feed(std::vector<uint8_t>(captured.begin() + 5000, captured.end()));
    m_audio->FrameMove(0.1f);
    // The waveform grows live, a frame at a time: the two blocks taken together are 11,024 values, every
    // 36th sampled.
    EXPECT_EQ(m_waveform.nCount, 307);
    m_audio->FrameMove(0.1f);
    // The time reads 0.3 s although the two blocks kept in the file last only about 0.25 s.
    EXPECT_NEAR(m_audio->GetRecordedTime(), 0.3f, 1e-6);
    ASSERT_TRUE(m_audio->StopRecording());
    EXPECT_FALSE(m_audio->IsRecording());

    const std::vector<uint8_t> file = testing_support::ReadBytes(TmpWav());
    // The header takes 56 bytes: 12 of RIFF, 24 of the format chunk, 12 of \"fact\" and 8 of the
    // data chunk's head. The RIFF size at 4 leaves out its own first 8 bytes, hence 48 plus the
    // data.
    ASSERT_EQ(file.size(), 56u + 2 * kBlock);
    EXPECT_EQ(riff::GetLe32(&file[4]), 48u + 2 * kBlock);
    EXPECT_EQ(riff::GetLe32(&file[24]), 22050u);
    EXPECT_EQ(std::memcmp(&file[36], "fact", 4), 0);
    EXPECT_EQ(riff::GetLe32(&file[44]), 0u);  // complete
    EXPECT_EQ(riff::GetLe32(&file[52]), 2 * kBlock);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 56, file.end()),
              std::vector<uint8_t>(captured.begin(), captured.begin() + 2 * kBlock));
    // One magnitude per 36 values of the first channel, at values 0, 36, 72, ...
    for (int k = 0; k < m_waveform.nCount; ++k) {
        int16_t v;
        // 36 values of 2 bytes are 72 bytes, or 18 whole frames, so each sample taken falls on the
        // left channel.
        std::memcpy(&v, &captured[static_cast<size_t>(k) * 72], 2);
        ASSERT_FLOAT_EQ(m_waveform.fMagnitudes[k], std::abs(v) / 32767.0f) << "magnitude " << k;
    }
    // The take plays back from slot 4.
    ASSERT_TRUE(m_audio->LoadRecording());
    ASSERT_TRUE(m_audio->PlayRecordingPart(0.0f, 1.0f));
    const std::vector<int16_t> heard = Render(100);
    int16_t first[2];
    std::memcpy(first, captured.data(), 4);
    EXPECT_EQ(heard[0], first[0]);
    EXPECT_EQ(heard[1], first[1]);
}

// The magnitude is the absolute value over 32767, held to 1: -32768 would otherwise come out
// slightly above it.
TEST_F(VoiceCaptureTest, MagnitudesOfTheFirstChannel) {
    struct Case {
        int16_t left;
        float magnitude;
    } cases[] = {{0, 0.0f}, {-32768, 1.0f}, {32767, 1.0f}, {-16384, 16384 / 32767.0f}, {100, 100 / 32767.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        ASSERT_TRUE(m_audio->StartRecording(&m_waveform));
        // The right channel is loud and must never be sampled.
        std::vector<uint8_t> block(kBlock);
        for (uint32_t i = 0; i < kBlock; i += 4) {
            const int16_t right = 32000;
            std::memcpy(&block[i], &c.left, 2);
            std::memcpy(&block[i + 2], &right, 2);
        }
        Feed(block);
        m_audio->FrameMove(0.02f);
        // A block has 5512 values; samples at 0, 36, ... 5508 make 154.
        ASSERT_EQ(m_waveform.nCount, 154);
        EXPECT_EQ(m_waveform.fMagnitudes[0], c.magnitude);
        EXPECT_EQ(m_waveform.fMagnitudes[153], c.magnitude);
        ASSERT_TRUE(m_audio->StopRecording());
    }
}

TEST_F(VoiceCaptureTest, AFullWaveformStopsGrowingWhileTheTakeGoesOnIntoTheFile) {
    ASSERT_TRUE(m_audio->StartRecording(&m_waveform));
    const std::vector<uint8_t> ring = Ramp(16 * kBlock);
    // Sampled block by block, a ring gives 16 * 154 = 2464 magnitudes, so 40000 / 2464 + 2 = 18
    // rings. Sampled as one run of 88192 values it gives 2450, and 18 of those still pass 40000.
    const int rings = 40000 / (16 * 154) + 2;
    for (int i = 0; i < rings; ++i) {
        Feed(ring);
        m_audio->FrameMove(0.02f);
    }
    EXPECT_EQ(m_waveform.nCount, 40000);
    ASSERT_TRUE(m_audio->StopRecording());
    const std::vector<uint8_t> file = testing_support::ReadBytes(TmpWav());
    // Each frame has to empty a completely full ring, or bytes would be missing from the file.
    EXPECT_EQ(file.size(), 56u + static_cast<size_t>(rings) * ring.size());
}

TEST_F(VoiceCaptureTest, ANewTakeStartsEmptyAndReplacesTheLast) {
    ASSERT_TRUE(m_audio->StartRecording(&m_waveform));
    // The first take is longer than the second, so a file that was not cut back would show in the
    // size check.
    Feed(Ramp(3 * kBlock));
    m_audio->FrameMove(0.1f);
    Feed(Ramp(kBlock / 2));  // left unread at the stop
    ASSERT_TRUE(m_audio->StopRecording());
    ASSERT_TRUE(m_audio->StartRecording(&m_waveform));
    EXPECT_EQ(m_waveform.nCount, 0);
    EXPECT_EQ(m_audio->GetRecordedTime(), 0.0f);
    // A constant frame of -7 and 4 differs from the ramp, so leftovers of the first take at the
    // front of the second would fail the comparison.
    const std::vector<uint8_t> second = Pcm(kBlock, [](uint32_t) { return int16_t{-7}; });
    Feed(second);
    m_audio->FrameMove(0.1f);
    ASSERT_TRUE(m_audio->StopRecording());
    const std::vector<uint8_t> file = testing_support::ReadBytes(TmpWav());
    ASSERT_EQ(file.size(), 56u + kBlock);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 56, file.end()), second);
}

// Stopping still succeeds and leaves a file of just the 56-byte header. Loading refuses it because
// it has no sound data, so there is nothing to play.
TEST_F(VoiceCaptureTest, ADeviceThatDeliversNothingGivesAnEmptyTakeThatCannotBePlayed) {
    ASSERT_TRUE(m_audio->StartRecording(&m_waveform));
    for (int i = 0; i < 10; ++i) m_audio->FrameMove(0.1f);
    ASSERT_TRUE(m_audio->StopRecording());
    EXPECT_EQ(m_waveform.nCount, 0);
    EXPECT_EQ(testing_support::ReadBytes(TmpWav()).size(), 56u);
    EXPECT_FALSE(m_audio->LoadRecording());
    EXPECT_FALSE(m_audio->PlayRecordingPart(0.0f, 1.0f));
}

TEST_F(VoiceCaptureTest, NoRecordingStartsWhereTmpWavCannotBeMade) {
    // Three ways to fail: the folder does not exist, a plain file stands in its place, or tmp.wav
    // is itself a folder.
    testing_support::WriteBytes("not-a-folder", std::vector<uint8_t>(10, 1));
    std::filesystem::create_directories("folder-doc/tmp.wav");
    for (const char* documents : {"missing", "not-a-folder", "folder-doc"}) {
        SCOPED_TRACE(documents);
        Reopen(documents);
        m_waveform.nCount = 5;
        EXPECT_FALSE(m_audio->StartRecording(&m_waveform));
        EXPECT_FALSE(m_audio->IsRecording());
        m_audio->FrameMove(1.0f);
        EXPECT_EQ(m_audio->GetRecordedTime(), 0.0f);  // the screen's time limit is never waited for
        EXPECT_FALSE(m_audio->StopRecording());
        EXPECT_FALSE(m_audio->LoadRecording());
    }
    // The failed attempts must neither remove the folder in the way nor create the missing one.
    EXPECT_TRUE(std::filesystem::is_directory("folder-doc/tmp.wav"));
    EXPECT_FALSE(std::filesystem::exists("missing"));
}

TEST_F(VoiceCaptureTest, ADamagedHugeOrFolderTmpWavIsNotLoaded) {
    std::filesystem::remove_all("documents/tmp.wav");
    EXPECT_FALSE(m_audio->LoadRecording());  // none yet
    // Junk, a header cut short, a header claiming more than any take, and a folder.
    testing_support::WriteBytes("documents/tmp.wav", std::vector<uint8_t>(300, 'x'));
    EXPECT_FALSE(m_audio->LoadRecording());
    // A real take supplies a well-formed header for the next cases to damage.
    ASSERT_TRUE(m_audio->StartRecording(&m_waveform));
    Feed(Ramp(kBlock));
    ASSERT_TRUE(m_audio->StopRecording());
    std::vector<uint8_t> good = testing_support::ReadBytes(TmpWav());
    // 30 bytes end inside the format chunk, whose fields run from 20 to 36.
    testing_support::WriteBytes("documents/tmp.wav", std::vector<uint8_t>(good.begin(), good.begin() + 30));
    EXPECT_FALSE(m_audio->LoadRecording());
    // Both the RIFF size and the data size now claim nearly 4 GiB, and the file is stretched to 1
    // GiB of data so that its real length is huge too.
    riff::PutLe32(&good[4], 0xFFFFFFF0u);
    riff::PutLe32(&good[52], 0xFFFFFF00u);
    testing_support::WriteBytes("documents/tmp.wav", good);
    std::filesystem::resize_file("documents/tmp.wav", (uint64_t{1} << 30) + 56);  // sparse: no disk taken
    EXPECT_FALSE(m_audio->LoadRecording());
    std::filesystem::remove("documents/tmp.wav");
    std::filesystem::create_directory("documents/tmp.wav");
    EXPECT_FALSE(m_audio->LoadRecording());
    // After all the refused loads the slot must still be empty.
    EXPECT_FALSE(m_audio->IsValidSlot(CAudioManager::kRecordingSlot));
    EXPECT_FALSE(m_audio->PlayRecordingPart(0.0f, 1.0f));
}

TEST_F(VoiceCaptureTest, WithoutADocumentsFolderThereIsNoCapture) {
    StopAudio();
    g_Globals.SetDocumentsFolder("");
    CAudioManager audio;
    ASSERT_TRUE(audio.InitManager());
    EXPECT_FALSE(audio.IsCaptureAvailable());
    EXPECT_FALSE(audio.StartRecording(&m_waveform));
    EXPECT_FALSE(audio.StopRecording());
}

}  // namespace

namespace {

// Capture is set up in its steps: a notification at the last byte of every block, which alone makes the
// per-frame poll take the blocks.
TEST_F(VoiceCaptureTest, BlocksAreTakenWhenTheDevicePassesABlockEnd) {
    CSoundManager* sound = m_audio->GetSoundManager();
    const uint32_t* positions = sound->GetNotificationPositions();
    EXPECT_EQ(positions[0], 11023u);
    EXPECT_EQ(positions[1], 22047u);
    EXPECT_EQ(positions[15], 176383u);
    ASSERT_TRUE(m_audio->StartRecording(&m_waveform));
    Feed(Ramp(kBlock - 1));  // up to the byte before the first block's end
    m_audio->FrameMove(0.05f);
    EXPECT_EQ(m_waveform.nCount, 0);
    Feed(Ramp(1));
    m_audio->FrameMove(0.05f);
    EXPECT_EQ(m_waveform.nCount, 154);  // the whole block, taken at once
    m_audio->FrameMove(0.05f);           // the notification was taken: nothing more to read
    EXPECT_EQ(m_waveform.nCount, 154);
    EXPECT_TRUE(m_audio->StopRecording());
}

TEST_F(VoiceCaptureTest, TheFormatScanTriesSixteenShapesAndKeepsTheFormatInUse) {
    const struct {
        int index;
        int channels, rate, bits;
    } shapes[] = {{0, 1, 8000, 8}, {1, 1, 8000, 16}, {2, 2, 8000, 8}, {3, 2, 8000, 16},
                  {6, 2, 11025, 8}, {9, 1, 22050, 16}, {15, 2, 44100, 16}};
    for (const auto& s : shapes) {
        const WaveFormat f = CSoundManager::FormatFromIndex(s.index);
        EXPECT_EQ(f.channels, s.channels) << s.index;
        EXPECT_EQ(f.samplesPerSecond, static_cast<uint32_t>(s.rate)) << s.index;
        EXPECT_EQ(f.bitsPerSample, s.bits) << s.index;
        EXPECT_EQ(f.blockAlign, s.channels * s.bits / 8) << s.index;
    }
    CSoundManager* sound = m_audio->GetSoundManager();
    EXPECT_FALSE(sound->IsCaptureFormatSupported(0));  // nothing scanned yet
    sound->ScanCaptureFormats();
    for (int i = 0; i < CSoundManager::kCaptureFormatCount; ++i) EXPECT_TRUE(sound->IsCaptureFormatSupported(i)) << i;
    EXPECT_FALSE(sound->IsCaptureFormatSupported(16));
    // The take is still written in the program's format.
    ASSERT_TRUE(m_audio->StartRecording(&m_waveform));
    Feed(Ramp(kBlock));
    EXPECT_TRUE(m_audio->StopRecording());
    std::vector<uint8_t> bytes = testing_support::ReadBytes(TmpWav());
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(riff::GetLe32(&bytes[24]), 22050u);
    EXPECT_EQ(riff::GetLe16(&bytes[22]), 2u);
    // A shape outside PCM's 8 and 16 bits is refused.
    EXPECT_FALSE(sound->TestCaptureFormat(2, 22050, 24));
}

}  // namespace
