#include "sound/audio_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "sound/ogg_segment_sound.h"
#include "sound/sound_status.h"
#include "sound/tests/sound_test_fixture.h"

namespace {

// A wave file in common/waves/ whose frame i is (i + 1, -(i + 1)) in 16-bit stereo at 22050 Hz.
void WriteRampWave(const char* name, int frames) {
    std::vector<int16_t> s(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        s[2 * i] = static_cast<int16_t>(i + 1);
        s[2 * i + 1] = static_cast<int16_t>(-(i + 1));
    }
    CRiffWaveFile file;
    const WaveFormat format = WaveFormat::Pcm(2, 22050, 16);
    ASSERT_EQ(file.Open((std::string("common/waves/") + name).c_str(), &format, CRiffWaveFile::kWrite), kSoundOk);
    uint32_t n;
    file.Write(static_cast<uint32_t>(s.size() * 2), reinterpret_cast<const uint8_t*>(s.data()), &n);
    ASSERT_EQ(file.Close(), kSoundOk);
}

using AudioManagerTest = SoundTest;

TEST_F(AudioManagerTest, SlotNumbersAreChecked) {
    WriteRampWave("thud.wav", 100);
    ASSERT_TRUE(m_audio->LoadWave(0, "thud.wav"));
    for (int slot : {-1, 5, 12}) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(m_audio->PlaySound(slot));
        EXPECT_FALSE(m_audio->SetVolume(slot, 0.5f));
        EXPECT_FALSE(m_audio->IsPlaying(slot));
        EXPECT_FALSE(m_audio->LoadWave(slot == 5 ? 13 : slot, "thud.wav"));
    }
    EXPECT_FALSE(m_audio->ReleaseSound(-1));
    EXPECT_TRUE(m_audio->ReleaseSound(5));  // already empty
    EXPECT_FALSE(m_audio->LoadWave(1, "../thud.wav"));
    EXPECT_FALSE(m_audio->LoadWave(1, "missing.wav"));
    EXPECT_TRUE(m_audio->PlaySound(0));
    EXPECT_TRUE(m_audio->ReleaseSound(0));
    EXPECT_FALSE(m_audio->PlaySound(0));
}

TEST_F(AudioManagerTest, PlayContinuesAndStopKeepsThePosition) {
    WriteRampWave("thud.wav", 1000);
    ASSERT_TRUE(m_audio->LoadWave(0, "thud.wav"));
    ASSERT_TRUE(m_audio->PlaySound(0));
    EXPECT_EQ(Render(100)[0], 1);
    ASSERT_TRUE(m_audio->PlaySound(0));  // a second click while it sounds does not restart it
    EXPECT_EQ(Render(100)[0], 101);
    ASSERT_TRUE(m_audio->StopSound(0));
    EXPECT_EQ(Render(10)[0], 0);
    ASSERT_TRUE(m_audio->PlaySound(0));
    EXPECT_EQ(Render(800)[0], 201);
    Render(200);  // to the end: it stops and is ready from the start again
    EXPECT_FALSE(m_audio->IsPlaying(0));
    m_audio->PlaySound(0);
    EXPECT_EQ(Render(1)[0], 1);
}

TEST_F(AudioManagerTest, VolumeLevelsBecomeHundredthsOfADecibel) {
    WriteRampWave("thud.wav", 10);
    ASSERT_TRUE(m_audio->LoadWave(0, "thud.wav"));
    audio::SoundBuffer* buffer = m_audio->GetSound(0)->GetBuffer(0);
    struct Case {
        float level;
        int32_t volume;
    } cases[] = {{1.0f, 0}, {0.75f, -875}, {0.5f, -1750}, {0.2f, -2800}, {0.0f, -3500}};
    for (const Case& c : cases) {
        EXPECT_TRUE(m_audio->SetVolume(0, c.level));
        EXPECT_EQ(buffer->GetVolume(), c.volume) << c.level;
    }
    m_audio->SetVolume(0, 0.5f);
    for (float bad : {1.2f, -0.1f}) {
        EXPECT_FALSE(m_audio->GetSound(0)->SetVolume(bad));
        EXPECT_EQ(buffer->GetVolume(), -1750);
    }
}

