/*
 * Runs the pronunciation exercise: each word of the list's cycle is spoken, and the learner
 * records a take to set against its waveform. Update drives the states from kTakeFirstWord through
 * kLoadWord to kWordShown; NextWord and PreviousWord only pick a word and go back to kLoadWord, so
 * the loading happens in a later update. The running flag gates the stepping, the recording and
 * the drawing of the waveforms. m_Pair handles the native and the recorded waveform, while
 * m_WaveformCache decodes ahead for the shown word and its neighbours.
 */
#include "screens/pronunciation_screen.h"

#include <span>

#include "data/globals.h"
#include "mindmap/mind_map_manager.h"
#include "mindmap/object_manager.h"
#include "mindmap/text3d_manager.h"
#include "rlib/camera_manager.h"
#include "rlib/light_manager.h"
#include "screens/frame_driver.h"
#include "screens/frame_services.h"
#include "screens/scene_scenery.h"
#include "screens/word_game_steps.h"
#include "sound/audio_manager.h"
#include "sound/speech_manager.h"

namespace {

constexpr int kWordShown = kGamePronunciationInput;  // 15: the word is shown and its waveforms take the mouse
constexpr int kStopped = kGameStopped;

void SetButton(ButtonFlag flag, bool on) { MainFrame().SetButtonFlag(flag, on); }

// The camera takes the opposite sense: 0 is passed to turn panning on and 1 to turn it off.
void EdgePanning(bool on) {
    if (g_pCameraManager) g_pCameraManager->SetPanLimits(on ? 0 : 1, 0.0f, 0.0f);
}

float LookAtX() { return g_pCameraManager ? g_pCameraManager->GetLookAt()->x : 0.0f; }

}  // namespace

CPronunciationScreen::CPronunciationScreen() {
    m_nId = kPronunciationScreenId;
    SetDefaultMode();
}

bool CPronunciationScreen::Enter(int) {
    m_nWord = -1;
    PrepareSceneForGame(true, false);
    ResetCamera();
    if (g_pLightManager) g_pLightManager->PlaceAtCamera(kPronunciationScreenId);
    EdgePanning(false);
    m_Pair.Reset(kPronunciationScreenId);
    Reset();
    StopRecording();
    UpdateRecordButton(false);
    EnterSceneScenery(kPronunciationScreenId);
    SetRunning(false);
    // Comes last because StopRecording has just turned the word buttons on, and perhaps the play
    // button: this call sets them again from the list's word count.
    UpdateToolbar();
    return true;
}

// Does more than set buttons: a list with words also starts the run at its first word. An empty
// list leaves the state as it was and the screen not running. With words the record button is left
// alone until PrepareWordDisplay sets it.
void CPronunciationScreen::UpdateToolbar() {
    const bool words = g_pMindMapManager && g_pMindMapManager->GetListWordCount() > 0;
    for (ButtonFlag flag : {kButtonListenWord, kButtonNextWord, kButtonPreviousWord}) SetButton(flag, words);
    for (ButtonFlag flag : {kButtonStopRecording, kButtonPlayRecording, kButtonStartTest, kButtonStopTest}) {
        SetButton(flag, false);
    }
    if (!words) {
        SetButton(kButtonRecord, false);
        SetRunning(false);
        return;
    }
    m_nState = kTakeFirstWord;
    SetRunning(true);
}

void CPronunciationScreen::UpdateRecordButton(bool on) { SetButton(kButtonRecord, on); }

// Silences speech, recording, playback and decoding and parks the state at kStopped, for which
// StepWord does nothing. The running flag and m_nWord are left to the caller.
void CPronunciationScreen::Reset() {
    ResetCamera();
    m_fRecordedRatio = 0.0f;
    EdgePanning(false);
    SetButton(kButtonRecord, false);
    SetButton(kButtonStopRecording, false);
    m_bRecording = false;
    HideTextsAndShapes();
    if (g_pObjectManager) {
        g_pObjectManager->UnhighlightAll();
        g_pObjectManager->ClearAnswerMarks();
    }
    UpdateRecordButton(false);
    if (g_pSpeechManager) g_pSpeechManager->Stop();
    if (g_pAudioManager) {
        g_pAudioManager->StopRecording();
        g_pAudioManager->StopRecordingPlayback();
    }
    m_WaveformCache.StopDecoding();
    m_nState = kStopped;
}

