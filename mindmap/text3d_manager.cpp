/*
 * Stores lines of 3D text and turns them into letter meshes, material changes and pick areas.
 * SetText fills a line and measures it, the setters then place and colour it, and DrawLine walks a
 * pen along its characters, adding a mesh for each to the shared batch and recording its corners
 * in world space. HitTestLine compares those corners with the camera's pick ray, so hits reflect
 * the last draw. The pen's final position stays in m_fLineEndX for a continued line, which makes
 * the order of DrawLine calls matter.
 */
#include "mindmap/text3d_manager.h"

#include "rlib/camera_manager.h"
#include "rlib/display_device.h"
#include "rlib/mesh_font_manager.h"

CText3DManager* g_pText3DManager = nullptr;

namespace {

// Ambient repeats diffuse, so a letter keeps its hue where it is lit by ambient light alone.
gfx::Material PlainMaterial(float r, float g, float b) {
    gfx::Material m{};
    m.diffuse = {r, g, b, 1.0f};
    m.ambient = m.diffuse;
    return m;
}

// Colour state -> material; -1 for a state that sets none.
int MaterialOfState(int state) {
    // States are not material indices: state 1 takes material 3, blue, while state 2 takes
    // material 2, red, and state 3 takes material 4, green.
    switch (state) {
        case 0: return 1;
        case 1: return 3;
        case 2: return 2;
        case 3: return 4;
        case 4: return 5;
        case 5: return 8;
        default: return -1;
    }
}

gfx::Matrix Billboard() {
    return g_pCameraManager ? *g_pCameraManager->GetBillboardMatrix() : gfx::Identity();
}

float LookAtX() { return g_pCameraManager ? g_pCameraManager->GetLookAt()->x : 0.0f; }

// Without a font manager the advance is 0, so the pen stands still.
float Advance(char16_t c) {
    return g_pMeshFontManager ? g_pMeshFontManager->GetCharAdvance(c, kText3DSize, kText3DSize, kText3DSize) : 0.0f;
}

}  // namespace

// The empty braces zero the text, lengths and positions, which ClearLine leaves alone; ClearLine
// then supplies the identity matrix that zeroed memory would lack.
CText3DManager::CText3DManager() : m_Lines{}, m_KeyShapeRows{} {
    m_Materials[0] = PlainMaterial(1, 1, 1);
    m_Materials[1] = PlainMaterial(0.8f, 0.8f, 0.8f);
    m_Materials[2] = PlainMaterial(1, 0, 0);
    m_Materials[3] = PlainMaterial(0, 0, 1);
    m_Materials[4] = PlainMaterial(0, 1, 0);
    // Materials 5 and 6 colour the keyboard rows: 5 for ordinary keys, 6 for accented characters
    // and accent keys.
    m_Materials[5] = PlainMaterial(0.8f, 0.8f, 0.8f);
    m_Materials[6] = PlainMaterial(0, 1, 0);
    m_Materials[7] = PlainMaterial(0.2f, 0.2f, 0.2f);
    m_Materials[8] = PlainMaterial(0, 0, 0);
    for (int line = 0; line < kText3DLineCount; ++line) ClearLine(line);
    EnableKeyboard(false);
}

// ReleaseKeyCubes releases the batch as well as the four key shapes.
CText3DManager::~CText3DManager() { ReleaseKeyCubes(); }

// --- lines -----------------------------------------------------------------------------------------

bool CText3DManager::SetText(int line, const char16_t* text) {
    if (!IsLine(line) || !text) return false;
    // This drops centring, cursor, continuation and line matrix, so set those after the text, as
    // LayoutKeyboard does. The position survives.
    ClearLine(line);
    Text3DLine& l = m_Lines[line];
    int length = 0;
    // A text of 45 characters keeps 40, and its zero goes into element 40, the last of the 41.
    while (length < kText3DLineLength && text[length] != 0) {
        l.szText[length] = text[length];
        ++length;
    }
    l.szText[length] = 0;
    l.nLength = length;
    for (int32_t& state : l.nColourState) state = 0;
    MeasureLine(line);
    return true;
}

// Resets how the line is placed and marked; text, length, position and colours stay as they were.
void CText3DManager::ClearLine(int line) {
    if (!IsLine(line)) return;
    Text3DLine& l = m_Lines[line];
    l.bCursorShown = 0;
    l.bCentred = 0;
    l.bHit = 0;
    l.bContinued = 0;
    l.fCentreOffset = 0.0f;
    l.lineMatrix = gfx::Identity();
}

void CText3DManager::SetPosition(int line, float x, float y, float z) {
    if (!IsLine(line)) return;
    m_Lines[line].x = x;
    m_Lines[line].y = y;
    m_Lines[line].z = z;
}

void CText3DManager::GetPosition(int line, float* x, float* y, float* z) const {
    // A refused index leaves the caller's three values untouched.
    if (!IsLine(line)) return;
    *x = m_Lines[line].x;
    *y = m_Lines[line].y;
    *z = m_Lines[line].z;
}

