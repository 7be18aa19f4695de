#include "sound/ogg_segment_sound.h"

#include <algorithm>
#include <cstring>

#include "sound/sound_table.h"

CWaveSound::BufferList COggSegmentSound::One(std::unique_ptr<audio::SoundBuffer> buffer) {
    BufferList list;
    if (buffer) list.push_back(std::move(buffer));
    return list;
}

COggSegmentSound::COggSegmentSound(std::unique_ptr<audio::SoundBuffer> buffer, uint32_t bufferBytes,
                                   bool volumeUsable, FILE* speechFile, int64_t streamPosition,
                                   int64_t startSample, int64_t endSample, float playFrom, float playTo)
    : CWaveSound(One(std::move(buffer)), bufferBytes, nullptr) {
    m_bStream = true;
    m_bVolumeUsable = volumeUsable;
    SetSegment(speechFile, streamPosition, startSample, endSample, playFrom, playTo);
}

COggSegmentSound::~COggSegmentSound() = default;

bool COggSegmentSound::DecodeSegment() {
    if (!m_pSpeechFile) return false;
    FILE* file = m_pSpeechFile;
    m_pSpeechFile = nullptr;  // the decoder closes it in every case; never decode from it again
    if (m_buffers.empty()) {
        std::fclose(file);
        return false;
    }
    audio::SoundBuffer* buffer = m_buffers[0].get();
    const uint32_t size = buffer->GetSize();
    const int64_t wanted = std::min<int64_t>(SampleRangeFrames(m_nStartSample, m_nEndSample) * 4, size);
    uint8_t* out = buffer->Data();
    uint32_t offset = 0;
    if (m_decoder.Open(file, wanted, m_nStreamPosition, m_nStartSample)) {
        bool last = false;
        while (!last) {
            last = m_decoder.DecodeChunk();
            const uint8_t* chunk = nullptr;
            int32_t length = 0;
            m_decoder.GetChunk(&chunk, &length);
            const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(std::max(length, 0)), size - offset);
            std::memcpy(out + offset, chunk, n);
            offset += n;
        }
    }
    m_decoder.Close();
    m_nDecodedBytes = offset;
    // A part ends at its end fraction however late the slot is stopped: what lies after it is silence.
    uint32_t end = offset;
    if (m_fPlayTo >= 0.0f && m_fPlayTo < 1.0f) {
        end = static_cast<uint32_t>(static_cast<double>(offset) * m_fPlayTo);
        end -= end % 4;
    }
    std::memset(out + end, 0, size - end);
    return true;
}

bool COggSegmentSound::Reset() {
    // Our buffers are never lost, so a rewind needs no speech file and never decodes again.
    return !m_buffers.empty() && m_buffers[0]->SetPosition(0);
}

bool COggSegmentSound::Play() {
    if (m_buffers.empty()) return false;
    audio::SoundBuffer* buffer = m_buffers[0].get();
    if (m_nState == 0) {
        Reset();
        if (m_fPlayFrom > 0.0f) {
            const double position = static_cast<double>(m_nDecodedBytes) * m_fPlayFrom;
            // Rounded down to whole frames by the buffer.
            if (position <= buffer->GetSize()) buffer->SetPosition(static_cast<uint32_t>(position));
        }
    } else if (m_nState == 2) {
        Reset();
        buffer->SetPosition(m_nSavedCursor);
    }
    if (!buffer->Play()) return false;
    m_nState = 1;
    return true;
}

bool COggSegmentSound::PlayFrom(uint32_t) { return true; }

bool COggSegmentSound::Pause() {
    m_nSavedCursor = IsPlaying() ? m_buffers[0]->GetPosition() : 0;
    for (auto& b : m_buffers) b->Stop();
    m_nState = 2;
    return true;
}

bool COggSegmentSound::Stop() {
    for (auto& b : m_buffers) b->Stop();
    m_nState = 0;
    return true;
}