void CPronunciationScreen::SetDefaultMode() {
    m_bSilent = 0;
    m_bHintSide0 = true;
    m_bHintSide1 = false;
    HideTextsAndShapes();
}

void CPronunciationScreen::HideTextsAndShapes() {
    if (!g_pMindMapManager) return;
    g_pMindMapManager->ShowSide0Text(false);
    g_pMindMapManager->ShowSide1Text(false);
    g_pMindMapManager->ShowShapes(false);
}

bool CPronunciationScreen::Update(ScreenId* next) {
    *next = kPronunciationScreenId;
    if (g_pText3DManager) g_pText3DManager->FrameMove();
    if (IsRunning()) {
        StepWord();
        UpdateRecording();
    }
    if (g_pMindMapManager) g_pMindMapManager->Update(kPronunciationScreenId);
    UpdateSceneScenery(kPronunciationScreenId);
    return true;
}

void CPronunciationScreen::StepWord() {
    switch (m_nState) {
        case kTakeFirstWord:
            EdgePanning(true);
            HideTextsAndShapes();
            m_nWord = -1;
            m_nShownSound = -1;
            m_pWordCycle = g_pMindMapManager ? g_pMindMapManager->BuildWordCycle(false) : nullptr;
            // The cycle pointer is kept across updates, so its manager is noted with it;
            // PrefetchNeighbours does not read the cycle once g_pMindMapManager is a different
            // one.
            m_pWordCycleOwner = g_pMindMapManager;
            if (m_pWordCycle) m_nWord = g_pMindMapManager->NextWord();
            m_nState = kLoadWord;
            m_nLoadFrames = 0;
            if (m_nWord != -1) {
                const int first = NextWordSound(m_nWord);
                // Decoding is requested one update before kLoadWord asks for the same sound, which
                // shortens the wait there.
                m_WaveformCache.Prefetch(std::span<const int>(&first, 1), kFirstWordDecodeMicroseconds);
            }
            break;
        case kLoadWord:
            EdgePanning(true);
            m_bNeighboursDecoded = false;
            m_nPrefetchUpdates = 0;
            // Waits for the decoding for at most kLoadWordFrames updates, staying in this state
            // after each failed try, then loads the word regardless, so a sound that never gets
            // ready cannot hold up the exercise. With no word (-1) there is no wait.
            if (m_nWord != -1 && m_nLoadFrames < kLoadWordFrames) {
                const int sound = NextWordSound(m_nWord);
                if (!m_WaveformCache.Prefetch(std::span<const int>(&sound, 1), kFirstWordDecodeMicroseconds)) {
                    ++m_nLoadFrames;
                    break;
                }
            }
            m_nLoadFrames = 0;
            m_nState = kWordShown;
            LoadWord(m_nWord);
            PrepareWordDisplay();
            // Read after PrepareWordDisplay, which moves the camera; the waveforms are drawn from
            // this x until another word is loaded.
            m_fCameraX = LookAtX();
            m_Pair.ResetRecording();
            if (m_nWord != -1) m_Pair.PlayNative();
            break;
        case kWordShown:
            m_Pair.HandleInput(m_fRecordedRatio);
            if (m_Pair.WasNativeClicked()) NoteWaveformClicked();
            if (m_Pair.WasRecordingClicked()) NoteRecordingPlayed();
            if (!m_bRecording) PrefetchNeighbours();  // a take's frames stay light
            break;
        default: break;
    }
}

int CPronunciationScreen::WordSound(int word) const {
    return g_pObjectManager ? g_pObjectManager->GetObjectSound(word, -1) : -1;
}

// Asks for the side that PeekSpeechSide reports, where WordSound passes -1. The prefetching uses
// this one, and only LoadWord makes the -1 request, once for each word it loads.
int CPronunciationScreen::NextWordSound(int word) const {
    return g_pObjectManager ? g_pObjectManager->GetObjectSound(word, g_Globals.PeekSpeechSide()) : -1;
}

