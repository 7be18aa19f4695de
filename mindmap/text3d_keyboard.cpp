// The on-screen keyboard of the spelling game: four rows of keys from the lesson's key rows (plain and
// shifted), two shift keys, a space bar and Enter, accent keys that change the next key's character, and
// the short press animation of a key typed on the real keyboard.
#include "data/language_manager.h"
#include "data/lesson_data.h"
#include "mindmap/text3d_manager.h"
#include "rlib/camera_manager.h"
#include "rlib/display_device.h"
#include "rlib/input_manager.h"
#include "rlib/mesh_font_manager.h"
#include "rlib/timer.h"

namespace {

constexpr float kKeyRowTilt = 0.4712389f;  // 0.15 pi about x
constexpr float kKeyRowZ = 14.0f;
constexpr float kKeyPushDepth = 0.5f;
constexpr float kPressAnimationSeconds = 0.3f;
constexpr float kRowY[4] = {2.3f, 1.3f, 0.2f, -0.9f};
// The offset goes to SetCentred for its row, and DrawKeyRow subtracts a nonzero one from the pen's
// start, so a larger value starts the row further left: 5.6 puts its first key 5.6 left of the
// look-at point.
constexpr float kRowOffsets[4] = {5.6f, 5.0f, 4.7f, 4.4f};
constexpr float kRowOffsetsLanguage5[4] = {5.6f, 6.0f, 5.7f, 4.4f};

// z is the depth at rest and pressedZ the depth while pushed, 0.88 further in for every shape,
// such as 14 to 14.88.
struct KeyShapeSpec {
    const char16_t* picture;
    float x, y, z;
    float pressedZ;
    float sx, sy, sz;
    float followOffset;
};

// Indexed by the same key number as m_KeyShapes and m_KeyShapeRows, so the order here must stay in
// step with the key constants.
constexpr KeyShapeSpec kKeyShapeSpecs[kKeyShapeCount] = {
    {u"", 0, -1.7f, 14.0f, 14.88f, 0.75f, 0.075f, 0.025f, 0.0f},
    {u"shift.jpg", 0, -1.8f, 22.0f, 22.88f, 0.225f, 0.1f, 0.025f, 8.6f},
    {u"shift.jpg", 0, -1.95f, 22.0f, 22.88f, 0.3f, 0.1f, 0.025f, -9.9f},
    {u"enter.jpg", 0, 1.5f, 17.0f, 17.88f, 0.09f, 0.15f, 0.025f, -6.7f},
};

// A lesson row of up to 20 characters copied as a terminated text; a row without its zero keeps 20.
void CopyRow(const char16_t (&row)[kKeyRowWidth], char16_t (&out)[kKeyRowWidth + 1]) {
    int n = 0;
    while (n < kKeyRowWidth && row[n] != 0) {
        out[n] = row[n];
        ++n;
    }
    // With all 20 characters copied n is 20, which is why out has one element more than the row.
    out[n] = 0;
}

// Without an input manager shift counts as not held.
bool ShiftHeld() { return g_pInputManager && g_pInputManager->IsShiftHeld(); }

}  // namespace

// --- life cycle --------------------------------------------------------------------------------------

bool CText3DManager::InitManager() {
    InitDeviceObjects();
    return CreateKeyCubes();
}

// A shape that fails to create doesn't stop the loop: the others are still set up, and the result
// is false if one or more failed.
bool CText3DManager::CreateKeyCubes() {
    bool all = true;
    for (int k = 0; k < kKeyShapeCount; ++k) {
        const KeyShapeSpec& spec = kKeyShapeSpecs[k];
        KeyShapeRow& row = m_KeyShapeRows[k];
        row = KeyShapeRow{};
        row.bUsed = 1;
        row.colour[0] = row.colour[1] = MakeArgb(255, 255, 255, 255);
        CShapeObject& shape = m_KeyShapes[k];
        if (!shape.Create(-1, SceneObjectRow::Of(row), u"cube", spec.picture)) all = false;
        shape.Reset();
        // Only a starting place, since DrawKeyboard positions each key shape again before it
        // renders it.
        shape.SetPosition(spec.x, spec.y, spec.z, true);
        shape.SetScaleAlways(0, spec.sx, spec.sy, spec.sz, false);
        shape.SetAngles(0, 0.1f, 0.0f, 0.0f);
        shape.SetFollowCamera(true, spec.followOffset);
        shape.SetHighlight(false);
    }
    return all;
}

