#pragma once
// The lines of 3D text: 28 short lines drawn from the letter meshes, each character turned to face the
// camera in its own colour, with an underscore cursor and a pick test of every character against the
// mouse ray. Lines 0 to 19 serve the title, the interface texts, the text entry box and the sentence
// board; 20 to 27, with four key shapes, are the on-screen keyboard of the spelling game.
//
// It lives beside the scene objects because it owns four of them (the space bar, the shift keys and
// Enter); the input manager reaches it through its text hooks.
#include <cstdint>

#include "data/record_types.h"
#include "mindmap/shape_object.h"
#include "mindmap/mesh_batch.h"
#include "platform/gfx/gfx_types.h"
#include "platform/gfx/math/gfx_math.h"
#include "rlib/input_manager.h"

constexpr int kText3DLineCount = 28;
constexpr int kText3DLineLength = 40;  // characters; the records hold one more for the terminating zero
constexpr int kText3DMaterialCount = 9;
constexpr int kKeyShapeCount = 4;
constexpr float kText3DSize = 0.4f;  // every 3D text character is drawn at this size
constexpr float kKeyPitch = 0.88f;   // keys stand at a fixed pitch whatever their glyphs' widths

// The line numbers of the keyboard rows.
constexpr int kFirstPlainKeyLine = 20;
constexpr int kFirstShiftedKeyLine = 24;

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
    // Per character, the corners of its pick area in world space from the last draw.
    gfx::Vec3 pickA[kText3DLineLength + 1];
    gfx::Vec3 pickB[kText3DLineLength + 1];
    gfx::Vec3 pickC[kText3DLineLength + 1];
    gfx::Vec3 pickD[kText3DLineLength + 1];
    int32_t nLength;
    gfx::Matrix lineMatrix;  // applied to every character first
};

// Where a key shape keeps its placement, laid out as the head of a list row.
struct KeyShapeRow {
    Float3 position;
    Float3 alternatePosition;
    Float3 scale;
    uint8_t bUsed;
    ArgbColour colour[2];
};

enum KeyShape : int { kSpaceBarKey = 0, kLeftShiftKey, kRightShiftKey, kEnterKey };

class CText3DManager {
public:
    CText3DManager();
    ~CText3DManager();
    CText3DManager(const CText3DManager&) = delete;
    CText3DManager& operator=(const CText3DManager&) = delete;

    // --- lines; every operation takes a line index 0 to 27, another index is refused ---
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
    void MeasureLine(int line);
    Text3DLine* GetLine(int line);
    bool IsLineHit(int line) const;
    // The width the line's letters take as DrawLine draws them: from its start to the right edge of its
    // last drawn letter. The measured box leaves out the left bearing of every letter after the first,
    // which DrawLine's advances hold, so words laid out by the box ran into each other.
    float GetLineWidth(int line) const;
    float GetLineWidthWithSpace(int line) const;  // that and the advance of a space
    // How far DrawLine moves the pen over the line: where a line continued after it starts.
    float GetLineAdvance(int line) const;
    float GetDoubleSpaceWidth() const;
    bool HasGlyph(char16_t character);

    // Diffuse, ambient and emissive colours from the material. Callers of DrawLine set the default
    // render states, then these, and the lights.
    void SetRenderStates();
    bool DrawLine(int line);
    bool RenderLine(int line);
    // Lines drawn between these are drawn together, in as few draws as their materials allow; the
    // caller changes no device state in between. DrawLine and DrawKeyboard open their own.
    void BeginBatch() { m_Batch.Begin(); }
    void EndBatch() { m_Batch.End(); }
    uint32_t GetBatchDrawCount() const { return m_Batch.GetDrawCount(); }
    uint32_t GetBatchBuildCount() const { return m_Batch.GetBuildCount(); }
    float GetLineEndX() const { return m_fLineEndX; }

