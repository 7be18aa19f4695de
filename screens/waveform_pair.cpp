/*
 * Owns two waveform objects, one for a loaded sound and one for the recording slot, and turns each
 * frame's mouse state into selections and playback. Create builds them over the places kept in
 * m_Rows, and Reset builds them anew. HandleInput updates both before reading the mouse and leaves
 * clicked flags that last until its next call. Render lays out the native waveform itself; the
 * recorded one relies on LayoutRecording for its place and on MatchRecordingScale, after the
 * native sound is loaded, for its scale.
 */
#include "screens/waveform_pair.h"

#include "rlib/camera_manager.h"
#include "rlib/input_manager.h"
#include "sound/audio_manager.h"
#include "sound/speech_decoder.h"
#include "sound/speech_manager.h"
#include "sound/waveform_cache.h"

namespace {

// Passes the addresses of the PairRow fields, so the rows must stay in place as long as the
// waveforms use them.
SceneObjectRow RowOf(Float3& position, Float3& alternate, Float3& scale, uint8_t& used, ArgbColour* colour) {
    return SceneObjectRow{&position, &alternate, &scale, &used, colour};
}

float LookAtX() { return g_pCameraManager ? g_pCameraManager->GetLookAt()->x : 0.0f; }

}  // namespace

// Deleting first lets Create be called again without leaking the earlier pair. The new recording
// object then needs its source set afresh.
void CWaveformPair::Create() {
    DeleteWaveforms();
    for (int i = 0; i < 2; ++i) {
        PairRow& r = m_Rows[i];
        m_pWaveform[i] = i == kNative ? new CWaveformObject() : new CRecordingWaveform();
        m_pWaveform[i]->Create(i, RowOf(r.position, r.alternatePosition, r.scale, r.bUsed, r.colour), nullptr,
                               nullptr);
    }
    SetRecordingSource();
}

// m_bEnabled and the rows in m_Rows are kept, so an enabled pair stays enabled.
void CWaveformPair::Reset(ScreenId screen) {
    m_nScreenId = screen;
    m_bNativeClicked = m_bRecordingClicked = false;
    DeleteWaveforms();
    Create();
}

void CWaveformPair::DeleteWaveforms() {
    // The loop variable is a reference so that the null reaches the array; that makes repeated
    // calls harmless, as when Reset and then Create both delete.
    for (CWaveformObject*& w : m_pWaveform) {
        if (w) w->Release();
        delete w;
        w = nullptr;
    }
}

void CWaveformPair::SetRecordingSource() {
    if (m_pWaveform[kRecorded]) m_pWaveform[kRecorded]->SetSource(0, CAudioManager::kRecordingSlot);
}

// The source is set and the waveform reset before decoding, so a failed decode returns with both
// done and Build skipped.
bool CWaveformPair::LoadWaveform(int i, int sound, CWaveformCache* cache) {
    CWaveformObject* w = GetWaveform(i);
    if (!w) return false;
    w->SetSource(-1, sound);
    w->Reset();
    const bool decoded = cache ? cache->MakeWaveform(w->GetWaveformData(), sound)
                               : g_SpeechDecoder.MakeWaveform(w->GetWaveformData(), sound);
    if (!decoded) return false;
    w->Build(1.0f);
    return true;
}

void CWaveformPair::PlayNative() {
    CWaveformObject* w = m_pWaveform[kNative];
    if (!w) return;
    // Dropped first so that a part selected earlier doesn't limit what is played.
    w->ClearSelection();
    if (g_pSpeechManager) g_pSpeechManager->Pause();
    w->PlaySelection();
}

void CWaveformPair::PlayRecording() {
    CWaveformObject* w = m_pWaveform[kRecorded];
    if (!w) return;
    w->ClearSelection();
    if (g_pSpeechManager) g_pSpeechManager->Pause();
    if (g_pAudioManager) g_pAudioManager->StopRecordingPlayback();
    w->PlaySelection();
}