// The batch's kept vertex and index buffers belong to the device, so they are let go together with
// the shapes. The next batch drawn finds nothing kept and builds afresh.
void CText3DManager::ReleaseKeyCubes() {
    for (CShapeObject& shape : m_KeyShapes) shape.Release();
    m_Batch.Release();
}

// --- layout --------------------------------------------------------------------------------------------

void CText3DManager::InitKeyboard() {
    // Clears the plain and shifted lines alike, which relies on the key lines being the last ones
    // of the manager.
    for (int line = kFirstPlainKeyLine; line < kText3DLineCount; ++line) ClearLine(line);
    LayoutKeyboard(g_LanguageManager.GetLanguage() == 5 ? kRowOffsetsLanguage5 : kRowOffsets);
}

// Plain and shifted rows get the same places, heights and offsets, so a change of shift only
// changes which four lines are drawn. Row 2, for example, lies at y 0.2 in both sets.
void CText3DManager::LayoutKeyboard(const float offsets[4]) {
    for (int row = 0; row < 4; ++row) {
        for (int shifted = 0; shifted < 2; ++shifted) {
            const int line = (shifted ? kFirstShiftedKeyLine : kFirstPlainKeyLine) + row;
            char16_t text[kKeyRowWidth + 1];
            CopyRow(shifted ? g_LessonData.szShiftKeyRows[row] : g_LessonData.szKeyRows[row], text);
            SetText(line, text);
            SetPosition(line, 0.0f, kRowY[row], kKeyRowZ);
            SetCentred(line, true, offsets[row]);
            SetLineMatrix(line, gfx::RotationX(kKeyRowTilt));
        }
    }
}

void CText3DManager::EnableKeyboard(bool on) {
    m_bKeyboardOn = on ? 1 : 0;
    m_nDrawnFirstLine = -1;
    m_bSpaceKeyDown = m_bShiftLock = m_bEnterKeyDown = m_bKeyHighlight = 0;
    m_nAccentState = -1;
}

// --- accents -------------------------------------------------------------------------------------------

const char16_t* CText3DManager::AccentList(int state) const {
    if (state == 0) return g_LessonData.szAccentList1;
    if (state == 1) return g_LessonData.szAccentList2;
    return nullptr;
}

// A state without a list, such as -1, has length 0; a list without its zero counts as full width,
// so the scan stays inside the array.
int CText3DManager::AccentListLength(int state) const {
    const char16_t* list = AccentList(state);
    if (!list) return 0;
    int n = 0;
    while (n < kKeyRowWidth && list[n] != 0) ++n;
    return n;
}

// The key's character under the active accent list: a letter found at positions 1 onward becomes the
// character after it (the list's end, nothing, after its last position).
char16_t CText3DManager::AccentedKey(char16_t key, bool* accented) const {
    *accented = false;
    // State -1 means no accent is pending, and the key passes through unchanged.
    if (m_nAccentState == -1) return key;
    const char16_t* list = AccentList(m_nAccentState);
    const int n = AccentListLength(m_nAccentState);
    // Position 0 holds the accent key itself, so the search starts after it, and the first match
    // wins. With the list "^aâeê", the key e is found at 3 and gives the ê at 4.
    for (int i = 1; i < n; ++i) {
        if (list[i] == key) {
            *accented = true;
            // In a list that fills the whole array the last position has no element after it, so
            // the bound is checked before reading.
            return i + 1 < kKeyRowWidth ? list[i + 1] : 0;
        }
    }
    return key;
}

// An empty list has zero as its first element, so without the test for zero a missing character
// would pass for an accent key.
bool CText3DManager::IsAccentKey(char16_t character) const {
    return character != 0 && (character == g_LessonData.szAccentList1[0] || character == g_LessonData.szAccentList2[0]);
}

// Pressing the pending accent's key again cancels it, and pressing the other one switches lists:
// from -1 the first list's key gives 0, the second's then gives 1, and the second's again gives
// -1. Returns whether the character was an accent key at all.
bool CText3DManager::ToggleAccentKey(char16_t character) {
    if (character == 0) return false;
    if (character == g_LessonData.szAccentList1[0]) {
        m_nAccentState = m_nAccentState == 0 ? -1 : 0;
        return true;
    }
    if (character == g_LessonData.szAccentList2[0]) {
        m_nAccentState = m_nAccentState == 1 ? -1 : 1;
        return true;
    }
    return false;
}

