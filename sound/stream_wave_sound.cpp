#include "sound/stream_wave_sound.h"

#include <vector>

#include "sound/sound_status.h"

namespace {

CWaveSound::BufferList OneBuffer(std::unique_ptr<audio::SoundBuffer> buffer) {
    CWaveSound::BufferList list;
    if (buffer) list.push_back(std::move(buffer));
    return list;
}

}  // namespace

CStreamWaveSound::CStreamWaveSound(std::unique_ptr<audio::SoundBuffer> buffer, uint32_t notifyCount,
                                   uint32_t blockBytes, std::unique_ptr<CRiffWaveFile> file)
    : CWaveSound(OneBuffer(std::move(buffer)), notifyCount * blockBytes, nullptr),
      m_streamFile(std::move(file)),
      m_nBlockBytes(blockBytes) {
    SetStreamFlag(false);
    Reset();
}

bool CStreamWaveSound::FillBlock(uint32_t offset, bool loop) {
    audio::SoundBuffer* buffer = GetBuffer(0);
    if (!buffer || offset + m_nBlockBytes > buffer->GetSize()) return false;  // a block never wraps
    std::vector<uint8_t> block(m_nBlockBytes, 0);
    uint32_t filled = 0;
    bool readSinceStart = true;  // an empty round after a seek means the file holds nothing to loop
    while (!m_bFillWithSilence && filled < m_nBlockBytes && m_streamFile) {
        uint32_t read = 0;
        m_streamFile->Read(block.data() + filled, m_nBlockBytes - filled, &read);
        filled += read;
        if (filled == m_nBlockBytes) break;
        // The file has ended: round again from its start, or silence from here on.
        if (read > 0) readSinceStart = true;
        if (loop && readSinceStart && m_streamFile->SeekToData() == kSoundOk) {
            readSinceStart = false;
            continue;
        }
        m_bFillWithSilence = true;
    }
    return buffer->Write(offset, block.data(), m_nBlockBytes);
}

bool CStreamWaveSound::HandleNotification(bool loop) {
    audio::SoundBuffer* buffer = GetBuffer(0);
    if (!buffer) return false;
    m_bLooping = loop;
    if (!FillBlock(m_nNextWriteOffset, loop)) return false;
    // What has been heard since the last call, the cursor wrapping at the buffer's end.
    const uint32_t position = buffer->GetPosition();
    const uint32_t size = buffer->GetSize();
    m_nTotalPlayed += (position + size - m_nLastPlayPosition) % size;
    m_nLastPlayPosition = position;
    if (m_bFillWithSilence && m_streamFile && m_nTotalPlayed >= m_streamFile->GetSize()) buffer->Stop();
    m_nNextWriteOffset = (m_nNextWriteOffset + m_nBlockBytes) % size;
    return true;
}

int CStreamWaveSound::Poll(bool loop) {
    audio::SoundBuffer* buffer = GetBuffer(0);
    if (!buffer) return 0;
    uint32_t hits = buffer->TakeNotifications();
    int handled = 0;
    for (; hits != 0; hits &= hits - 1) {
        if (HandleNotification(loop)) ++handled;
    }
    return handled;
}

bool CStreamWaveSound::Reset() {
    audio::SoundBuffer* buffer = GetBuffer(0);
    if (!buffer) return false;
    bool restored = false;
    RestoreBuffer(buffer, &restored);
    buffer->Stop();
    m_nLastPlayPosition = m_nTotalPlayed = m_nNextWriteOffset = 0;
    m_bFillWithSilence = false;
    if (m_streamFile) m_streamFile->SeekToData();
    buffer->SetPosition(0);
    // The whole buffer from the file's start; the notifications refill it block by block from then on.
    const uint32_t blocks = m_nBlockBytes ? buffer->GetSize() / m_nBlockBytes : 0;
    for (uint32_t i = 0; i < blocks; ++i) FillBlock(i * m_nBlockBytes, m_bLooping);
    buffer->TakeNotifications();
    return true;
}

bool CStreamWaveSound::Play() {
    audio::SoundBuffer* buffer = GetBuffer(0);
    return buffer && buffer->Play(true);
}