void CText3DManager::SetLineMatrix(int line, const gfx::Matrix& matrix) {
    if (IsLine(line)) m_Lines[line].lineMatrix = matrix;
}

// For a centred line, offset 0 means that drawing works out the middle from the text; any other
// value is taken as the distance from the look-at x back to the line's start.
void CText3DManager::SetCentred(int line, bool centred, float centreOffset) {
    if (!IsLine(line)) return;
    m_Lines[line].bCentred = centred ? 1 : 0;
    m_Lines[line].fCentreOffset = centreOffset;
}

// An index equal to the text's length puts the cursor after the last character; one beyond it
// shows none.
void CText3DManager::SetCursor(int line, bool shown, int index) {
    if (!IsLine(line)) return;
    m_Lines[line].bCursorShown = shown ? 1 : 0;
    m_Lines[line].nCursorIndex = index;
}

void CText3DManager::SetContinuation(int line, bool continued) {
    if (IsLine(line)) m_Lines[line].bContinued = continued ? 1 : 0;
}

void CText3DManager::SetCharColour(int line, int colourState, int index) {
    if (!IsLine(line) || index < 0 || index > kText3DLineLength) return;
    // Colour the whole line first and single characters afterwards, since index 0 overwrites them
    // all.
    if (index == 0) {
        for (int32_t& state : m_Lines[line].nColourState) state = colourState;
    } else {
        m_Lines[line].nColourState[index] = colourState;
    }
}

void CText3DManager::MeasureLine(int line) {
    if (!IsLine(line)) return;
    Text3DLine& l = m_Lines[line];
    float min[3] = {0, 0, 0}, max[3] = {0, 0, 0};
    if (g_pMeshFontManager) g_pMeshFontManager->MeasureText(l.szText, min, max, kText3DSize, kText3DSize, kText3DSize);
    l.boxMin = {min[0], min[1], min[2]};
    l.boxMax = {max[0], max[1], max[2]};
}

Text3DLine* CText3DManager::GetLine(int line) { return IsLine(line) ? &m_Lines[line] : nullptr; }

bool CText3DManager::IsLineHit(int line) const { return IsLine(line) && m_Lines[line].bHit != 0; }

float CText3DManager::GetLineWidth(int line) const {
    if (!IsLine(line) || !g_pMeshFontManager) return 0.0f;
    const Text3DLine& l = m_Lines[line];
    float pen = 0, right = 0;
    for (int j = 0; j < l.nLength && j < kText3DLineLength; ++j) {
        float edge = 0;
        // The edge is measured from the pen, and the furthest one wins. Two letters with advance
        // 0.5 and right edge 0.4 give 0.5 + 0.4 = 0.9, where GetLineAdvance gives 1.0.
        if (g_pMeshFontManager->GetCharRightEdge(l.szText[j], kText3DSize, &edge) && pen + edge > right) right = pen + edge;
        pen += Advance(l.szText[j]);
    }
    return right;
}

float CText3DManager::GetLineAdvance(int line) const {
    if (!IsLine(line)) return 0.0f;
    const Text3DLine& l = m_Lines[line];
    float pen = 0;
    for (int j = 0; j < l.nLength && j < kText3DLineLength; ++j) pen += Advance(l.szText[j]);
    return pen;
}

float CText3DManager::GetLineWidthWithSpace(int line) const { return GetLineWidth(line) + Advance(u' '); }

float CText3DManager::GetDoubleSpaceWidth() const { return 2.0f * Advance(u' '); }

bool CText3DManager::HasGlyph(char16_t character) {
    return g_pMeshFontManager && g_pMeshFontManager->HasGlyph(character);
}

// --- drawing -----------------------------------------------------------------------------------------

void CText3DManager::SetRenderStates() {
    if (!g_pDevice) return;
    g_pDevice->SetRenderState(gfx::RenderState::DiffuseMaterialSource, gfx::MaterialSource::Material);
    g_pDevice->SetRenderState(gfx::RenderState::AmbientMaterialSource, gfx::MaterialSource::Material);
    g_pDevice->SetRenderState(gfx::RenderState::EmissiveMaterialSource, gfx::MaterialSource::Material);
}

void CText3DManager::SetColourMaterial(int colourState) {
    // A state outside 0 to 5 sets nothing, so the letter takes the material the batch already had.
    const int m = MaterialOfState(colourState);
    if (m >= 0) m_Batch.SetMaterial(m_Materials[m]);
}

void CText3DManager::DrawCharAt(char16_t character, const gfx::Matrix& world) {
    m_Batch.AddMesh(g_pMeshFontManager ? g_pMeshFontManager->GetCharMesh(character, kText3DSize) : nullptr, world);
}

// The line matrix first in the character's own frame, then the turn toward the camera, then the move.
gfx::Matrix CText3DManager::CharMatrix(const Text3DLine& l, const gfx::Matrix& billboard, float penX, float y,
                                       float z) const {
    return l.lineMatrix * billboard * gfx::Translation(penX, y, z);
}

