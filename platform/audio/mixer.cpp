/*
 * Keeps the table of live sound buffers and sums the playing ones into interleaved stereo output.
 * A buffer enters the table in Adopt and leaves it through Remove, both under the lock that Render
 * holds for its whole call, so a buffer cannot vanish while it is being mixed. Render cuts a
 * request into chunks that fit the accumulator, and MixChunk moves each playing buffer's position
 * on as it reads.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audio {

Mixer::~Mixer() = default;

std::unique_ptr<SoundBuffer> Mixer::CreateBuffer(uint32_t bytes) {
    bytes -= bytes % kBytesPerFrame;
    if (bytes == 0) return nullptr;
    return Adopt(std::make_shared<std::vector<uint8_t>>(bytes, 0));
}

std::unique_ptr<SoundBuffer> Mixer::Adopt(std::shared_ptr<std::vector<uint8_t>> data) {
    std::unique_ptr<SoundBuffer> buffer(new SoundBuffer(this, std::move(data)));
    std::lock_guard<std::mutex> hold(m_lock);
    for (SoundBuffer*& slot : m_buffers) {
        if (!slot) {
            slot = buffer.get();
            return buffer;
        }
    }
    // No room: the buffer must not unregister what it never registered.
    buffer->m_mixer = nullptr;
    return nullptr;
}

void Mixer::Remove(SoundBuffer* buffer) {
    std::lock_guard<std::mutex> hold(m_lock);
    for (SoundBuffer*& slot : m_buffers) {
        if (slot == buffer) slot = nullptr;
    }
}

bool Mixer::Render(int16_t* out, int frames) {
    std::lock_guard<std::mutex> hold(m_lock);
    bool sounded = false;
    while (frames > 0) {
        const int n = std::min(frames, kChunkFrames);
        // MixChunk stands first because || would skip the mixing once an earlier chunk had
        // sounded.
        sounded = MixChunk(out, n) || sounded;
        out += 2 * n;
        frames -= n;
    }
    return sounded;
}

bool Mixer::AnyPlaying() {
    std::lock_guard<std::mutex> hold(m_lock);
    return std::any_of(std::begin(m_buffers), std::end(m_buffers), [](const SoundBuffer* b) { return b && b->m_playing; });
}

// Needs the lock held and at most kChunkFrames frames. A one-shot sound that ends exactly with the
// chunk still counts as playing until the next chunk stops and rewinds it.
bool Mixer::MixChunk(int16_t* out, int frames) {
    std::fill(m_accumulator, m_accumulator + 2 * frames, 0.0f);
    bool sounded = false;
    for (SoundBuffer* b : m_buffers) {
        if (!b || !b->m_playing) continue;
        sounded = true;
        const int16_t* samples = reinterpret_cast<const int16_t*>(b->m_data->data());
        const uint32_t total = b->m_size / kBytesPerFrame;
        uint32_t frame = b->m_position / kBytesPerFrame;
        const float gain = b->m_gain;
        for (int i = 0; i < frames; ++i) {
            if (frame >= total) {
                if (!b->m_looping) {
                    b->m_playing = false;
                    frame = 0;  // a finished one-shot sound is ready to play again from its start
                    break;
                }
                frame = 0;
            }
            const uint32_t byte = frame * kBytesPerFrame;
            // An offset inside a frame counts too: offset 6 is hit by frame 1, which covers bytes
            // 4 to 7.
            for (int k = 0; k < b->m_notifyCount; ++k) {
                if (b->m_notify[k] >= byte && b->m_notify[k] < byte + kBytesPerFrame) b->m_notifyHits |= 1u << k;
            }
            m_accumulator[2 * i] += samples[2 * frame] * gain;
            m_accumulator[2 * i + 1] += samples[2 * frame + 1] * gain;
            ++frame;
        }
        b->m_position = frame * kBytesPerFrame;
    }
    // Clipping waits for the full sum, so loud sounds of opposite sign can still cancel.
    for (int i = 0; i < 2 * frames; ++i) {
        const float v = std::nearbyint(m_accumulator[i]);
        out[i] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
    }
    return sounded;
}

}  // namespace audio