// The flags are cleared before the early returns, so a disabled pair never reports an old click.
void CWaveformPair::HandleInput(float recordedWidth) {
    m_bNativeClicked = m_bRecordingClicked = false;
    if (!m_bEnabled || !m_pWaveform[kNative] || !m_pWaveform[kRecorded]) return;
    m_pWaveform[kNative]->Update(1.0f);
    m_pWaveform[kRecorded]->Update(recordedWidth);
    if (!g_pInputManager) return;

    if (g_pInputManager->IsLeftButtonHeld()) {
        for (CWaveformObject* w : m_pWaveform) {
            if (!w->IsUnderMouse()) {
                w->SetSelecting(false);
            } else if (!w->IsPickInsideSelection() || g_pInputManager->IsDragging()) {
                w->ExtendSelection();
            }
        }
        return;
    }
    if (g_pInputManager->TakeLeftButtonUp()) {
        for (int i = 0; i < 2; ++i) {
            CWaveformObject* w = m_pWaveform[i];
            if (!w->IsUnderMouse()) continue;
            if (!w->IsPickInsideSelection()) {
                // A click, or a drag to the left: a point where the button came up.
                w->ClearSelection();
                w->SetSelectionAtPick();
                // With selecting switched off, the test below lets a plain click go on to playing.
                w->SetSelecting(false);
            }
            if (w->IsSelecting()) {
                // The release ends a drag to the right: the part stays selected, nothing plays.
                w->SetSelecting(false);
                continue;
            }
            if (g_pSpeechManager) g_pSpeechManager->Stop();
            w->PlaySelection();
            (i == kNative ? m_bNativeClicked : m_bRecordingClicked) = true;
        }
        return;
    }
    // Reached with the button neither held nor just released, so a drag that missed its release
    // doesn't linger.
    for (CWaveformObject* w : m_pWaveform) w->SetSelecting(false);
}

CWaveformData* CWaveformPair::GetWaveformData(int i) {
    CWaveformObject* w = GetWaveform(i);
    return w ? w->GetWaveformData() : nullptr;
}

void CWaveformPair::ResetWaveform(int i) {
    if (CWaveformObject* w = GetWaveform(i)) w->Reset();
}

// The camera's x is read once, so the take stays where it was placed until this is called again,
// three units below the native waveform.
void CWaveformPair::LayoutRecording() {
    SetWaveformFollowCamera(kRecorded, false, 0.0f);
    SetWaveformPosition(kRecorded, LookAtX(), 1.0f, 10.0f);
    SetWaveformAmplitude(kRecorded, 1.0f);
}

// The native bars share 10 units: 200 bars give a step of 0.05. With no bars the step is 0.
float CWaveformPair::GetStep() const {
    const CWaveformObject* w = m_pWaveform[kNative];
    const int n = w ? w->GetWaveformData()->nCount : 0;
    return n > 0 ? 10.0f / static_cast<float>(n) : 0.0f;
}

void CWaveformPair::MatchRecordingScale() {
    if (m_pWaveform[kRecorded]) m_pWaveform[kRecorded]->SetFixedStep(GetStep());
}

// Writes the row directly, so the index is checked here and no waveform need exist yet.
void CWaveformPair::SetWaveformPosition(int i, float x, float y, float z) {
    if (i < 0 || i >= 2) return;
    m_Rows[i].position = Float3{x, y, z};
}

void CWaveformPair::SetWaveformFollowCamera(int i, bool on, float offset) {
    if (CWaveformObject* w = GetWaveform(i)) w->SetFollowCamera(on, offset);
}

void CWaveformPair::SetWaveformAmplitude(int i, float amplitude) {
    if (CWaveformObject* w = GetWaveform(i)) w->SetAmplitude(amplitude);
}

// The native layout is refreshed even while the pair is disabled; only the drawing depends on
// m_bEnabled.
void CWaveformPair::Render(float cameraX) {
    SetWaveformFollowCamera(kNative, true, 0.0f);
    SetWaveformPosition(kNative, cameraX, 4.0f, 10.0f);
    SetWaveformAmplitude(kNative, 1.0f);
    if (m_bEnabled) RenderWaveforms();
}

void CWaveformPair::RenderWaveforms() {
    for (CWaveformObject* w : m_pWaveform) {
        if (w) w->Render();
    }
}
