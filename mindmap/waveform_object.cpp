/*
 * Builds and draws a bar graph of sound magnitudes with a playback cursor and a selectable range.
 * Update rebuilds the vertex array from the magnitudes, and Render sends it to the draw manager in
 * batches of triangles. Selection, cursor and play length are fractions of the whole sound, so
 * they do not depend on the number of bars. The pick sets the selection, PrepareSelectionPlay
 * derives the play length from it, and UpdateCursor uses that length to follow playback. The
 * recording variant shares all this but plays through the audio manager instead of the speech
 * manager.
 */
#include "mindmap/waveform_object.h"

#include <algorithm>
#include <cmath>

#include "rlib/display_device.h"
#include "sound/audio_manager.h"
#include "sound/speech_manager.h"

CWaveformObject::CWaveformObject()
    : CSceneObject(kSceneObjectWaveform),
      m_pVertices(new GridVertex[kWaveformVertexStore]),
      m_pMagnitudes(std::make_unique<CWaveformData>()) {
    m_pMagnitudes->nCount = 0;
}

bool CWaveformObject::Create(int id, const SceneObjectRow& row, const char16_t*, const char16_t*) {
    StoreRow(row);
    m_nId = id;
    m_bCreated[0] = m_bCreated[1] = 0;
    Reset();
    UpdateCentring(0);
    m_bCreated[0] = 1;
    return true;
}

void CWaveformObject::Reset() {
    CSceneObject::Reset();
    m_fAmplitude = 1.0f;
    m_fSelectionStart = m_fSelectionEnd = m_fCursor = 0.0f;
    m_pMagnitudes->nCount = 0;
    m_bSelecting = false;
}

bool CWaveformObject::Remove() {
    // Only a visible waveform under the mouse is hidden; the magnitudes stay in place.
    if (!IsCreated(0) || !IsTextShown(0) || !IsUnderMouse()) return false;
    ShowText(false, 0);
    ShowText(false, 1);
    return true;
}

void CWaveformObject::Update(float width) {
    RefreshPick();
    UpdateSpin();
    Build(width);
    // Runs after Build, so the cursor position found here is drawn by the next Update.
    UpdateCursor();
}

void CWaveformObject::SetScale(int side, float x, float y, float z, bool) {
    if (m_Row.IsSet()) *m_Row.scale = Float3{x, x, x};
    // The x factor also sets the bar height, while y and z reach only the box, which the next
    // Build with data replaces.
    m_fAmplitude = x;
    ScaleBounds(side, x, y, z);
    UpdateCentring(side);
}

void CWaveformObject::GetBounds(int, gfx::Vec3* min, gfx::Vec3* max) const {
    *min = m_BoxMin;
    *max = m_BoxMax;
}

void CWaveformObject::SetBounds(const gfx::Vec3& min, const gfx::Vec3& max) {
    m_BoxMin = min;
    m_BoxMax = max;
}

void CWaveformObject::ScaleBounds(int, float x, float y, float z) {
    m_BoxMin = {m_BoxMin.x * x, m_BoxMin.y * y, m_BoxMin.z * z};
    m_BoxMax = {m_BoxMax.x * x, m_BoxMax.y * y, m_BoxMax.z * z};
}

void CWaveformObject::UpdateCentring(int side) {
    if (side != 0) return;
    // Shifts left by half the width: a box from 0 to 8 gives -4. This centres the graph because
    // Build starts its box at x 0.
    m_fCentringX = -(m_BoxMax.x - m_BoxMin.x) / 2;
    SetCentring(0, m_fCentringX, 0, 0);
}

void CWaveformObject::SetSource(int side, int source) {
    m_nSide = side;
    m_nSource = source;
}

// Here the number is a slot of the audio manager, not a source of the speech manager.
void CRecordingWaveform::SetSource(int side, int slot) {
    m_nSide = side;
    m_nSource = slot;
}

void CWaveformObject::AddVertex(uint32_t colour, float nx, float ny, float nz, float x, float y, float z) {
    // Vertices past the limit are dropped silently, which protects the fixed array.
    if (m_nVertexCount >= kWaveformVertexLimit) return;
    m_pVertices[m_nVertexCount++] = GridVertex{x, y, z, nx, ny, nz, colour, 0.0f, 0.0f};
}

