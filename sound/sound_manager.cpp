#include "sound/sound_manager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "data/globals.h"
#include "sound/sound_status.h"

namespace {
bool g_headless = false;
// Caps both the file's data and the converted buffer. 64 MiB of 16-bit stereo at 22050 Hz is about
// 760 seconds.
constexpr uint32_t kLargestWaveBytes = 64u << 20;  // an interface sound or a take is seconds long
}  // namespace

void CSoundManager::UseHeadlessDevices(bool headless) { g_headless = headless; }
bool CSoundManager::IsHeadless() { return g_headless; }

CSoundManager::CSoundManager() = default;
CSoundManager::~CSoundManager() = default;

int32_t CSoundManager::Initialize(int channels, int sampleRate, int bits) {
    m_nChannels = channels;
    m_nSampleRate = sampleRate;
    m_nBits = bits;
    const char* documents = g_Globals.GetDocumentsFolder();
    // Without a documents folder the path stays empty: playback still works, but capture will
    // refuse to start.
    m_tempWavePath = documents && *documents ? std::string(documents) + "/" + g_Globals.GetRecordingName() : "";
    // The old device is let go before a new one is opened; the assignment alone would hold both
    // for a moment.
    m_device.reset();
    m_device = g_headless ? audio::AudioDevice::OpenHeadless() : audio::AudioDevice::OpenPlayback();
    if (!m_device) return kSoundFail;
    if (SetPrimaryFormat(channels, sampleRate, bits) != kSoundOk) {
        // A refused format also drops the device, so a device that is present means the set-up
        // succeeded.
        m_device.reset();
        return kSoundFail;
    }
    return kSoundOk;
}

int32_t CSoundManager::SetPrimaryFormat(int channels, int sampleRate, int bits) {
    if (!m_device) return kSoundNotInitialized;
    // The device always mixes 16-bit stereo at 22050 Hz; SDL converts for the hardware.
    return channels == audio::kDeviceChannels && sampleRate == audio::kDeviceRate && bits == 16 ? kSoundOk : kSoundFail;
}

int32_t CSoundManager::Create(std::unique_ptr<CWaveSound>* sound, const char* fileName, uint32_t, int bufferCount) {
    if (!m_device) return kSoundNotInitialized;
    if (!fileName || !sound || bufferCount < 1) return kSoundInvalidArg;
    auto file = std::make_unique<CRiffWaveFile>();
    if (file->Open(fileName, nullptr, CRiffWaveFile::kRead) != kSoundOk) return kSoundFail;
    return CreateFromWaveFile(sound, std::move(file), bufferCount);
}

int32_t CSoundManager::CreateFromMemory(std::unique_ptr<CWaveSound>* sound, const uint8_t* waveData, uint32_t size,
                                        const WaveFormat* format, uint32_t, int bufferCount) {
    if (!m_device) return kSoundNotInitialized;
    if (!waveData || !sound || bufferCount < 1) return kSoundInvalidArg;
    auto file = std::make_unique<CRiffWaveFile>();
    if (file->OpenMemory(waveData, size, format, CRiffWaveFile::kRead) != kSoundOk) return kSoundFail;
    return CreateFromWaveFile(sound, std::move(file), bufferCount);
}

int32_t CSoundManager::CreateFromWaveFile(std::unique_ptr<CWaveSound>* sound, std::unique_ptr<CRiffWaveFile> file,
                                          int bufferCount) {
    if (file->GetSize() == 0 || file->GetSize() > kLargestWaveBytes || !file->GetFormat().IsPlayablePcm()) {
        return kSoundFail;
    }
    const WaveFormat& f = file->GetFormat();
    // The buffer holds the sound in the device's format, whatever the file's PCM shape.
    const uint64_t frames = (file->GetSize() / f.blockAlign) * static_cast<uint64_t>(m_nSampleRate) / f.samplesPerSecond;
    const auto bytes = static_cast<uint32_t>(std::min<uint64_t>(frames * 4, kLargestWaveBytes));
    CWaveSound::BufferList buffers;
    buffers.push_back(m_device->CreateBuffer(bytes));
    if (!buffers[0]) return kSoundFail;
    for (int i = 1; i < bufferCount; ++i) {
        buffers.push_back(buffers[0]->Duplicate());
        if (!buffers.back()) return kSoundFail;
    }
    *sound = std::make_unique<CWaveSound>(std::move(buffers), bytes, std::move(file));
    return kSoundOk;
}

// When this returns false the speech file has not been touched and is still the caller's to close.
bool CSoundManager::CreateSegmentSound(std::unique_ptr<CWaveSound>* sound, uint32_t bufferBytes, FILE* speechFile,
                                       int64_t streamPosition, int64_t startSample, int64_t endSample,
                                       float playFrom, float playTo) {
    if (!m_device || !sound) return false;
    std::unique_ptr<audio::SoundBuffer> buffer = m_device->CreateBuffer(bufferBytes);
    if (!buffer) return false;
    *sound = std::make_unique<COggSegmentSound>(std::move(buffer), bufferBytes, true, speechFile, streamPosition,
                                                startSample, endSample, playFrom, playTo);
    return true;
}

