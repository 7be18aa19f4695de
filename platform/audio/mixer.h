#pragma once
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/audio/sound_buffer.h"

namespace audio {

// Sums every playing buffer into the output, with clipping. Render runs on the device's thread and
// allocates nothing; the program's thread holds the same lock only for a few field updates.
class Mixer {
public:
    static constexpr int kMaxBuffers = 64;
    static constexpr int kChunkFrames = 512;

    Mixer() = default;
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // A silent buffer of `bytes` (rounded down to whole frames); none when the table is full or bytes is 0.
    std::unique_ptr<SoundBuffer> CreateBuffer(uint32_t bytes);
    // Mixes the next `frames` sample frames; false when no buffer played in them (all silence).
    bool Render(int16_t* out, int frames);
    bool AnyPlaying();
    // Called on the program's thread each time a buffer starts to play, once it counts as playing (the
    // device opens its output for it).
    void SetStartListener(void (*listener)(void*), void* user) {
        m_onStart = listener;
        m_onStartUser = user;
    }

private:
    friend class SoundBuffer;
    std::unique_ptr<SoundBuffer> Adopt(std::shared_ptr<std::vector<uint8_t>> data);
    void Remove(SoundBuffer* buffer);
    bool MixChunk(int16_t* out, int frames);
    void NoteStarted() {
        if (m_onStart) m_onStart(m_onStartUser);
    }

    std::mutex m_lock;
    SoundBuffer* m_buffers[kMaxBuffers] = {};
    float m_accumulator[kChunkFrames * 2] = {};
    void (*m_onStart)(void*) = nullptr;
    void* m_onStartUser = nullptr;
};

}  // namespace audio
