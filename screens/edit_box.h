/*
 * Declares a keyboard-fed edit box and the record it starts from. The owner calls Init once the
 * canvas is chosen, then Activate, then HandleKeys and Render each frame, and polls TakeResult for
 * the end of the entry. Active and finished are separate flags, which lets the box be closed
 * without a result. The small setters adjust a box between Init and use.
 */
#pragma once
#include <cstdint>

#include "rlib/screen_rect.h"
#include "screens/control_input.h"
#include "screens/screen_types.h"

class ScreenCanvas;

// The last of the 76 places is kept for the terminator, so 75 is both the longest text and the
// highest index written.
constexpr int kEditBoxCapacity = 76;  // characters of the text and the caption, terminator included
constexpr int kEditBoxMaxText = 75;

// What an edit box starts from: its text, caption and limits.
struct EditBoxRecord {
    char16_t szText[kEditBoxCapacity];
    char16_t szCaption[kEditBoxCapacity];
    // Counts characters without the terminator. CopyRecord clamps it and nMaxLength, so neither
    // has to be exact.
    int32_t nLength;
    int32_t nMaxLength;
    uint8_t bEntered;
};

// A framed one-line edit box with a caption, drawn over the scene and fed from the keyboard.
class CEditBox {
public:
    // The character codes of carriage return and escape.
    static constexpr int kEndEnter = 13;
    static constexpr int kEndEscape = 27;

    CEditBox() = default;
    void Init(ScreenId owner, const EditBoxRecord& initial, const ScreenRect& box, bool showCaption);
    void Reset(const EditBoxRecord& initial);
    void Render();
    void HandleKeys() { HandleKeys(ReadControlInput()); }
    void HandleKeys(const ControlInput& in);
    // False while active; otherwise, when finished, the end code into *code and true.
    bool TakeResult(int* code);

    // Drops a finished result that has not been taken yet.
    void Activate() { m_bActive = 1; m_bFinished = 0; }
    // Sets no finished flag, so TakeResult gives no code for a box closed this way.
    void Deactivate() { m_bActive = 0; }
    bool IsActive() const { return m_bActive != 0; }
    bool IsFinished() const { return m_bFinished != 0; }
    void EnableKeys(bool on) { m_bKeysEnabled = on ? 1 : 0; }
    bool AreKeysEnabled() const { return m_bKeysEnabled != 0; }
    void SetInsertMode(bool on) { m_bInsert = on ? 1 : 0; }
    bool IsInsertMode() const { return m_bInsert != 0; }
    void SetBlinkInterval(uint32_t ms) { m_nBlinkMs = ms; }
    uint32_t GetBlinkInterval() const { return m_nBlinkMs; }
    void SetCaptionSpacing(float spacing) { m_fCaptionSpacing = spacing; }
    float GetCaptionSpacing() const { return m_fCaptionSpacing; }
    // Holds until the next Init or Reset, which turn cancelling back on; the same goes for
    // KeepActiveOnEnter.
    void DisableCancel() { m_bCancelAllowed = 0; }
    void KeepActiveOnEnter() { m_bFinishOnEnter = 0; }
    bool WasEntered() const { return m_bEntered != 0; }
    void SetFontScale(float scale);
    void SetFontScale(int slot, float scale);
    // Set it before Init, because Init and Reset already set font scales through the canvas. The
    // box does not delete it.
    void SetCanvas(ScreenCanvas* canvas) { m_pCanvas = canvas; }

    const char16_t* GetText() const { return m_szText; }
    int GetLength() const { return m_nLength; }
    int GetCursor() const { return m_nCursor; }
    int GetEndCode() const { return m_nEndCode; }
    const ScreenRect& GetInnerRect() const { return m_rcInner; }

private:
    void CopyRecord(const EditBoxRecord& initial);
    ScreenCanvas& Canvas() const;

    char16_t m_szText[kEditBoxCapacity] = {};
    char16_t m_szCaption[kEditBoxCapacity] = {};
    int32_t m_nLength = 0;
    int32_t m_nMaxLength = kEditBoxMaxText;
    uint8_t m_bEntered = 0;
    ScreenRect m_rcBox;
    ScreenRect m_rcInner;
    int32_t m_nEndCode = 0;
    uint32_t m_nBlinkMs = 500;
    uint32_t m_nLastBlink = 0;
    uint8_t m_bCursorShown = 1;
    uint8_t m_bInsert = 1;
    uint8_t m_bKeysEnabled = 1;
    float m_fCaptionSpacing = 0.01f;
    uint8_t m_bShowCaption = 0;
    uint8_t m_bCancelAllowed = 1;
    uint8_t m_bFinishOnEnter = 1;
    uint8_t m_bActive = 0;
    uint8_t m_bFinished = 0;
    ScreenId m_nOwner = 0;
    int32_t m_nCursor = 0;
    ScreenCanvas* m_pCanvas = nullptr;
};