void CPronunciationScreen::LoadWord(int word) {
    if (word == -1 || !g_pObjectManager) return;
    const int sound = WordSound(word);
    m_nShownSound = sound;
    m_Pair.LoadWaveform(CWaveformPair::kNative, sound, &m_WaveformCache);
    // Milliseconds to seconds, so 1500 gives 1.5. Zero, also used without a speech manager, makes
    // UpdateRecording fall back to its fixed scale.
    m_fNativeSeconds = g_pSpeechManager ? static_cast<float>(g_pSpeechManager->GetDurationMs(sound)) / 1000.0f : 0.0f;
}

void CPronunciationScreen::PrefetchNeighbours() {
    // Set first so that each early return below counts as finished; otherwise IsStill would stay
    // false with nothing left to decode.
    m_bNeighboursDecoded = true;
    const int count = g_pMindMapManager ? g_pMindMapManager->GetCycleCount() : 0;
    if (!m_pWordCycle || m_pWordCycleOwner != g_pMindMapManager || m_nWord == -1 || count <= 0) return;
    int at = 0;
    while (at < count && m_pWordCycle[at] != m_nWord) ++at;
    if (at == count) return;
    // The neighbours wrap round the cycle: with 5 words and the shown one at 0, the next is at 1
    // and the previous at (0 + 5 - 1) % 5 = 4. Adding count keeps the index from going negative.
    const int sounds[3] = {m_nShownSound, NextWordSound(m_pWordCycle[(at + 1) % count]),
                           NextWordSound(m_pWordCycle[(at + count - 1) % count])};
    // Only updates whose prefetch is unfinished are counted. Past kPrefetchPatienceUpdates the
    // neighbours pass for decoded, so a sound that cannot be decoded does not keep the screen from
    // being still.
    m_bNeighboursDecoded = m_WaveformCache.Prefetch(sounds, kNeighbourDecodeMicroseconds) ||
                           ++m_nPrefetchUpdates > kPrefetchPatienceUpdates;
}

// While running, the screen is still only with a word shown, no take in progress and the
// neighbours dealt with; the states before kWordShown need further updates to move on.
bool CPronunciationScreen::IsStill() const {
    return !IsRunning() || (m_nState == kWordShown && !m_bRecording && m_bNeighboursDecoded);
}

void CPronunciationScreen::PrepareWordDisplay() {
    HideTextsAndShapes();
    if (g_pObjectManager) {
        g_pObjectManager->UnhighlightAll();
        g_pObjectManager->ClearAnswerMarks();
    }
    UpdateRecordButton(g_pAudioManager && g_pAudioManager->IsCaptureAvailable());
    SetButton(kButtonNextWord, true);
    SetButton(kButtonPreviousWord, true);
    m_Pair.Enable();
    if (g_pCameraManager) g_pCameraManager->FrameMove();
}

void CPronunciationScreen::PlayNativeWord() {
    if (m_nWord != -1) m_Pair.PlayNative();
    m_nState = kWordShown;
}

void CPronunciationScreen::NextWord() {
    m_nWord = g_pMindMapManager ? g_pMindMapManager->NextWord() : -1;
    m_nState = kLoadWord;
    // A fresh count gives the new word its full wait in kLoadWord.
    m_nLoadFrames = 0;
    if (g_pAudioManager) {
        g_pAudioManager->StopRecording();
        g_pAudioManager->StopRecordingPlayback();
    }
}

void CPronunciationScreen::PreviousWord() {
    m_nWord = g_pMindMapManager ? g_pMindMapManager->PreviousWord() : -1;
    m_nState = kLoadWord;
    m_nLoadFrames = 0;
    if (g_pAudioManager) {
        g_pAudioManager->StopRecording();
        g_pAudioManager->StopRecordingPlayback();
    }
}

