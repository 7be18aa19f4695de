/*
 * Keeps the program's sounds in numbered slots and passes play, stop and volume calls on to them.
 * InitManager has to succeed first, since the sound manager it makes creates the sounds and does
 * the recording. A slot is filled from a wave file, from a segment of a speech file or from the
 * learner's recorded take, which has a slot of its own. FrameMove must be called regularly: it
 * polls the capture and ends a partly played recording by adding up frame times.
 */
#include "sound/audio_manager.h"

#include <string>

#include "data/globals.h"
#include "data/options_data.h"
#include "data/plain_name.h"
#include "sound/ogg_segment_sound.h"
#include "sound/sound_status.h"

CAudioManager* g_pAudioManager = nullptr;

CAudioManager::CAudioManager() = default;

CAudioManager::~CAudioManager() { ReleaseManager(); }

bool CAudioManager::InitManager() {
    m_pSoundManager = std::make_unique<CSoundManager>();
    m_nChannels = 2;
    m_nSampleRate = g_Globals.GetSampleRate();
    m_nBits = 16;
    // If the device refuses the chosen rate, 22050 is tried once. The member keeps the rate that
    // worked, because the capture and the byte positions in PlayRecordingPart are worked out from
    // it.
    if (m_pSoundManager->Initialize(m_nChannels, m_nSampleRate, m_nBits) != kSoundOk) {
        m_nSampleRate = 22050;
        if (m_pSoundManager->Initialize(m_nChannels, m_nSampleRate, m_nBits) != kSoundOk) {
            CGlobals::Log("CAudioManager::InitManager - Error initializing sound() \n");
            return false;
        }
    }
    // A missing capture device does not fail the start: sounds still play, and only StartRecording
    // and StopRecording refuse.
    m_bCaptureAvailable = m_pSoundManager->InitDirectSoundCapture(m_nChannels, m_nSampleRate, m_nBits);
    for (auto& slot : m_slots) slot.reset();
    return true;
}

void CAudioManager::ReleaseManager() {
    // The sounds go before the manager that created them. A second call finds everything empty and
    // does nothing, so the destructor may follow an explicit release.
    for (auto& slot : m_slots) slot.reset();
    m_pSoundManager.reset();
    m_bCaptureAvailable = false;
}

// True only for a slot in range that holds a sound; the range is tested first so that a bad number
// never indexes the array.
bool CAudioManager::IsValidSlot(int slot) const { return slot >= 0 && slot < kSlotCount && m_slots[slot]; }

float CAudioManager::GetOutputLatency() const {
    audio::AudioDevice* device = m_pSoundManager ? m_pSoundManager->GetDevice() : nullptr;
    return device ? device->LatencySeconds() : 0.0f;
}

CWaveSound* CAudioManager::GetSound(int slot) const { return IsValidSlot(slot) ? m_slots[slot].get() : nullptr; }

// Emptying a slot that is already empty counts as success; only a number out of range fails.
bool CAudioManager::ReleaseSound(int slot) {
    if (slot < 0 || slot >= kSlotCount) return false;
    m_slots[slot].reset();
    return true;
}

bool CAudioManager::LoadWave(int slot, const char* fileName) {
    // The name is checked before it is joined to the sounds folder. A call refused here leaves the
    // slot's old sound in place, while one that fails later has already dropped it.
    if (slot < 0 || slot >= kSlotCount || !m_pSoundManager || !fileName || !IsPlainFileName(fileName, 64)) {
        CGlobals::Log("CAudioManager::LoadWave::Create() - failed");
        return false;
    }
    m_slots[slot].reset();
    const std::string path = std::string(g_Globals.GetSoundsFolder()) + fileName;
    if (m_pSoundManager->Create(&m_slots[slot], path.c_str(), CSoundManager::kCreationFlags, 1) != kSoundOk) {
        m_slots[slot].reset();
        CGlobals::Log("CAudioManager::LoadWave::Create() - failed");
        return false;
    }
    return true;
}

bool CAudioManager::PlaySound(int slot) { return IsValidSlot(slot) && m_slots[slot]->Play(); }
bool CAudioManager::StopSound(int slot) { return IsValidSlot(slot) && m_slots[slot]->Stop(); }
bool CAudioManager::PauseSound(int slot) { return IsValidSlot(slot) && m_slots[slot]->Pause(); }

bool CAudioManager::ResumeSound(int slot) {
    if (IsValidSlot(slot)) m_slots[slot]->Play();
    return false;
}

bool CAudioManager::SetVolume(int slot, float level) {
    if (!IsValidSlot(slot)) return false;
    m_slots[slot]->SetVolume(level);
    return true;
}

bool CAudioManager::IsPlaying(int slot) const { return IsValidSlot(slot) && m_slots[slot]->IsPlaying(); }

