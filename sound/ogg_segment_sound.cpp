#include "sound/ogg_segment_sound.h"

#include <algorithm>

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
    m_decoder.Close();        // a word still being decoded is given up
    m_bDecoding = false;
    m_nDecodedBytes = 0;
    if (m_buffers.empty()) {
        std::fclose(file);
        return false;
    }
    const uint32_t size = m_buffers[0]->GetSize();
    const int64_t wanted = std::min<int64_t>(SampleRangeFrames(m_nStartSample, m_nEndSample) * 4, size);
    m_bDecoding = m_decoder.Open(file, wanted, m_nStreamPosition, m_nStartSample);
    const bool part = m_fPlayFrom > 0.0f || (m_fPlayTo >= 0.0f && m_fPlayTo < 1.0f);
    DecodeUpTo(part ? size : kFirstPartBytes);
    if (m_bDecoding) {
        // Until the rest comes, what lies after the first part is silence, not the last word's end.
        if (m_nDirtyBytes > m_nDecodedBytes) {
            m_buffers[0]->Write(m_nDecodedBytes, nullptr, m_nDirtyBytes - m_nDecodedBytes);
        }
        m_nDirtyBytes = m_nDecodedBytes;
    } else {
        FinishDecoding();
    }
    return true;
}

bool COggSegmentSound::DecodeMore(uint32_t bytes) {
    if (!m_bDecoding || m_buffers.empty()) return false;
    const uint32_t size = m_buffers[0]->GetSize();
    DecodeUpTo(bytes >= size - m_nDecodedBytes ? size : m_nDecodedBytes + bytes);
    if (!m_bDecoding) FinishDecoding();
    return m_bDecoding;
}

void COggSegmentSound::DecodeUpTo(uint32_t limit) {
    audio::SoundBuffer* buffer = m_buffers[0].get();
    const uint32_t size = buffer->GetSize();
    while (m_bDecoding && m_nDecodedBytes < limit) {
        const bool last = m_decoder.DecodeChunk();
        const uint8_t* chunk = nullptr;
        int32_t length = 0;
        m_decoder.GetChunk(&chunk, &length);
        const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(std::max(length, 0)), size - m_nDecodedBytes);
        // Under the mixer's lock: the word may already be playing its first part.
        buffer->Write(m_nDecodedBytes, chunk, n);
        m_nDecodedBytes += n;
        m_nDirtyBytes = std::max(m_nDirtyBytes, m_nDecodedBytes);
        if (last || m_nDecodedBytes >= size) m_bDecoding = false;
    }
}

void COggSegmentSound::FinishDecoding() {
    m_decoder.Close();
    m_bDecoding = false;
    // A part ends at its end fraction however late the slot is stopped: what lies after it is silence.
    uint32_t end = m_nDecodedBytes;
    if (m_fPlayTo >= 0.0f && m_fPlayTo < 1.0f) {
        end = static_cast<uint32_t>(static_cast<double>(m_nDecodedBytes) * m_fPlayTo);
        end -= end % 4;
    }
    if (m_nDirtyBytes > end) m_buffers[0]->Write(end, nullptr, m_nDirtyBytes - end);
    m_nDirtyBytes = end;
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