void CPronunciationScreen::StartRecording() {
    // The word must not change or be spoken during a take, so these buttons go off until
    // StopRecording or the failure path below turns them on again.
    for (ButtonFlag flag : {kButtonNextWord, kButtonPreviousWord, kButtonListenWord, kButtonRecord}) {
        SetButton(flag, false);
    }
    SetButton(kButtonStopRecording, true);
    if (g_pSpeechManager) g_pSpeechManager->Pause();
    m_bRecording = true;
    m_Pair.ResetRecording();
    m_Pair.LayoutRecording();
    m_Pair.MatchRecordingScale();
    // A missing audio manager takes the same failure path as a recording that does not start.
    if (g_pAudioManager && g_pAudioManager->StartRecording(m_Pair.GetWaveformData(CWaveformPair::kRecorded))) return;
    // The take could not start (tmp.wav cannot be written): the screen does not pretend to record.
    m_bRecording = false;
    for (ButtonFlag flag : {kButtonNextWord, kButtonPreviousWord, kButtonListenWord}) SetButton(flag, true);
    UpdateRecordButton(g_pAudioManager && g_pAudioManager->IsCaptureAvailable());
    SetButton(kButtonStopRecording, false);
    MainFrame().SetStatusText(u"Your voice cannot be recorded: tmp.wav cannot be written in your documents folder.");
}

// Also serves without a take in progress, as in Enter, and is called by UpdateRecording when a
// take passes the time limit.
void CPronunciationScreen::StopRecording() {
    for (ButtonFlag flag : {kButtonNextWord, kButtonPreviousWord, kButtonListenWord}) SetButton(flag, true);
    UpdateRecordButton(g_pAudioManager && g_pAudioManager->IsCaptureAvailable());
    SetButton(kButtonStopRecording, false);
    m_bRecording = false;
    bool loaded = false;
    if (g_pAudioManager) {
        // The recording is ended before LoadRecording is asked for the take.
        g_pAudioManager->StopRecording();
        loaded = g_pAudioManager->LoadRecording();
    }
    // A take of no sound (a device that delivered nothing) leaves nothing to play back.
    SetButton(kButtonPlayRecording, loaded);
}

void CPronunciationScreen::PlayRecording() { m_Pair.PlayRecording(); }

void CPronunciationScreen::UpdateRecording() {
    if (m_bRecording && g_pAudioManager) {
        // The ratio is the take's length over the native one: 1 s recorded against a 2 s word
        // gives 0.5. It keeps its last value after the take, and HandleInput receives it in the
        // next update's StepWord.
        const float recorded = g_pAudioManager->GetRecordedTime();
        // A native recording of no length gives the take a fixed scale: its full 5 s span 10 units.
        m_fRecordedRatio = m_fNativeSeconds > 0.0f ? recorded / m_fNativeSeconds : recorded / kRecordingLimitSeconds;
        if (recorded > kRecordingLimitSeconds) StopRecording();
    }
    // Set after the limit check, so the flag drops in the same update that ends the take.
    SetRecordingFlag(m_bRecording);
}

bool CPronunciationScreen::Render() {
    if (g_pCameraManager) g_pCameraManager->ApplyTransforms();
    RenderSceneScenery(kPronunciationScreenId);
    if (g_pObjectManager) g_pObjectManager->Render();
    RenderWaveforms();
    ShowWordText();
    PostRender();
    return true;
}

void CPronunciationScreen::RenderWaveforms() {
    if (IsRunning()) m_Pair.Render(m_fCameraX);
}

void CPronunciationScreen::ShowWordText() {
    // The number is checked again at each drawing, and one that is no longer a word leaves the
    // info field untouched.
    if (m_nWord == -1 || !g_pObjectManager || !g_pObjectManager->IsWord(m_nWord)) return;
    const char16_t* text = g_pObjectManager->GetObjectText(m_nWord, m_bHintSide1 ? 1 : 0);
    if (text) MainFrame().SetInfoField(text, kFieldBlack);
}

// Null when the screen does not exist or the pointer holds another type, so callers must check the
// result.
CPronunciationScreen* PronunciationScreen() { return dynamic_cast<CPronunciationScreen*>(g_pPronunciationScreen); }