TEST_F(AudioManagerTest, OtherPcmShapesAndLyingHeadersLoad) {
    // 8-bit mono at 11025 Hz: twice the frames at the device rate, both channels alike.
    std::vector<uint8_t> pcm8 = {128, 255, 0, 128};
    const WaveFormat mono8 = WaveFormat::Pcm(1, 11025, 8);
    {
        CRiffWaveFile file;
        ASSERT_EQ(file.Open("common/waves/mono.wav", &mono8, CRiffWaveFile::kWrite), kSoundOk);
        uint32_t n;
        file.Write(4, pcm8.data(), &n);
        ASSERT_EQ(file.Close(), kSoundOk);
    }
    ASSERT_TRUE(m_audio->LoadWave(7, "mono.wav"));
    EXPECT_EQ(m_audio->GetSound(7)->GetBufferBytes(), 8u * 4);
    m_audio->PlaySound(7);
    const std::vector<int16_t> out = Render(8);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[4], 127 << 8);
    EXPECT_EQ(out[5], 127 << 8);
    EXPECT_EQ(out[8], -32768);

    // A data chunk that claims far more than the file holds plays what is there.
    WriteRampWave("long.wav", 50);
    std::vector<uint8_t> bytes = testing_support::ReadBytes("common/waves/long.wav");
    riff::PutLe32(&bytes[52], 0x7FFFFFF0);
    testing_support::WriteBytes("common/waves/long.wav", bytes);
    ASSERT_TRUE(m_audio->LoadWave(8, "long.wav"));
    EXPECT_EQ(m_audio->GetSound(8)->GetBufferBytes(), 200u);
    testing_support::WriteBytes("common/waves/junk.wav", std::vector<uint8_t>(100, 'R'));
    EXPECT_FALSE(m_audio->LoadWave(9, "junk.wav"));
}

TEST_F(AudioManagerTest, NoDeviceMeansASilentProgram) {
    StopAudio();
    CSoundManager::UseHeadlessDevices(false);
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    m_managers.Create(kAudio);
    EXPECT_FALSE(m_managers.Init(kAudio));
    CAudioManager& audio = *g_pAudioManager;
    if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
    WriteRampWave("thud.wav", 10);
    EXPECT_FALSE(audio.LoadWave(0, "thud.wav"));
    EXPECT_FALSE(audio.PlaySound(0));
    EXPECT_FALSE(audio.IsCaptureAvailable());
    EXPECT_FALSE(audio.LoadSegment(6, std::fopen("ogg/words.ogg", "rb"), 0, 0, 100, 0.0f, 1.0f));
    // The speech manager keeps its timing without sound.
    StartSpeech();
    EXPECT_TRUE(m_speech->PlayWord(0, nullptr, 1));
    EXPECT_FALSE(m_speech->IsIdle());
}

int OpenDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// The speech file handed to a segment is the sound's to close, also when it is never decoded: on a slot
// that holds a wave sound, or when a second segment is prepared before the first was decoded.
TEST_F(AudioManagerTest, SpeechFilesHandedToASlotAreClosedWhenNeverDecoded) {
    WriteRampWave("thud.wav", 100);
    const int slot = CAudioManager::kSpeechSlot;
    struct Case {
        const char* what;
        bool waveInSlot;
        bool decode;
    } cases[] = {{"segment on a wave sound", true, true}, {"prepared twice, never decoded", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_audio->ReleaseSound(slot);
        const int before = OpenDescriptors();
        if (c.waveInSlot) {
            ASSERT_TRUE(m_audio->LoadWave(slot, "thud.wav"));
        }
        const int loaded = OpenDescriptors();
        for (int i = 0; i < 3; ++i) {
            FILE* file = std::fopen("ogg/words.ogg", "rb");
            ASSERT_TRUE(file);
            if (c.decode) {
                m_audio->LoadSegment(slot, file, 0, 0, kWordFrames, 0.0f, 1.0f);
            } else {
                ASSERT_TRUE(m_audio->PrepareSegment(slot, file, 0, 0, kWordFrames, 0.0f, 1.0f));
            }
        }
        EXPECT_LE(OpenDescriptors(), loaded + 1);  // at most the last file, still held by the slot
        m_audio->ReleaseSound(slot);
        EXPECT_EQ(OpenDescriptors(), before);
    }
}

class SegmentSoundTest : public SoundTest {
protected:
    void Load(int word, float from) {
        ASSERT_TRUE(m_audio->LoadSegment(6, std::fopen("ogg/words.ogg", "rb"), 0, word * kWordFrames,
                                         (word + 1) * kWordFrames, from, 1.0f));
    }
};

TEST_F(SegmentSoundTest, StartFractionPauseAndStop) {
    Load(0, 0.5f);
    auto* segment = static_cast<COggSegmentSound*>(m_audio->GetSound(6));
    EXPECT_EQ(segment->GetDecodedBytes(), kWordFrames * 4u);
    const std::vector<int16_t> word = Word(0);
    const size_t half = kWordFrames / 2;  // 2205 frames: 8820 bytes, already whole
    ASSERT_TRUE(m_audio->PlaySound(6));
    EXPECT_EQ(Render(10)[0], word[2 * half]);
    ASSERT_TRUE(m_audio->PauseSound(6));
    EXPECT_EQ(Render(5)[0], 0);
    m_audio->ResumeSound(6);
    EXPECT_EQ(Render(1)[0], word[2 * (half + 10)]);  // resumes at the saved cursor
    m_audio->StopSound(6);
    m_audio->PlaySound(6);
    EXPECT_EQ(Render(1)[0], word[2 * half]);  // after Stop it starts at the start fraction again

    // A new segment while paused starts at its own start fraction.
    m_audio->PauseSound(6);
    Load(2, 0.0f);
    EXPECT_EQ(m_audio->GetSound(6), segment);  // refilled in place
    m_audio->PlaySound(6);
    EXPECT_TRUE(MatchesAtGain(Render(kWordFrames), Word(2), 1.0));
    // Pausing a finished segment saves cursor 0.
    Render(COggSegmentSound::kSegmentBufferBytes / 4);
    m_audio->PauseSound(6);
    m_audio->PlaySound(6);
    EXPECT_EQ(Render(1)[0], Word(2)[0]);
}

TEST_F(SegmentSoundTest, StartFractionsLandOnWholeFrames) {
    // 4410 frames x 0.3 = 1323 frames; 0.3001 gives 5293.7 bytes, rounded down to frame 1323.
    Load(1, 0.3001f);
    m_audio->PlaySound(6);
    const std::vector<int16_t> out = Render(1);
    EXPECT_EQ(out[0], Word(1)[2 * 1323]);
    EXPECT_EQ(out[1], Word(1)[2 * 1323 + 1]);
}

TEST_F(SegmentSoundTest, LongRangeIsCutAtTheBuffer) {
    const int frames = 25 * 22050;
    ASSERT_TRUE(sound_fixture::WriteOgg("ogg/long.ogg", sound_fixture::Tone(frames, 200.0)));
    ASSERT_TRUE(m_audio->LoadSegment(6, std::fopen("ogg/long.ogg", "rb"), 0, 0, frames, 0.0f, 1.0f));
    auto* segment = static_cast<COggSegmentSound*>(m_audio->GetSound(6));
    for (int i = 0; i < 1000 && segment->IsDecoding(); ++i) m_audio->FrameMove(0.0f);
    EXPECT_EQ(segment->GetDecodedBytes(), COggSegmentSound::kSegmentBufferBytes);
}

// A long word starts playing after only its first part is decoded; the rest follows a bounded part per
// frame while it plays, and what is heard is the whole recording, then silence, never the last word's end.
TEST_F(SegmentSoundTest, LongWordIsDecodedPartByPartWhilePlaying) {
    const int frames = 3 * 22050;
    const uint32_t chunk = CSpeechDecoder::kDecodeBufferBytes;  // parts end on whole decoder reads
    struct Case {
        const char* what;
        double hz;
        int framesPerFrame;  // audio played between two frames
    } cases[] = {{"a slow program", 300.0, 2000}, {"sixty frames a second", 500.0, 368}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sound_fixture::WriteOgg("ogg/long.ogg", sound_fixture::Tone(frames, c.hz)));
        const std::vector<int16_t> whole = sound_fixture::Slice(sound_fixture::DecodeAll("ogg/long.ogg"), 0, frames);
        ASSERT_TRUE(m_audio->LoadSegment(6, std::fopen("ogg/long.ogg", "rb"), 0, 0, frames, 0.0f, 1.0f));
        auto* segment = static_cast<COggSegmentSound*>(m_audio->GetSound(6));
        ASSERT_TRUE(segment->IsDecoding());
        EXPECT_GE(segment->GetDecodedBytes(), COggSegmentSound::kFirstPartBytes);
        EXPECT_LT(segment->GetDecodedBytes(), COggSegmentSound::kFirstPartBytes + chunk);
        ASSERT_TRUE(m_audio->PlaySound(6));
        std::vector<int16_t> heard;
        int steps = 0;
        while (segment->IsDecoding() && steps < 1000) {
            const std::vector<int16_t> out = Render(c.framesPerFrame);
            heard.insert(heard.end(), out.begin(), out.end());
            const uint32_t before = segment->GetDecodedBytes();
            m_audio->FrameMove(0.016f);
            EXPECT_LT(segment->GetDecodedBytes() - before, COggSegmentSound::kFramePartBytes + chunk);
            ++steps;
        }
        EXPECT_GT(steps, 1);
        EXPECT_EQ(segment->GetDecodedBytes(), static_cast<uint32_t>(frames) * 4);
        const std::vector<int16_t> rest = Render(frames + 1000 - static_cast<int>(heard.size() / 2));
        heard.insert(heard.end(), rest.begin(), rest.end());
        EXPECT_TRUE(MatchesAtGain(heard, whole, 1.0));
        const std::vector<int16_t> after(heard.begin() + 2 * frames, heard.end());
        EXPECT_EQ(after, std::vector<int16_t>(after.size(), 0));
        m_audio->StopSound(6);
    }
    // A short word after the long one leaves no trace of it behind its own end.
    Load(1, 0.0f);
    EXPECT_FALSE(static_cast<COggSegmentSound*>(m_audio->GetSound(6))->IsDecoding());
    ASSERT_TRUE(m_audio->PlaySound(6));
    const std::vector<int16_t> out = Render(frames);
    EXPECT_TRUE(MatchesAtGain(out, Word(1), 1.0));
    const std::vector<int16_t> after(out.begin() + 2 * kWordFrames, out.end());
    EXPECT_EQ(after, std::vector<int16_t>(after.size(), 0));
}