// --- drawing -------------------------------------------------------------------------------------------

void CText3DManager::DrawKeyRow(int line) {
    Text3DLine& l = m_Lines[line];
    const gfx::Matrix billboard = *g_pCameraManager->GetBillboardMatrix();
    MeasureLine(line);
    const float lookAt = g_pCameraManager->GetLookAt()->x;
    // A centred row starts from the camera's look-at point, so it travels with the camera and
    // ignores its own x.
    float penX = l.bCentred ? lookAt : l.x;
    // A zero offset means centring by the middle of the measured box: with a box from 0 to 8 the
    // pen starts 4 to the left. That is why the line is measured first.
    penX -= l.fCentreOffset != 0 ? l.fCentreOffset : (l.boxMax.x + l.boxMin.x) / 2;
    for (int j = 0; j < l.nLength && j < kText3DLineLength; ++j) {
        bool accented = false;
        const char16_t k = AccentedKey(l.szText[j], &accented);
        float z = l.z;
        if (m_bKeyHighlight && m_nHighlightLine == line && m_nHighlightChar == j) z += kKeyPushDepth;
        // The colour follows the drawn character, so an accent key shows green in any state.
        const bool green = accented || IsAccentKey(k);
        m_Batch.SetMaterial(m_Materials[green ? 6 : 5]);
        DrawCharAt(k, CharMatrix(l, billboard, penX, l.y, z));
        // A pushed key keeps its pick area at rest.
        UpdatePickCorners(l, j, CharMatrix(l, billboard, penX, l.y, l.z), kKeyPitch);
        // The step is the same for every key, whatever is drawn, so an accented or empty character
        // doesn't shift the keys after it.
        penX += kKeyPitch;
    }
    // Done after the loop, when the pick corners of all the row's keys are this frame's.
    HitTestLine(l);
}

void CText3DManager::PlaceKeyShape(int key, bool pressed) {
    const KeyShapeSpec& spec = kKeyShapeSpecs[key];
    // The space bar sits below the floor of the drag bounds at its depth, so it is placed without them.
    m_KeyShapes[key].SetPosition(spec.x, spec.y, pressed ? spec.pressedZ : spec.z, key != kSpaceBarKey);
}

void CText3DManager::DrawKeyboard() {
    if (!m_bKeyboardOn || !g_pDevice || !g_pCameraManager) return;
    const bool shiftHeld = ShiftHeld();
    const int first = (shiftHeld || m_bShiftLock) ? kFirstShiftedKeyLine : kFirstPlainKeyLine;
    BeginBatch();
    for (int line = first; line < first + 4; ++line) DrawKeyRow(line);
    EndBatch();
    m_nDrawnFirstLine = first;
    // The rows not drawn keep no hits from an earlier frame: a click is judged against what is shown.
    const int other = first == kFirstPlainKeyLine ? kFirstShiftedKeyLine : kFirstPlainKeyLine;
    for (int line = other; line < other + 4; ++line) {
        m_Lines[line].bHit = 0;
        for (uint8_t& hit : m_Lines[line].bCharHit) hit = 0;
    }

    const bool leftHeld = g_pInputManager && g_pInputManager->IsLeftButtonHeld();
    const bool spaceHeld = g_pInputManager && g_pInputManager->IsSpaceHeld();
    const bool spacePressed = spaceHeld || m_bSpaceKeyDown;
    PlaceKeyShape(kSpaceBarKey, spacePressed);
    if (spacePressed && !leftHeld) m_bSpaceKeyDown = 0;
    m_KeyShapes[kSpaceBarKey].Render();

    if (shiftHeld) m_bShiftLock = 0;
    for (int key : {kLeftShiftKey, kRightShiftKey}) {
        PlaceKeyShape(key, shiftHeld || m_bShiftLock);
        m_KeyShapes[key].Render();
    }

    const bool returnHeld = g_pInputManager && g_pInputManager->IsReturnHeld();
    const bool enterPressed = returnHeld || m_bEnterKeyDown;
    PlaceKeyShape(kEnterKey, enterPressed);
    if (enterPressed && !leftHeld) m_bEnterKeyDown = 0;
    m_KeyShapes[kEnterKey].Render();
}

// --- input -----------------------------------------------------------------------------------------------

