#pragma once
// A one-line text entry drawn as 3D letters in the scene, fed by the keyboard and the on-screen keyboard:
// insert and overwrite, Backspace, Delete, Home, End, the arrows, Esc and Return, a blinking cursor and
// a click on a letter to move the cursor there. The spelling game judges its text with MatchesAnswer.
#include <cstdint>

#include "screens/screen_types.h"

constexpr int kEntryTextWidth = 88;
constexpr int kEntryMaxLength = 87;

// A piece of the text as the box draws it: where it starts and how long it is, its row and its x from the
// row's start.
struct EntryPiece {
    int start;
    int length;
    int row;
    float x;
};

// What Init copies into the box.
struct TextEntryTemplate {
    char16_t szText[kEntryTextWidth];
    uint8_t bEntered;
    int32_t nLength;
    int32_t nMaxLength;
};

class CTextEntryBox {
public:
    CTextEntryBox();

    void Init(ScreenId owner, const TextEntryTemplate& initial);
    void Reset();
    void Activate();
    void Deactivate() { m_bActive = 0; }
    void SetKeysEnabled(bool on) { m_bKeysEnabled = on ? 1 : 0; }
    void DisableCancel() { m_bCancelAllowed = 0; }
    void SetIndent(bool on) { m_bIndent = on ? 1 : 0; }
    void SetTextColour(int colourState) { m_nTextColour = colourState; }
    void SetBlinkInterval(uint32_t ms) { m_nBlinkInterval = ms; }
    void SetInsertMode(bool on) { m_bInsertMode = on ? 1 : 0; }

    // The keys of this frame; returns whether the box is active.
    bool HandleKeys();
    // When an entry has ended: its end code (13 Enter, 27 Esc), the result taken.
    bool TakeResult(int32_t* endCode);
    void Render();
    // The box's text against an answer, forgiving punctuation, spaces, the case of A to Z and (unless
    // the Check Accents option is on) accents.
    bool MatchesAnswer(const char16_t* answer) const;
    static bool MatchesAnswer(const char16_t* typed, const char16_t* answer, bool checkAccents);

    const char16_t* GetText() const { return m_szText; }
    int GetLength() const { return m_nLength; }
    int GetCursor() const { return m_nCursor; }
    int GetMaxLength() const { return m_nMaxLength; }
    int GetTextColour() const { return m_nTextColour; }
    bool IsActive() const { return m_bActive != 0; }
    bool IsFinished() const { return m_bFinished != 0; }
    bool IsEntered() const { return m_bEntered != 0; }
    bool IsInsertMode() const { return m_bInsertMode != 0; }
    bool AreKeysEnabled() const { return m_bKeysEnabled != 0; }
    bool IsCursorShown() const { return m_bCursorShown != 0; }
    // The seconds of run time until HandleKeys next turns the cursor, while it blinks; else negative.
    float SecondsToCursorBlink() const;

private:
    void TypeChar(char16_t c);
    void Backspace();
    void DeleteAtCursor();
    void Escape();
    void Return();
    bool NextChunk();
    float RowWidthLimit(float left) const;
    int LayoutPieces(float limit, EntryPiece (&pieces)[kEntryTextWidth]);

    char16_t m_szText[kEntryTextWidth];
    uint8_t m_bEntered = 0;
    int32_t m_nLength = 0;
    int32_t m_nMaxLength = kEntryMaxLength;
    int32_t m_nEndCode = 0;
    uint32_t m_nBlinkInterval = 500;
    uint32_t m_nLastBlink = 0;
    uint8_t m_bIndent = 1;
    uint8_t m_bCursorShown = 1;
    uint8_t m_bInsertMode = 1;
    uint8_t m_bCancelAllowed = 1;
    uint8_t m_bActive = 0;
    uint8_t m_bFinished = 0;
    int32_t m_nOwner = 0;
    int32_t m_nCursor = 0;
    char16_t m_szChunk[256];
    int32_t m_nChunkPosition = 0;
    uint8_t m_bKeysEnabled = 0;
    int32_t m_nTextColour = 0;
};
