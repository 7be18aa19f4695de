/*
 * Plays recordings one at a time in the audio manager's speech slot, either a single word or a
 * queue of sound rows. Play opens the file, hands it to the slot and starts a clock; the end of a
 * recording is judged by that clock against the computed duration, not by asking the slot. Update
 * therefore has to be called regularly: it adds up the time, stops the slot, runs the end callback
 * and starts the next queue entry. m_nIdleState is 0 while speech is under way and 1 when idle,
 * and m_nQueueCursor points one past the entry playing.
 */
#include "sound/speech_manager.h"

#include <algorithm>

#include "data/globals.h"
#include "data/options_data.h"
#include "platform/sys/ms_clock.h"
#include "sound/audio_manager.h"
#include "sound/sound_table.h"

CSpeechManager* g_pSpeechManager = nullptr;

CSpeechManager::CSpeechManager(ClockFunction clock) : m_clock(clock ? clock : &sys::MsClock) { SetPause(0.5f); }

CSpeechManager::~CSpeechManager() {
    StopAll();
    CloseSoundFile();
}

void CSpeechManager::SetPause(float testSpeed) { m_fPause = 2.0f * std::min(1.0f, 1.0f - testSpeed); }

void CSpeechManager::ClearQueue() {
    m_nQueueCount = 0;
    m_nQueueCursor = 0;
}

bool CSpeechManager::Enqueue(int soundIndex) {
    // Every row of the sound table may be queued, so a caller's play order stays in step with the queue.
    if (m_nQueueCount >= kQueueCapacity || !FindSoundRow(soundIndex)) return false;
    m_nQueue[m_nQueueCount++] = soundIndex;
    return true;
}

bool CSpeechManager::PlayWord(int soundIndex, SpeechEndCallback callback, int volumeChoice) {
    m_pEndCallback = callback;
    m_bPauseAfterEach = false;
    // The mode is set before Play, which reads it to decide whether a queue position is recorded.
    m_nMode = kSingleMode;
    return Play(soundIndex, volumeChoice, 0.0f, 1.0f);
}

bool CSpeechManager::PlayWordPart(int soundIndex, SpeechEndCallback callback, float from, float to) {
    m_pEndCallback = callback;
    m_bPauseAfterEach = false;
    m_nMode = kSingleMode;
    return Play(soundIndex, 1, from, to);
}

bool CSpeechManager::PlayQueue(int position, SpeechEndCallback callback, int volumeChoice) {
    // A position outside the queue leaves the current playback, callback and mode as they were.
    if (position < 0 || position >= m_nQueueCount) return false;
    m_pEndCallback = callback;
    m_nMode = kQueueMode;
    m_nQueueCursor = position;
    // An entry that cannot be played is skipped; the queue goes on with the next.
    while (m_nQueueCursor < m_nQueueCount) {
        const int index = m_nQueue[m_nQueueCursor++];
        if (Play(index, volumeChoice, 0.0f, 1.0f)) return true;
    }
    m_nIdleState = 1;
    return false;
}

bool CSpeechManager::PlayNext() {
    while (m_nQueueCursor < m_nQueueCount) {
        const int index = m_nQueue[m_nQueueCursor++];
        if (Play(index, 1, 0.0f, 1.0f)) return true;
    }
    // Nothing left that plays: idle, as after the last recording.
    m_nIdleState = 1;
    return false;
}

bool CSpeechManager::Play(int soundIndex, int volumeChoice, float from, float to) {
    const SoundEntry* row = FindSoundRow(soundIndex);
    if (!row) return false;
    // A recording that cannot be opened changes nothing: one still speaking keeps its length, and is not
    // taken for the one that failed.
    if (!OpenSoundFile(soundIndex)) return false;
    // Length in seconds of the part played: 44100 frames at 22050 Hz, from 0.25 to 0.75, last 1
    // second.
    m_fDuration = static_cast<float>(static_cast<double>(SoundRowFrames(*row)) / g_Globals.GetSampleRate() * (to - from));
    if (!(m_fDuration >= 0.0f)) m_fDuration = 0.0f;  // fractions out of order or not numbers: nothing to wait for
    m_nPlayingSound = soundIndex;
    // StartSound reads the volume choice, so it has to be stored before that call.
    m_nVolumeChoice = volumeChoice;
    m_nCurrentSound = soundIndex;
    m_nIdleState = 0;
    StartSound(soundIndex, from, to);
    // The clock starts after the slot has been loaded, so the time spent loading does not count as
    // time heard.
    ResetClock();
    m_fElapsed = 0.0f;
    m_bClockOn = true;
    m_bSlotStopDue = true;
    // The cursor has already moved past this entry, hence the 1 taken off.
    m_nPlayingQueuePosition = m_nMode == kQueueMode ? m_nQueueCursor - 1 : -1;
    return true;
}

