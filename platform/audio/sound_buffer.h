#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace audio {

class Mixer;

constexpr uint32_t kBytesPerFrame = 4;  // two channels of signed 16-bit samples
constexpr int kMaxNotifications = 32;

// A static sound buffer mixed by the device: 16-bit stereo PCM at the device rate, held whole in memory.
// Playing a buffer that already plays goes on where it is; stopping keeps the position, so the next play
// continues there; a buffer that plays to its end without looping stops and rewinds to its start.
// Positions are byte offsets, always rounded down to whole sample frames. Duplicates share the sound data
// and have their own position, state and volume.
//
// All members are called from the program's thread; the mixer reads the state under a short lock.
class SoundBuffer {
public:
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    uint32_t GetSize() const { return m_size; }
    // The sound data for filling. Write only while neither this buffer nor a duplicate of it plays.
    uint8_t* Data() { return m_data->data(); }
    const uint8_t* Data() const { return m_data->data(); }
    // Fills bytes [offset, offset + length) under the mixer's lock, so also while the buffer plays (with
    // zeros when `bytes` is none); false, nothing written, when the range passes the end.
    bool Write(uint32_t offset, const uint8_t* bytes, uint32_t length);

    bool Play(bool loop = false);
    void Stop();
    bool IsPlaying() const;
    uint32_t GetPosition() const;
    bool SetPosition(uint32_t byteOffset);  // false beyond the end
    bool SetVolume(int32_t hundredthsDb);   // false outside -10000..0, volume unchanged
    int32_t GetVolume() const;

    // Byte offsets whose passing during play is reported by TakeNotifications (bit i for offset i).
    bool SetNotifications(const uint32_t* offsets, int count);
    uint32_t TakeNotifications();

    std::unique_ptr<SoundBuffer> Duplicate();

private:
    friend class Mixer;
    SoundBuffer(Mixer* mixer, std::shared_ptr<std::vector<uint8_t>> data);

    Mixer* m_mixer;
    std::shared_ptr<std::vector<uint8_t>> m_data;
    uint32_t m_size;
    // Guarded by the mixer's lock.
    uint32_t m_position = 0;
    bool m_playing = false;
    bool m_looping = false;
    int32_t m_volume = kFullVolumeLevel;
    float m_gain = 1.0f;
    uint32_t m_notify[kMaxNotifications] = {};
    int m_notifyCount = 0;
    uint32_t m_notifyHits = 0;

    static constexpr int32_t kFullVolumeLevel = 0;
};

}  // namespace audio
