/*
 * The program's side of a buffer: playback state is changed and read under the mixer's lock, so a
 * render sees a call's changes together or not at all. The sound data is held by a shared pointer,
 * which lets Duplicate register a second buffer over the same bytes. The mixer must outlive its
 * buffers, because their destructor and playback calls reach through m_mixer.
 */
#include "platform/audio/sound_buffer.h"

#include <cstring>

#include "platform/audio/mixer.h"
#include "platform/audio/volume.h"

namespace audio {

SoundBuffer::SoundBuffer(Mixer* mixer, std::shared_ptr<std::vector<uint8_t>> data)
    : m_mixer(mixer), m_data(std::move(data)), m_size(static_cast<uint32_t>(m_data->size())) {}

SoundBuffer::~SoundBuffer() {
    if (m_mixer) m_mixer->Remove(this);
}

bool SoundBuffer::Play(bool loop) {
    {
        std::lock_guard<std::mutex> hold(m_mixer->m_lock);
        m_looping = loop;
        m_playing = true;
    }
    // The lock is released first: it is not recursive, so a listener that called AnyPlaying would
    // otherwise deadlock.
    m_mixer->NoteStarted();
    return true;
}

void SoundBuffer::Stop() {
    std::lock_guard<std::mutex> hold(m_mixer->m_lock);
    m_playing = false;
}

bool SoundBuffer::IsPlaying() const {
    std::lock_guard<std::mutex> hold(m_mixer->m_lock);
    return m_playing;
}

uint32_t SoundBuffer::GetPosition() const {
    std::lock_guard<std::mutex> hold(m_mixer->m_lock);
    return m_position;
}

bool SoundBuffer::SetPosition(uint32_t byteOffset) {
    // The end itself is allowed: the next chunk then wraps a looping buffer, or stops and rewinds
    // a one-shot one.
    if (byteOffset > m_size) return false;
    std::lock_guard<std::mutex> hold(m_mixer->m_lock);
    // A position inside a frame would swap the channels or split a sample.
    m_position = byteOffset - byteOffset % kBytesPerFrame;
    return true;
}

bool SoundBuffer::Write(uint32_t offset, const uint8_t* bytes, uint32_t length) {
    // Subtracting avoids overflow: for a 400-byte buffer, offset 396 plus length 4294967292 would
    // wrap to 392 and pass.
    if (offset > m_size || length > m_size - offset) return false;
    std::lock_guard<std::mutex> hold(m_mixer->m_lock);
    uint8_t* to = m_data->data() + offset;
    if (bytes) {
        std::memcpy(to, bytes, length);
    } else {
        std::memset(to, 0, length);
    }
    return true;
}

bool SoundBuffer::SetVolume(int32_t hundredthsDb) {
    if (hundredthsDb < kSilentVolume || hundredthsDb > kFullVolume) return false;
    const float gain = GainOfVolume(hundredthsDb);
    std::lock_guard<std::mutex> hold(m_mixer->m_lock);
    m_volume = hundredthsDb;
    m_gain = gain;
    return true;
}

int32_t SoundBuffer::GetVolume() const {
    std::lock_guard<std::mutex> hold(m_mixer->m_lock);
    return m_volume;
}

bool SoundBuffer::SetNotifications(const uint32_t* offsets, int count) {
    if (count < 0 || count > kMaxNotifications || (count > 0 && !offsets)) return false;
    // Every offset is checked before one is stored, so a refused call leaves the earlier set and
    // its hits intact.
    for (int i = 0; i < count; ++i) {
        if (offsets[i] >= m_size) return false;
    }
    std::lock_guard<std::mutex> hold(m_mixer->m_lock);
    for (int i = 0; i < count; ++i) m_notify[i] = offsets[i];
    m_notifyCount = count;
    m_notifyHits = 0;
    return true;
}

uint32_t SoundBuffer::TakeNotifications() {
    // Reading and clearing under one lock keeps a hit raised by the mixer in between from being
    // lost.
    std::lock_guard<std::mutex> hold(m_mixer->m_lock);
    const uint32_t hits = m_notifyHits;
    m_notifyHits = 0;
    return hits;
}

std::unique_ptr<SoundBuffer> SoundBuffer::Duplicate() {
    std::unique_ptr<SoundBuffer> copy = m_mixer->Adopt(m_data);
    if (copy) copy->SetVolume(GetVolume());
    return copy;
}

}  // namespace audio