// The file is held only between here and StartSound, which gives it away; one left from an earlier
// call is closed first.
bool CSpeechManager::OpenSoundFile(int soundIndex) {
    CloseSoundFile();
    const SoundEntry* row = FindSoundRow(soundIndex);
    if (!row) return false;
    m_pSpeechFile = OpenSpeechFile(*row);
    return m_pSpeechFile != nullptr;
}

void CSpeechManager::CloseSoundFile() {
    if (m_pSpeechFile) std::fclose(m_pSpeechFile);
    m_pSpeechFile = nullptr;
}

void CSpeechManager::StartSound(int soundIndex, float from, float to) {
    const SoundEntry* row = FindSoundRow(soundIndex);
    if (!m_pSpeechFile || !row) return;
    FILE* file = m_pSpeechFile;
    m_pSpeechFile = nullptr;  // the speech slot takes it over
    if (!g_pAudioManager) {
        std::fclose(file);
        return;
    }
    g_pAudioManager->LoadSegment(CAudioManager::kSpeechSlot, file, row->nStreamPosition, row->nStartSample,
                                 row->nEndSample, from, to);
    // The level is set between loading and playing, so it is in place before the first sound. Any
    // other choice leaves the slot's volume as it is.
    switch (m_nVolumeChoice) {
        case 1: g_pAudioManager->SetVolume(CAudioManager::kSpeechSlot, g_OptionsData.fSpeechVolume); break;
        case 2: g_pAudioManager->SetVolume(CAudioManager::kSpeechSlot, g_OptionsData.fInterfaceVolume); break;
        case 0: g_pAudioManager->SetVolume(CAudioManager::kSpeechSlot, g_OptionsData.fSpeechVolume0); break;
        default: break;
    }
    g_pAudioManager->PlaySound(CAudioManager::kSpeechSlot);
}

void CSpeechManager::ResetClock() {
    m_fFrameTime = 0.0f;
    m_nClockBase = m_clock();
}

// Each call returns the time since the one before and moves the base forward. A call from
// elsewhere would take that time away from the sum Update keeps.
float CSpeechManager::GetFrameTime() {
    const uint32_t now = m_clock();
    m_fFrameTime = static_cast<float>(sys::ElapsedMs(m_nClockBase, now)) * 0.001f;
    m_nClockBase = now;
    return m_fFrameTime;
}

// The clock runs on, so the end callback still comes once the recording's time is up, but the idle
// state keeps the queue from continuing. StopAll ends the clock too, and then no callback comes.
void CSpeechManager::Stop() {
    if (g_pAudioManager) g_pAudioManager->StopSound(CAudioManager::kSpeechSlot);
    m_nIdleState = 1;
}

void CSpeechManager::StopAll() {
    m_nIdleState = 1;
    m_bClockOn = false;
    m_bSlotStopDue = false;
    if (g_pAudioManager) g_pAudioManager->StopSound(CAudioManager::kSpeechSlot);
}

void CSpeechManager::Pause() {
    if (g_pAudioManager) g_pAudioManager->PauseSound(CAudioManager::kSpeechSlot);
}

void CSpeechManager::Resume() {
    // After Stop or StopAll the idle state is 1, and a stopped recording is not brought back.
    if (m_nIdleState != 1 && g_pAudioManager) g_pAudioManager->ResumeSound(CAudioManager::kSpeechSlot);
}

bool CSpeechManager::IsPlaying(int soundIndex) const { return soundIndex == m_nPlayingSound && m_nIdleState == 0; }