namespace {

// Two triangles of a rectangle wound to face the camera, which looks along +z.
void AddQuad(CWaveformObject& w, uint32_t colour, float x0, float y0, float z0, float x1, float y1, float z1) {
    w.AddVertex(colour, 0, 0, 1, x0, y0, z0);
    w.AddVertex(colour, 0, 0, 1, x0, y1, z0);
    w.AddVertex(colour, 0, 0, 1, x1, y1, z1);
    w.AddVertex(colour, 0, 0, 1, x0, y0, z0);
    w.AddVertex(colour, 0, 0, 1, x1, y1, z1);
    w.AddVertex(colour, 0, 0, 1, x1, y0, z1);
}

// The cursor's sides reach back in depth: the same rectangle standing in the x plane.
void AddDepthQuad(CWaveformObject& w, uint32_t colour, float x, float z0, float z1) {
    w.AddVertex(colour, 0, 0, 1, x, -1, z0);
    w.AddVertex(colour, 0, 0, 1, x, 1, z0);
    w.AddVertex(colour, 0, 0, 1, x, 1, z1);
    w.AddVertex(colour, 0, 0, 1, x, -1, z0);
    w.AddVertex(colour, 0, 0, 1, x, 1, z1);
    w.AddVertex(colour, 0, 0, 1, x, -1, z1);
}

}  // namespace

void CWaveformObject::Build(float width) {
    CWaveformData& data = *m_pMagnitudes;
    // The count is limited before it is used to index the magnitudes.
    data.nCount = std::clamp(data.nCount, 0, kWaveformCapacity);
    m_nVertexCount = 0;
    const int n = data.nCount;
    // A width of no length (a native recording of no duration gives one that is not a number) would put
    // every vertex and the box at infinity.
    if (n == 0 || !(width > 0.0f) || !std::isfinite(width)) return;

    // The graph is ten times the width long: width 2 with 100 magnitudes gives a step of 0.2.
    const float step = 10.0f * width / static_cast<float>(n);
    const auto first = static_cast<int>(static_cast<float>(n) * m_fSelectionStart);
    // With 100 bars and a selection from 0.25 to 0.5, first is 25 and last is 51, so bars 28 to 51
    // are coloured. An equal start and end colours none.
    const int last = static_cast<int>(static_cast<float>(n) * m_fSelectionEnd) + 1;

    const float x0 = static_cast<float>(n) * m_fCursor * step;
    const float x1 = x0 + 2 * step;
    // The cursor goes in before the bars, so a full vertex array cuts off bars and not the cursor.
    AddQuad(*this, kWaveformCursorColour, x0, -1, 0, x1, 1, 0);
    AddDepthQuad(*this, kWaveformCursorColour, x1, 0, 5);
    AddDepthQuad(*this, kWaveformCursorColour, x0, 0, 5);

    for (int i = 0; i < n && m_nVertexCount < kWaveformVertexLimit; ++i) {
        const float magnitude = data.fMagnitudes[i];
        const float h = magnitude * m_fAmplitude;
        const float bottom = magnitude == 0.0f ? 0.0f : -h;
        // A zero magnitude still gets a sliver 0.01 high, so silence shows as a thin line.
        const float top = magnitude == 0.0f ? 0.01f : h;
        const float left = static_cast<float>(i) * step;
        const uint32_t colour = first + 2 < i && i <= last ? kWaveformSelectedColour : kWaveformBarColour;
        // Each bar is two steps wide and overlaps the next one. The last therefore ends at n + 1
        // steps, which is the right side of the box below.
        AddQuad(*this, colour, left, bottom, 0, left + 2 * step, top, 0);
    }

    m_BoxMin = {0, -1, -0.2f};
    m_BoxMax = {static_cast<float>(n + 1) * step, 1, 0.2f};
    UpdateCentring(0);
}