bool CSoundManager::InitDirectSoundCapture(int channels, int sampleRate, int bits) {
    m_nCaptureBufferBytes = 0;
    m_nBlockSize = 0;
    m_pDSNotify = nullptr;
    m_capture.reset();
    // The device mixes and captures one shape only (SDL converts for the hardware).
    if (channels != audio::kDeviceChannels || sampleRate != audio::kDeviceRate || bits != 16) return false;
    // No folder for tmp.wav means nothing to record into.
    if (m_tempWavePath.empty()) return false;
    if (!TestCaptureFormat(channels, sampleRate, bits)) {
        CGlobals::Log("CSoundManager::InitDirectSoundCapture(). Error creating device.\n");
        return false;
    }
    if (!CreateCaptureBuffer() || !InitNotifications()) {
        m_capture.reset();
        m_pDSNotify = nullptr;
        m_nCaptureBufferBytes = m_nBlockSize = 0;
        return false;
    }
    m_captured.assign(m_nCaptureBufferBytes, 0);
    m_pWriter = std::make_unique<CRiffWaveFile>();
    return true;
}

bool CSoundManager::StartRecording(CWaveformData* waveform) {
    m_pWaveform = waveform;
    if (m_pWaveform) m_pWaveform->nCount = 0;
    m_fSecondsRecorded = 0.0f;
    if (!m_capture || !m_pWriter) return false;
    // A start while a take runs completes that take first.
    if (m_bRecording) StopRecording();
    if (!CreateTempWaveFile()) return false;
    m_nLostBytes = 0;
    // The device opens now and its ring starts empty, so a take never begins with the end of the one
    // before. A device gone since start-up records nothing, and says so.
    if (!m_capture->Start()) {
        CGlobals::Log("CSoundManager::StartRecording() - the capture device did not open.\n");
        m_pWriter->Close();
        return false;
    }
    m_bRecording = true;
    return true;
}

bool CSoundManager::CreateTempWaveFile() {
    if (!m_pWriter || m_tempWavePath.empty()) return false;
    if (m_pWriter->Open(m_tempWavePath.c_str(), &m_captureFormat, CRiffWaveFile::kWrite) != kSoundOk) {
        CGlobals::Log("CSoundManager::CreateTempWaveFile() Failed to creat file - %s \n", m_tempWavePath.c_str());
        return false;
    }
    return true;
}

void CSoundManager::PollCapture(float frameDeltaSeconds) {
    if (!m_bRecording) return;
    m_fSecondsRecorded += frameDeltaSeconds;
    // The device raises the notification at every block end it passes.
    if (m_pDSNotify && m_pDSNotify->TakeNotification()) RecordCapturedData();
}

void CSoundManager::RecordCapturedData() {
    if (!m_capture || !m_pWriter) return;
    // Whole blocks only, in the order captured (the end of the ring before its start when they wrap).
    const uint32_t bytes = m_capture->ReadBlocks(m_captured.data(), kCaptureBlocks);
    if (bytes == 0) return;
    uint32_t written = 0;
    if (m_pWriter->Write(bytes, m_captured.data(), &written) != kSoundOk) {
        CGlobals::Log("CSoundManager::RecordCapturedData() - Write failed.\n");
        // A failed write does not end the take: the bytes are counted as lost, left out of the
        // waveform, and the next poll tries again with new data.
        m_nLostBytes += bytes;
        return;
    }
    // Sampled only once written, so the waveform shows what tmp.wav holds.
    AddToWaveform(bytes, m_captured.data());
}

bool CSoundManager::AddToWaveform(uint32_t bytes, const uint8_t* data) {
    if (!m_pWaveform || !data) return false;
    // Steps count single 16-bit values, so 36 is 18 stereo frames, or about 1225 points a second.
    // An even step stays on the first channel.
    const uint32_t step = m_nSampleRate == 22050 ? 36 : 72;
    const uint32_t values = bytes / 2;
    for (uint32_t i = 0; i < values; i += step) {
        // A full waveform only stops the drawing data; the caller ignores this result and the file
        // keeps growing.
        if (m_pWaveform->nCount >= kWaveformCapacity) return false;
        int16_t sample = 0;
        std::memcpy(&sample, data + 2 * static_cast<size_t>(i), sizeof sample);
        // The lowest sample, -32768, has a magnitude of 32768 and is cut to 32767 so that no point
        // exceeds 1.0.
        const int magnitude = std::min(std::abs(static_cast<int>(sample)), 32767);
        m_pWaveform->fMagnitudes[m_pWaveform->nCount++] = static_cast<float>(magnitude) / 32767.0f;
    }
    return true;
}

bool CSoundManager::StopRecording() {
    if (!m_capture || !m_bRecording) return false;
    // The device stops first so that no new blocks arrive, then the finished ones are written
    // while the file is still open. Closing comes last because it fixes the chunk sizes.
    m_capture->Stop();
    m_bRecording = false;
    RecordCapturedData();  // a last partial block is not written
    return m_pWriter->Close() == kSoundOk;
}