float CSpeechManager::GetProgress(int soundIndex) const {
    // A sound that is not playing, or has no length, counts as complete.
    if (!IsPlaying(soundIndex) || !(m_fDuration > 0.0f)) return 1.0f;
    // Elapsed time goes on through the pause after a recording, so the fraction is held at 1.
    return std::min(1.0f, m_fElapsed / m_fDuration);
}

int64_t CSpeechManager::GetDurationMs(int soundIndex) const {
    const SoundEntry* row = FindSoundRow(soundIndex);
    // Multiplying first keeps the milliseconds: 33075 frames at 22050 Hz give 1500. The frame
    // limit keeps the product well within 64 bits.
    return row ? SoundRowFrames(*row) * 1000 / g_Globals.GetSampleRate() : 0;
}

int64_t CSpeechManager::GetCurrentDurationMs() const { return GetDurationMs(m_nCurrentSound); }

const char* CSpeechManager::GetSoundName(int soundIndex) const {
    const SoundEntry* row = FindSoundRow(soundIndex);
    // The text outlives the call but is replaced by the next call on the same thread, so callers
    // that need two names must copy the first.
    static thread_local std::string stem;
    stem = row ? SoundRowStem(*row) : std::string();
    return stem.c_str();
}

int64_t CSpeechManager::GetSoundStart(int soundIndex) const {
    const SoundEntry* row = FindSoundRow(soundIndex);
    return row ? row->nStartSample : 0;
}

int64_t CSpeechManager::GetSoundEnd(int soundIndex) const {
    const SoundEntry* row = FindSoundRow(soundIndex);
    return row ? row->nEndSample : 0;
}

int64_t CSpeechManager::GetSoundStreamPos(int soundIndex) const {
    const SoundEntry* row = FindSoundRow(soundIndex);
    return row ? row->nStreamPosition : 0;
}

int CSpeechManager::GetPlayingQueuePosition() const {
    return m_nMode == kQueueMode && m_nIdleState == 0 ? m_nPlayingQueuePosition : -1;
}

int CSpeechManager::GetSoundCount() const { return SoundTableRows(); }

void CSpeechManager::QueueAllSounds() {
    ClearQueue();
    // Each row below the count is accepted, so a queue position equals its sound index here.
    for (int i = 0; i < SoundTableRows() && m_nQueueCount < kQueueCapacity; ++i) Enqueue(i);
}

void CSpeechManager::SetSpeechVolume(float level) {
    if (g_pAudioManager) g_pAudioManager->SetVolume(CAudioManager::kSpeechSlot, level);
}

void CSpeechManager::Update() {
    if (!m_bClockOn && !m_bSlotStopDue) return;
    const bool more = m_nMode == kQueueMode && m_nQueueCursor < m_nQueueCount;
    // The pause applies between queue entries at volume choice 1, or after each recording when
    // m_bPauseAfterEach is set; the last entry otherwise ends without one.
    const float pause = (m_nVolumeChoice == 1 && m_nMode == kQueueMode && more) || m_bPauseAfterEach ? m_fPause : 0.0f;
    m_fElapsed += GetFrameTime();
    // The slot is stopped once the recording has been heard: the device plays it a little later than the
    // mixer takes it, so stopping at the duration itself would cut the word's end. The latency may be
    // longer than the pause, so this runs on after the clock has ended.
    if (m_bSlotStopDue && (!g_pAudioManager || m_fElapsed > m_fDuration + g_pAudioManager->GetOutputLatency())) {
        if (g_pAudioManager) g_pAudioManager->StopSound(CAudioManager::kSpeechSlot);
        m_bSlotStopDue = false;
    }
    if (!m_bClockOn) return;
    // With a duration of 1.2 seconds and a pause of 1.0, the end comes at the first update past
    // 2.2 seconds.
    if (m_fElapsed > m_fDuration + pause) {
        // The clock goes off before the callback, because a callback that starts a recording turns
        // it on again.
        m_bClockOn = false;
        if (!more) m_nIdleState = 1;
        if (m_pEndCallback) m_pEndCallback();
        // The idle state is looked at again because the callback may have stopped playback; the
        // queue then stays where it is.
        if (m_nIdleState != 1 && more) PlayNext();
    }
}