bool CWaveformObject::Render() {
    if (!IsCreated(0) || !IsTextShown(0) || !UpdateWorldBox(0)) return false;
    if (!g_pDrawManager || !g_pDevice) return true;
    g_pDrawManager->CreateTriangleBuffer();
    g_pDrawManager->BeginTriangles();
    SetDefaultRenderStates();
    g_pDevice->SetRenderState(gfx::RenderState::Lighting, 1u);
    g_pDevice->SetTextureStageState(0, gfx::StageState::ColorOp, gfx::StageOp::SelectArg1);
    g_pDevice->SetTextureStageState(0, gfx::StageState::ColorArg1, gfx::stage_arg::Diffuse);
    g_pDevice->SetTextureStageState(0, gfx::StageState::ColorArg2, gfx::stage_arg::Diffuse);
    const GridVertex* v = m_pVertices.get();
    int inBatch = 0;
    for (int i = 0; i + 3 <= m_nVertexCount; i += 3) {
        g_pDrawManager->AddTriangle(v[i], v[i + 1], v[i + 2]);
        // A full batch is drawn at once and a new one begun; the calls after the loop draw the
        // remainder.
        if (++inBatch == kTriangleBatchCapacity) {
            g_pDrawManager->EndTriangles();
            g_pDrawManager->DrawTriangles();
            g_pDrawManager->BeginTriangles();
            inBatch = 0;
        }
    }
    g_pDrawManager->EndTriangles();
    g_pDrawManager->DrawTriangles();
    g_pDrawManager->ReleaseTriangleBuffer();
    return true;
}

void CWaveformObject::SetSelectionAtPick() { m_fSelectionStart = m_fSelectionEnd = GetPickU(); }

void CWaveformObject::ExtendSelection() {
    // The first call anchors start, end and cursor at the pick, and later calls move only the end.
    if (!m_bSelecting) {
        m_bSelecting = true;
        m_fSelectionStart = m_fSelectionEnd = m_fCursor = GetPickU();
    } else {
        m_fSelectionEnd = GetPickU();
    }
}

void CWaveformObject::ClearSelection() { m_fSelectionStart = m_fSelectionEnd = m_fCursor = 0.0f; }

bool CWaveformObject::IsPickInsideSelection() const {
    const float u = GetPickU();
    // An empty selection contains no point, not even its own position.
    return m_fSelectionStart != m_fSelectionEnd && m_fSelectionStart <= u && u <= m_fSelectionEnd;
}

void CWaveformObject::PrepareSelectionPlay() {
    m_fSelectionEnd = std::min(m_fSelectionEnd, 1.0f);
    m_fSelectionStart = std::min(m_fSelectionStart, 1.0f);
    m_fCursor = m_fSelectionStart;
    // With start and end both 0.25 the sound plays on to its end, a length of 0.75; from 0.25 to
    // 0.5 the length is 0.25.
    m_fPlayLength = m_fSelectionStart == m_fSelectionEnd ? 1.0f - m_fSelectionStart
                                                         : m_fSelectionEnd - m_fSelectionStart;
}

bool CWaveformObject::PlaySelection() {
    PrepareSelectionPlay();
    const float to = std::min(1.0f, m_fSelectionStart + m_fPlayLength);
    // This call takes start and end fractions, whereas the recording variant passes start and
    // length.
    return g_pSpeechManager && g_pSpeechManager->PlayWordPart(m_nSource, nullptr, m_fSelectionStart, to);
}

bool CRecordingWaveform::PlaySelection() {
    PrepareSelectionPlay();
    return g_pAudioManager && g_pAudioManager->PlayRecordingPart(m_fSelectionStart, m_fPlayLength);
}

void CWaveformObject::UpdateCursor() {
    if (g_pSpeechManager && g_pSpeechManager->IsPlaying(m_nSource)) {
        // Progress runs over the played part only: halfway through a part from 0.25 to 0.5 the
        // cursor is at 0.375. When playback stops it returns to the start.
        m_fCursor = m_fSelectionStart + g_pSpeechManager->GetProgress(m_nSource) * m_fPlayLength;
    } else {
        m_fCursor = m_fSelectionStart;
    }
}

void CRecordingWaveform::UpdateCursor() {
    if (g_pAudioManager && g_pAudioManager->IsPlaying(m_nSource)) {
        m_fCursor = m_fSelectionStart + g_pAudioManager->GetPlaybackProgress() * m_fPlayLength;
    } else {
        m_fCursor = m_fSelectionStart;
    }
}