// A word that starts before its first part is decoded further plays silence past it, not the last word.
TEST_F(SegmentSoundTest, UndecodedRestIsSilence) {
    const int frames = 2 * 22050;
    ASSERT_TRUE(sound_fixture::WriteOgg("ogg/long.ogg", sound_fixture::Tone(frames, 300.0)));
    ASSERT_TRUE(m_audio->LoadSegment(6, std::fopen("ogg/long.ogg", "rb"), 0, 0, frames, 0.0f, 1.0f));
    auto* segment = static_cast<COggSegmentSound*>(m_audio->GetSound(6));
    for (int i = 0; i < 1000 && segment->IsDecoding(); ++i) m_audio->FrameMove(0.0f);
    ASSERT_TRUE(sound_fixture::WriteOgg("ogg/long2.ogg", sound_fixture::Tone(frames, 700.0)));
    ASSERT_TRUE(m_audio->LoadSegment(6, std::fopen("ogg/long2.ogg", "rb"), 0, 0, frames, 0.0f, 1.0f));
    ASSERT_TRUE(segment->IsDecoding());
    const uint32_t first = segment->GetDecodedBytes() / 4;
    ASSERT_TRUE(m_audio->PlaySound(6));
    const std::vector<int16_t> out = Render(frames);
    const std::vector<int16_t> past(out.begin() + 2 * first, out.end());
    EXPECT_EQ(past, std::vector<int16_t>(past.size(), 0));
}

}  // namespace

namespace {

// A sound made from samples in memory plays them, converted to the device's shape.
TEST_F(AudioManagerTest, ASoundFromMemoryPlaysItsSamples) {
    std::vector<int16_t> mono(200);
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = static_cast<int16_t>(10 * (i + 1));
    const WaveFormat format = WaveFormat::Pcm(1, 22050, 16);
    CSoundManager* manager = m_audio->GetSoundManager();
    std::unique_ptr<CWaveSound> sound;
    const auto* bytes = reinterpret_cast<const uint8_t*>(mono.data());
    EXPECT_EQ(manager->CreateFromMemory(&sound, nullptr, 400, &format, 0, 1), kSoundInvalidArg);
    EXPECT_EQ(manager->CreateFromMemory(&sound, bytes, 400, &format, 0, 0), kSoundInvalidArg);
    ASSERT_EQ(manager->CreateFromMemory(&sound, bytes, 400, &format, 0, 2), kSoundOk);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetBufferBytes(), 200u * 4);
    ASSERT_TRUE(sound->Play());
    const std::vector<int16_t> out = Render(3);
    EXPECT_EQ(out[0], 10);  // left
    EXPECT_EQ(out[1], 10);  // right: the mono sample on both channels
    EXPECT_EQ(out[4], 30);
}

}  // namespace
