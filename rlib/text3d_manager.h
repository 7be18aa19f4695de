#pragma once
// The lines of 3D text: what each of the 28 lines shows and how it is placed. Lines 0 to 19 serve the
// title, the interface texts, the text entry box and the sentence board; 20 to 27 the on-screen keyboard.
//
// So far the manager keeps the lines' records and their setters; drawing them from the letter meshes, the
// measured boxes, the pick test and the on-screen keyboard come with the letter meshes.
#include <cstdint>

#include "platform/gfx/math/gfx_math.h"

constexpr int kText3DLineCount = 28;
constexpr int kText3DLineLength = 40;  // characters; the records hold one more for the terminating zero

struct Text3DLine {
    uint8_t bCursorShown;
    uint8_t bCentred;  // placed relative to the camera's look-at x
    uint8_t bHit;
    uint8_t bCharHit[kText3DLineLength + 1];
    uint8_t bContinued;  // starts where the previously drawn line ended
    char16_t szText[kText3DLineLength + 1];
    int32_t nColourState[kText3DLineLength + 1];  // per character, 0 to 5
    float fCentreOffset;
    int32_t nCursorIndex;
    float x, y, z;
    gfx::Vec3 boxMin, boxMax;  // the text's box at size 0.4
    int32_t nLength;
    gfx::Matrix lineMatrix;  // applied to every character first
};

class CText3DManager {
public:
    CText3DManager();

    // Every operation takes a line index 0 to 27; another index is refused and changes nothing.
    bool SetText(int line, const char16_t* text);  // longer texts keep their first 40 characters
    void ClearLine(int line);
    void SetPosition(int line, float x, float y, float z);
    void GetPosition(int line, float* x, float* y, float* z) const;
    void SetLineMatrix(int line, const gfx::Matrix& matrix);
    void SetCentred(int line, bool centred, float centreOffset);
    void SetCursor(int line, bool shown, int index);
    void SetContinuation(int line, bool continued);
    // Index 0 sets every character of the line; any other index that character alone.
    void SetCharColour(int line, int colourState, int index);
    Text3DLine* GetLine(int line);
    bool IsLineHit(int line) const;

private:
    static bool IsLine(int line) { return line >= 0 && line < kText3DLineCount; }

    Text3DLine m_Lines[kText3DLineCount];
};

extern CText3DManager* g_pText3DManager;