void CText3DManager::OnKeyTyped(char16_t character) {
    if (!m_bKeyboardOn) return;
    m_bKeyHighlight = 0;
    for (int line = kFirstPlainKeyLine; line < kText3DLineCount; ++line) {
        const Text3DLine& l = m_Lines[line];
        for (int j = 0; j < l.nLength && j < kText3DLineLength; ++j) {
            if (l.szText[j] != character) continue;
            m_nHighlightLine = line;
            m_nHighlightChar = j;
            m_bKeyHighlight = 1;
            m_bPressAnimation = 1;
            m_fPressTimer = 0;
            // Returning here keeps the new accent for the next key, past the reset at the end. It
            // also stops the search, as a second match in another row would toggle the accent back
            // off.
            if (ToggleAccentKey(character)) return;
            break;
        }
    }
    // An accent applies to one key only.
    m_nAccentState = -1;
}

// The ray through the pointer where the button went down, against the keys as last drawn: the camera's
// ray still points where the pointer was at the frame before.
void CText3DManager::AimAtPress(int firstLine) {
    if (!g_pCameraManager || !g_pInputManager) return;
    PixelPoint press;
    g_pInputManager->GetLeftPressPoint(&press.x, &press.y);
    g_pCameraManager->AimPickRay(press);
    // Rows not drawn last have no pick area to test: their hits stay cleared.
    if (firstLine != m_nDrawnFirstLine) return;
    for (int line = firstLine; line < firstLine + 4; ++line) HitTestLine(m_Lines[line]);
}

bool CText3DManager::ClickKeyShape(char16_t* character, bool* produced) {
    for (CShapeObject& shape : m_KeyShapes) shape.RefreshPick();
    *produced = false;
    if (m_KeyShapes[kEnterKey].IsUnderMouse()) {
        m_bEnterKeyDown = m_bEnterKeyDown ? 0 : 1;
        m_nAccentState = -1;
        *character = 13;
        *produced = true;
        return true;
    }
    if (m_KeyShapes[kLeftShiftKey].IsUnderMouse() || m_KeyShapes[kRightShiftKey].IsUnderMouse()) {
        m_bShiftLock = m_bShiftLock ? 0 : 1;
        m_nAccentState = -1;
        return true;
    }
    if (m_KeyShapes[kSpaceBarKey].IsUnderMouse()) {
        *character = u' ';
        m_bSpaceKeyDown = 1;
        m_nAccentState = -1;
        *produced = true;
        return true;
    }
    return false;
}

bool CText3DManager::OnKeyboardClick(char16_t* character) {
    if (!m_bKeyboardOn) return false;
    const int first = (m_bShiftLock || ShiftHeld()) ? kFirstShiftedKeyLine : kFirstPlainKeyLine;
    m_bKeyHighlight = 0;
    m_bSpaceKeyDown = 0;
    AimAtPress(first);
    // The key shapes are drawn over the rows: where one covers a row's key, the shape takes the click.
    bool produced = false;
    if (ClickKeyShape(character, &produced)) return produced;
    for (int line = first; line < first + 4; ++line) {
        const Text3DLine& l = m_Lines[line];
        if (!l.bHit) continue;
        for (int j = 0; j < l.nLength && j < kText3DLineLength; ++j) {
            if (!l.bCharHit[j]) continue;
            m_nHighlightLine = line;
            m_nHighlightChar = j;
            m_bKeyHighlight = 1;
            // A clicked key stays pushed while the button is held.
            m_bPressAnimation = 0;
            if (ToggleAccentKey(l.szText[j])) return false;
            break;
        }
    }
    if (!m_bKeyHighlight) return false;
    bool accented = false;
    const char16_t k = AccentedKey(m_Lines[m_nHighlightLine].szText[m_nHighlightChar], &accented);
    m_nAccentState = -1;
    if (k == 0) return false;  // the end of an accent list: nothing to type
    *character = k;
    return true;
}

// --- press animation -----------------------------------------------------------------------------------

void CText3DManager::FrameMove() {
    if (m_bKeyboardOn) UpdateKeyAnimation();
}

void CText3DManager::UpdateKeyAnimation() {
    if (!m_bPressAnimation) return;
    m_fPressTimer += FrameDeltaSeconds();
    if (m_fPressTimer > kPressAnimationSeconds) {
        m_bPressAnimation = 0;
        m_fPressTimer = 0;
        m_bKeyHighlight = m_bSpaceKeyDown = m_bEnterKeyDown = 0;
    }
}