    // --- life cycle ---
    bool InitManager();
    bool InitDeviceObjects() { return true; }
    bool InvalidateDeviceObjects() { return true; }
    bool RestoreDeviceObjects() { return true; }
    bool CreateKeyCubes();
    void ReleaseKeyCubes();

    // --- the on-screen keyboard ---
    void InitKeyboard();  // lays out lines 20 to 27 from the loaded lesson's key rows
    void EnableKeyboard(bool on);
    void DrawKeyboard();
    void FrameMove();
    void OnKeyTyped(char16_t character);
    bool OnKeyboardClick(char16_t* character);
    void ClearKeyHighlight() { SetKeyHighlight(false); }
    void SetKeyHighlight(bool on) { m_bKeyHighlight = on ? 1 : 0; }
    void SetShiftLock(bool on) { m_bShiftLock = on ? 1 : 0; }

    bool IsKeyboardOn() const { return m_bKeyboardOn != 0; }
    bool IsShiftLock() const { return m_bShiftLock != 0; }
    bool IsSpaceKeyDown() const { return m_bSpaceKeyDown != 0; }
    bool IsEnterKeyDown() const { return m_bEnterKeyDown != 0; }
    bool IsKeyHighlight() const { return m_bKeyHighlight != 0; }
    bool IsPressAnimationOn() const { return m_bPressAnimation != 0; }
    int GetAccentState() const { return m_nAccentState; }
    int GetHighlightedLine() const { return m_nHighlightLine; }
    int GetHighlightedChar() const { return m_nHighlightChar; }
    CShapeObject* GetKeyShape(int key) { return key >= 0 && key < kKeyShapeCount ? &m_KeyShapes[key] : nullptr; }
    const gfx::Material& GetMaterial(int index) const { return m_Materials[index]; }

private:
    static bool IsLine(int line) { return line >= 0 && line < kText3DLineCount; }
    void SetColourMaterial(int colourState);
    void DrawCharAt(char16_t character, const gfx::Matrix& world);
    gfx::Matrix CharMatrix(const Text3DLine& l, const gfx::Matrix& billboard, float penX, float y, float z) const;
    void UpdatePickCorners(Text3DLine& l, int j, const gfx::Matrix& world, float width);
    void HitTestLine(Text3DLine& l);
    void DrawCursor(const Text3DLine& l, const gfx::Matrix& billboard, float penX);
    void DrawKeyRow(int line);
    void LayoutKeyboard(const float offsets[4]);
    const char16_t* AccentList(int state) const;
    int AccentListLength(int state) const;
    char16_t AccentedKey(char16_t key, bool* accented) const;
    bool ToggleAccentKey(char16_t character);
    bool IsAccentKey(char16_t character) const;
    void UpdateKeyAnimation();
    void PlaceKeyShape(int key, bool pressed);
    void AimAtPress(int firstLine);
    // True when a key shape took the click; `produced` says whether it gave a character.
    bool ClickKeyShape(char16_t* character, bool* produced);

    gfx::Material m_Materials[kText3DMaterialCount];
    Text3DLine m_Lines[kText3DLineCount];
    uint8_t m_bKeyboardOn = 0;
    uint8_t m_bShiftLock = 0;
    uint8_t m_bSpaceKeyDown = 0;
    uint8_t m_bEnterKeyDown = 0;
    uint8_t m_bKeyHighlight = 0;
    int32_t m_nAccentState = -1;
    int32_t m_nHighlightLine = 0;
    int32_t m_nHighlightChar = 0;
    float m_fPressTimer = 0;
    uint8_t m_bPressAnimation = 0;
    CShapeObject m_KeyShapes[kKeyShapeCount];
    KeyShapeRow m_KeyShapeRows[kKeyShapeCount];
    float m_fLineEndX = 0;
    int m_nDrawnFirstLine = -1;  // the first key row of the last keyboard drawn, -1 none
    CMeshBatch m_Batch;
};

extern CText3DManager* g_pText3DManager;