// A and B are the left edge, top and bottom, C and D the right edge, `width` further on. They pass
// through the given world matrix, so the area turns with the letter.
void CText3DManager::UpdatePickCorners(Text3DLine& l, int j, const gfx::Matrix& world, float width) {
    const float h = l.boxMax.y - l.boxMin.y;
    l.pickA[j] = gfx::TransformCoord({0, 1.2f * h, 0}, world);
    l.pickB[j] = gfx::TransformCoord({0, 0, 0}, world);
    l.pickC[j] = gfx::TransformCoord({width, 1.2f * l.boxMax.y, 0}, world);
    l.pickD[j] = gfx::TransformCoord({width, 0, 0}, world);
}

void CText3DManager::HitTestLine(Text3DLine& l) {
    l.bHit = 0;
    for (int j = 0; j < l.nLength && j < kText3DLineLength; ++j) {
        l.bCharHit[j] = 0;
        // The flag is cleared before this test, so spaces, and every character when there is no
        // camera, end up not hit.
        if (l.szText[j] == u' ' || !g_pCameraManager) continue;
        float t = 0, u = 0, v = 0;
        // Two triangles sharing the diagonal from C to B cover the four-cornered area; the
        // distance and coordinates returned are not used.
        if (g_pCameraManager->IntersectTriangle(l.pickA[j], l.pickC[j], l.pickB[j], &t, &u, &v) ||
            g_pCameraManager->IntersectTriangle(l.pickC[j], l.pickD[j], l.pickB[j], &t, &u, &v)) {
            l.bCharHit[j] = 1;
            l.bHit = 1;
        }
    }
}

void CText3DManager::DrawCursor(const Text3DLine& l, const gfx::Matrix& billboard, float penX) {
    const float h = l.boxMax.y - l.boxMin.y;
    m_Batch.SetMaterial(m_Materials[1]);
    // With a height of 0.3 and y at 1.0 the underscore is placed at 0.85. The pen does not move
    // for it.
    DrawCharAt(u'_', CharMatrix(l, billboard, penX, l.y - h / 2, l.z));
}

bool CText3DManager::DrawLine(int line) {
    if (!IsLine(line)) return false;
    Text3DLine& l = m_Lines[line];
    const gfx::Matrix billboard = Billboard();
    if (l.nLength > 0) {
        // GetLine hands out a writable line, so the text may have changed since SetText measured
        // it.
        MeasureLine(line);
    } else {
        // An empty line still has a height for its cursor.
        float min[3] = {0, 0, 0}, max[3] = {0, 0, 0};
        if (g_pMeshFontManager) g_pMeshFontManager->MeasureText(u"A", min, max, kText3DSize, kText3DSize, kText3DSize);
        l.boxMin = {min[0], min[1], min[2]};
        l.boxMax = {max[0], max[1], max[2]};
    }
    // With the look-at x at 2 and a width of 3, a centred line starts at 2 - 1.5 = 0.5.
    float penX;
    if (l.bCentred) {
        // Centred on the letters as drawn, which the measured box makes narrower than they are.
        penX = LookAtX() - (l.fCentreOffset != 0 ? l.fCentreOffset : GetLineWidth(line) / 2);
    } else {
        penX = l.x - l.fCentreOffset;
    }
    // Continuation overrides centring, offset and x, but the line keeps its own y and z. The value
    // comes from whichever DrawLine call ran last.
    if (l.bContinued) penX = m_fLineEndX;

    const int length = l.nLength < kText3DLineLength ? l.nLength : kText3DLineLength;
    BeginBatch();
    for (int j = 0; j < length; ++j) {
        const gfx::Matrix world = CharMatrix(l, billboard, penX, l.y, l.z);
        SetColourMaterial(l.nColourState[j]);
        DrawCharAt(l.szText[j], world);
        if (l.bCursorShown && l.nCursorIndex == j) {
            m_Batch.SetMaterial(m_Materials[0]);
            DrawCursor(l, billboard, penX);
        }
        const float advance = Advance(l.szText[j]);
        // Using the advance as width makes neighbouring pick areas meet without gaps; the keyboard
        // rows pass their fixed pitch instead.
        UpdatePickCorners(l, j, world, advance);
        penX += advance;
    }
    // An empty line stores its starting pen, so a line continued after it begins at that same
    // place.
    m_fLineEndX = penX;
    // The loop never reaches this index, so the cursor after the last letter, or on an empty line,
    // is drawn here.
    if (l.bCursorShown && l.nCursorIndex == length) {
        m_Batch.SetMaterial(m_Materials[0]);
        DrawCursor(l, billboard, penX);
    }
    EndBatch();
    // Must follow the loop, which has just refreshed the corners; earlier, the test would use the
    // previous draw's positions.
    HitTestLine(l);
    return true;
}

bool CText3DManager::RenderLine(int line) {
    // Defaults go first so that they cannot override the material sources set next.
    SetDefaultRenderStates();
    SetRenderStates();
    return DrawLine(line);
}
