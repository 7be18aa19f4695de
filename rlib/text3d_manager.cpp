/*
 * Keeps the records of the 3D text lines in a fixed array and changes them through setters that
 * first check the line index. SetText goes through ClearLine, so centring, continuation, the
 * cursor's visibility and the line matrix have to be set after the text. The position survives
 * both calls.
 */
#include "rlib/text3d_manager.h"

CText3DManager* g_pText3DManager = nullptr;

CText3DManager::CText3DManager() : m_Lines{} {
    // The initialiser has zeroed the records; this pass is needed for the identity line matrices.
    for (int line = 0; line < kText3DLineCount; ++line) ClearLine(line);
}

bool CText3DManager::SetText(int line, const char16_t* text) {
    if (!IsLine(line) || !text) return false;
    ClearLine(line);
    Text3DLine& l = m_Lines[line];
    int length = 0;
    // Stops at 40 characters, so the terminating zero lands at index 40 at the latest, the last
    // element of szText.
    while (length < kText3DLineLength && text[length] != 0) {
        l.szText[length] = text[length];
        ++length;
    }
    l.szText[length] = 0;
    l.nLength = length;
    for (int32_t& state : l.nColourState) state = 0;
    return true;
}

// Leaves the characters, length, colours, cursor index and position as they are.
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
    // A refused index leaves the caller's three values unwritten.
    if (!IsLine(line)) return;
    *x = m_Lines[line].x;
    *y = m_Lines[line].y;
    *z = m_Lines[line].z;
}

void CText3DManager::SetLineMatrix(int line, const gfx::Matrix& matrix) {
    if (IsLine(line)) m_Lines[line].lineMatrix = matrix;
}

void CText3DManager::SetCentred(int line, bool centred, float centreOffset) {
    if (!IsLine(line)) return;
    m_Lines[line].bCentred = centred ? 1 : 0;
    m_Lines[line].fCentreOffset = centreOffset;
}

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
    // Since 0 stands for the whole line, the first character cannot be coloured alone.
    if (index == 0) {
        for (int32_t& state : m_Lines[line].nColourState) state = colourState;
    } else {
        m_Lines[line].nColourState[index] = colourState;
    }
}

// The pointer leads into m_Lines, so writes through it change the line directly.
Text3DLine* CText3DManager::GetLine(int line) { return IsLine(line) ? &m_Lines[line] : nullptr; }

bool CText3DManager::IsLineHit(int line) const { return IsLine(line) && m_Lines[line].bHit != 0; }
