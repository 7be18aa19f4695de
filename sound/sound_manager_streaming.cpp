// A wave file streamed through one buffer of notification blocks (nothing in the program streams).
#include "sound/sound_manager.h"
#include "sound/sound_status.h"
#include "sound/stream_wave_sound.h"

int32_t CSoundManager::CreateStreaming(std::unique_ptr<CWaveSound>* sound, const char* fileName, uint32_t,
                                       uint32_t notifyCount, uint32_t blockBytes) {
    if (!m_device) return kSoundNotInitialized;
    if (!sound || !fileName || notifyCount == 0 || notifyCount > audio::kMaxNotifications || blockBytes == 0 ||
        blockBytes % audio::kBytesPerFrame != 0) {
        return kSoundInvalidArg;
    }
    auto file = std::make_unique<CRiffWaveFile>();
    if (file->Open(fileName, nullptr, CRiffWaveFile::kRead) != kSoundOk || file->GetSize() == 0) return kSoundFail;
    // The blocks are copied as they are read: the file must already be in the device's shape.
    const WaveFormat& f = file->GetFormat();
    if (!f.IsPlayablePcm() || f.channels != audio::kDeviceChannels ||
        f.samplesPerSecond != static_cast<uint32_t>(m_nSampleRate) || f.bitsPerSample != 16) {
        return kSoundFail;
    }
    std::unique_ptr<audio::SoundBuffer> buffer = m_device->CreateBuffer(notifyCount * blockBytes);
    if (!buffer) return kSoundFail;
    uint32_t ends[audio::kMaxNotifications];
    for (uint32_t i = 0; i < notifyCount; ++i) ends[i] = i * blockBytes + blockBytes - 1;
    if (!buffer->SetNotifications(ends, static_cast<int>(notifyCount))) return kSoundFail;
    *sound = std::make_unique<CStreamWaveSound>(std::move(buffer), notifyCount, blockBytes, std::move(file));
    return kSoundOk;
}