// A slot's sound is created once, with no segment, and then reused: later calls only hand it a new
// one. On false the file is still the caller's to close.
bool CAudioManager::PrepareSegment(int slot, FILE* speechFile, int64_t streamPosition, int64_t startSample,
                                   int64_t endSample, float playFrom, float playTo) {
    if (slot < 0 || slot >= kSlotCount || !m_pSoundManager) return false;
    if (!m_slots[slot]) {
        if (!m_pSoundManager->CreateSegmentSound(&m_slots[slot], COggSegmentSound::kSegmentBufferBytes, nullptr, 0,
                                                 0, 0, 0.0f, 1.0f)) {
            return false;
        }
    }
    m_slots[slot]->SetSegment(speechFile, streamPosition, startSample, endSample, playFrom, playTo);
    return true;
}

// Unlike PrepareSegment, this closes the file itself on failure, so the caller must not touch it
// after either result. The old sound is stopped before its segment is replaced under it.
bool CAudioManager::LoadSegment(int slot, FILE* speechFile, int64_t streamPosition, int64_t startSample,
                                int64_t endSample, float playFrom, float playTo) {
    if (IsValidSlot(slot)) m_slots[slot]->Stop();
    if (!PrepareSegment(slot, speechFile, streamPosition, startSample, endSample, playFrom, playTo)) {
        if (speechFile) std::fclose(speechFile);
        return false;
    }
    m_slots[slot]->DecodeSegment();
    return true;
}

bool CAudioManager::StartRecording(CWaveformData* waveform) {
    if (!m_bCaptureAvailable || !m_pSoundManager) return false;
    StopRecordingPlayback();
    // What the sound manager answers: a take that could not start is never reported as started.
    return m_pSoundManager->StartRecording(waveform);
}

bool CAudioManager::StopRecording() {
    if (!m_bCaptureAvailable || !m_pSoundManager) return false;
    return m_pSoundManager->StopRecording();
}

// The take is ended and the slot emptied before the temporary wave is loaded. StopRecording's
// answer is ignored, as having nothing to stop is no reason to fail. The new sound knows nothing
// of the speech volume, so it is set each time.
bool CAudioManager::LoadRecording() {
    StopRecording();
    StopRecordingPlayback();
    ReleaseSound(kRecordingSlot);
    if (!m_pSoundManager || m_pSoundManager->GetTempWavePath().empty()) return false;
    if (m_pSoundManager->Create(&m_slots[kRecordingSlot], m_pSoundManager->GetTempWavePath().c_str(),
                                CSoundManager::kCreationFlags, 1) != kSoundOk) {
        m_slots[kRecordingSlot].reset();
        return false;
    }
    SetVolume(kRecordingSlot, g_OptionsData.fSpeechVolume);
    return true;
}

bool CAudioManager::PlayRecording() { return LoadRecording() && PlaySound(kRecordingSlot); }

bool CAudioManager::PlayRecordingPart(float startFraction, float lengthFraction) {
    if (!IsValidSlot(kRecordingSlot)) return false;
    m_fPlayedSeconds = 0.0f;
    const float recorded = GetRecordedTime();
    // At 22050 samples, 2 channels and 16 bits this is 88200 bytes. For a 4 second take, a start
    // of 0.25 gives second 1 and byte 88200, and a length of 0.5 gives a stop time of 2 seconds,
    // counted from the start of the part.
    const float bytesPerSecond = static_cast<float>(m_nSampleRate * m_nChannels * m_nBits / 8);
    float startSecond = startFraction * recorded;
    // Written as a negation so that a NaN also falls back to the beginning, like a start beyond
    // the end.
    if (!(startSecond <= recorded)) startSecond = 0.0f;
    m_fStopTime = recorded * lengthFraction;
    const double position = static_cast<double>(bytesPerSecond) * startSecond;
    CWaveSound* sound = m_slots[kRecordingSlot].get();
    // Rounded down to a whole sample frame by the buffer.
    const uint32_t byte = position >= 0.0 && position <= sound->GetBufferBytes() ? static_cast<uint32_t>(position) : 0;
    return sound->PlayFrom(byte);
}

float CAudioManager::GetPlaybackProgress() const {
    // With no stop time there is nothing to divide by, and the part counts as finished.
    if (!(m_fStopTime > 0.0f)) return 1.0f;
    const float progress = m_fPlayedSeconds / m_fStopTime;
    return progress < 1.0f ? progress : 1.0f;
}

void CAudioManager::StopRecordingPlayback() {
    if (IsPlaying(kRecordingSlot)) StopSound(kRecordingSlot);
}

void CAudioManager::FrameMove(float frameDeltaSeconds) {
    if (m_pSoundManager) m_pSoundManager->PollCapture(frameDeltaSeconds);
    if (IsPlaying(kRecordingSlot)) {
        m_fPlayedSeconds += frameDeltaSeconds;
        // The time is checked once a frame, so a part can run over its stop time by up to about
        // one frame.
        if (m_fPlayedSeconds > m_fStopTime) StopSound(kRecordingSlot);
    }
}
