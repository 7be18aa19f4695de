/*
 * Fills static sound buffers from one wave file and plays, stops and rewinds them as one sound.
 * Construction converts the file into the first buffer alone and rewinds them all; Play and
 * PlayFrom then pick a buffer through GetFreeBuffer, while Stop and Reset go over the whole list.
 * The volume calls act on the first buffer only.
 */
#include "sound/wave_sound.h"

#include <algorithm>
#include <cstring>

#include "data/globals.h"
#include "data/random.h"
#include "platform/audio/volume.h"
#include "sound/pcm_convert.h"
#include "sound/sound_status.h"

CWaveSound::CWaveSound(BufferList buffers, uint32_t bufferBytes, std::unique_ptr<CRiffWaveFile> waveFile)
    : m_buffers(std::move(buffers)), m_bufferBytes(bufferBytes), m_waveFile(std::move(waveFile)) {
    if (!m_buffers.empty()) FillBufferWithSound(m_buffers[0].get(), false);
    for (auto& b : m_buffers) b->SetPosition(0);
}

CWaveSound::~CWaveSound() {
    if (m_pSpeechFile) std::fclose(m_pSpeechFile);
}

// Level 1 gives 0, 0.5 gives -1750 and 0 gives -3500.
int32_t CWaveSound::VolumeOfLevel(float level) { return static_cast<int32_t>((1.0f - level) * -3500.0f); }

bool CWaveSound::FillBufferWithSound(audio::SoundBuffer* buffer, bool repeat) {
    if (!buffer) return false;
    uint8_t* out = buffer->Data();
    const uint32_t size = buffer->GetSize();
    std::vector<uint8_t> pcm;
    // Without a file, or when the seek fails, pcm stays empty and the buffer is zeroed, yet the
    // result is still true.
    if (m_waveFile && m_waveFile->SeekToData() == kSoundOk) {
        std::vector<uint8_t> raw(m_waveFile->GetSize());
        uint32_t read = 0;
        m_waveFile->Read(raw.data(), static_cast<uint32_t>(raw.size()), &read);
        // The count read goes in, not the size of raw, so a short read does not turn the zeroed
        // tail into sound.
        pcm = ConvertToDevicePcm(m_waveFile->GetFormat(), raw.data(), read, g_Globals.GetSampleRate(),
                                 size / audio::kBytesPerFrame);
    }
    size_t filled = std::min<size_t>(pcm.size(), size);
    if (filled) std::memcpy(out, pcm.data(), filled);
    // A 1000 byte sound in a 2500 byte buffer is copied once above, then 1000 and 500 bytes here.
    // Empty pcm must be kept out, as n would stay 0 and the loop never end.
    while (repeat && !pcm.empty() && filled < size) {
        const size_t n = std::min<size_t>(pcm.size(), size - filled);
        std::memcpy(out + filled, pcm.data(), n);
        filled += n;
    }
    std::memset(out + filled, 0, size - filled);
    return true;
}

bool CWaveSound::RestoreBuffer(audio::SoundBuffer* buffer, bool* restored) {
    if (restored) *restored = false;
    return buffer != nullptr;
}

audio::SoundBuffer* CWaveSound::GetFreeBuffer() {
    if (m_buffers.empty()) return nullptr;
    for (auto& b : m_buffers) {
        if (!b->IsPlaying()) return b.get();
    }
    // Every buffer is playing, so one picked at random is given out; PlayFrom then moves a sound
    // still being heard.
    return m_buffers[static_cast<size_t>(Random15()) % m_buffers.size()].get();
}

audio::SoundBuffer* CWaveSound::GetBuffer(uint32_t index) {
    return index < m_buffers.size() ? m_buffers[index].get() : nullptr;
}

bool CWaveSound::IsPlaying() const { return !m_buffers.empty() && m_buffers[0]->IsPlaying(); }

bool CWaveSound::Reset() {
    bool ok = !m_buffers.empty();
    // SetPosition stands before ok, so a failure in one buffer does not keep the later ones from
    // being rewound.
    for (auto& b : m_buffers) ok = b->SetPosition(0) && ok;
    return ok;
}

bool CWaveSound::Play() {
    audio::SoundBuffer* b = GetFreeBuffer();
    return b && b->Play();
}

bool CWaveSound::PlayFrom(uint32_t bytePosition) {
    audio::SoundBuffer* b = GetFreeBuffer();
    return b && b->SetPosition(bytePosition) && b->Play();
}

bool CWaveSound::Pause() { return Stop(); }

bool CWaveSound::Stop() {
    for (auto& b : m_buffers) b->Stop();
    return !m_buffers.empty();
}

bool CWaveSound::DecodeSegment() { return false; }

// Stores the range without reading anything. Passing the file already held keeps it open.
void CWaveSound::SetSegment(FILE* speechFile, int64_t streamPosition, int64_t startSample, int64_t endSample,
                            float playFrom, float playTo) {
    // The sound owns a speech file from here until it decodes it; one stored before and never decoded is
    // closed, whichever kind of sound holds it.
    if (m_pSpeechFile && m_pSpeechFile != speechFile) std::fclose(m_pSpeechFile);
    m_pSpeechFile = speechFile;
    m_nStreamPosition = streamPosition;
    m_nStartSample = startSample;
    m_nEndSample = endSample;
    m_fPlayFrom = playFrom;
    m_fPlayTo = playTo;
}

bool CWaveSound::SetVolume(float level) {
    // The negated test also refuses NaN, for which both comparisons are false.
    if (!(level >= 0.0f && level <= 1.0f) || !m_bVolumeUsable || m_buffers.empty()) return false;
    return m_buffers[0]->SetVolume(VolumeOfLevel(level));
}

bool CWaveSound::ChangeVolume(int32_t delta) {
    if (!m_bVolumeUsable || m_buffers.empty()) return false;
    // Clamping makes repeated steps stop at the limits instead of running past them.
    const int32_t v = std::clamp(m_buffers[0]->GetVolume() + delta, audio::kSilentVolume, audio::kFullVolume);
    return m_buffers[0]->SetVolume(v);
}

bool CWaveSound::VolumeDown() { return ChangeVolume(-10); }
bool CWaveSound::VolumeUp() { return ChangeVolume(10); }

bool CWaveSound::SetQuiet() {
    if (m_bVolumeUsable && !m_buffers.empty()) m_buffers[0]->SetVolume(-2000);
    return false;
}
