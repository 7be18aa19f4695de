#pragma once
#include <cstdint>
#include <vector>

#include "data/lesson_data.h"
#include "rlib/screen_rect.h"
#include "screens/control_input.h"
#include "screens/screen_types.h"

class ScreenCanvas;

// The scroll bar of a list: its track and the interface picture of its thumb.
struct ScrollBarDesc {
    ScreenRect track;
    int32_t nThumbPicture = -1;
};

// A scrolling list of lesson rows drawn over the scene, picked with the mouse or the keys, with a scroll
// bar whose thumb drags the rows. The selection marks and the row-enabled flags are the list's own, one
// per row, so the lesson's records are never written.
class CScrollList {
public:
    static constexpr int kDefaultDisplayLength = 75;

    void Init(ScreenId owner, const PhraseEntry* rows, int count, const ScreenRect& rect, const ScrollBarDesc& bar);
    void SetRows(const PhraseEntry* rows, int count);
    void Render();
    void Update(bool keysAllowed) { Update(ReadControlInput(), keysAllowed); }
    void Update(const ControlInput& in, bool keysAllowed);

    void CursorUp();
    void CursorDown();
    void PageUp();
    void PageDown();
    void CursorToFirst();

    // The picked row while it is enabled and the list has no disabled look; -1 otherwise.
    int GetPickedRow() const;
    // The picked row's text when it is not empty, else null.
    const char16_t* GetPickedText();
    int GetHoveredRow() const { return m_nHovered; }
    void ClearPick() { m_bPicked = 0; m_nPicked = -1; }

    void SetMultiSelect(bool on) { m_bMultiSelect = on ? 1 : 0; }
    void SetHoverHighlight(bool on) { m_bHoverHighlight = on ? 1 : 0; }
    void SetVisible(bool on) { m_bVisible = on ? 1 : 0; }
    void SetDisplayLength(int length);
    void SetRowSpacing(float spacing) { m_fRowSpacing = spacing; }
    void SetBackground(const ScreenRect& rect, uint32_t rgb, uint32_t alpha);
    void SetFrame(float thickness, uint32_t rgb, uint32_t alpha);
    void SetFontSlot(int slot) { m_nFontSlot = slot; }
    void SetDisabledLook(bool on) { m_bDisabledLook = on ? 1 : 0; }
    void SetRowEnabled(int row, bool on);
    void SetAllRowsEnabled(bool on);
    void SetKeyRepeatDelay(uint32_t ms) { m_nRepeatMs = ms; }
    bool ReachedTop() const { return m_bReachedTop != 0; }
    bool ReachedBottom() const { return m_bReachedBottom != 0; }
    bool IsMouseOverBackground(const ControlInput& in) const { return m_bHasBackground && in.IsIn(m_rcBackground); }
    bool IsMouseOver(const ControlInput& in) const;
    bool IsSelected(int row) const { return row >= 0 && row < m_nCount && m_Marks[row] != 0; }
    void SetCanvas(ScreenCanvas* canvas) { m_pCanvas = canvas; }

    int GetFirstVisible() const { return m_nFirstVisible; }
    int GetCursor() const { return m_nCursor; }
    int GetRowsThatFit() const { return m_nRowsThatFit; }
    float GetThumbTop() const { return m_fThumbTop; }
    float GetThumbLength() const { return m_fThumbLength; }

private:
    ScreenCanvas& Canvas() const;
    bool RowEnabled(int row) const { return row >= 0 && row < m_nCount && m_Enabled[row] != 0; }
    bool RowEmpty(int row) const { return m_pRows[row].szText[0] == 0; }
    void LayoutScrollBar();
    void ThumbFollowsRows();
    void Pick(int row);
    void KeepCursorVisible();

    const PhraseEntry* m_pRows = nullptr;
    int m_nCount = 0;
    ScreenRect m_rcList;
    ScreenRect m_rcText;
    ScreenId m_nOwner = 0;
    int32_t m_nClickSound = 0;
    int m_nFirstVisible = 0, m_nCursor = 0, m_nRowsThatFit = 1;
    int m_nHovered = -1;
    int m_nPicked = -1;
    uint8_t m_bPicked = 0;
    uint8_t m_bClickPlayed = 0;
    uint8_t m_bMultiSelect = 0, m_bHoverHighlight = 1, m_bVisible = 0, m_bDisabledLook = 0;
    uint32_t m_nRepeatMs = 150;
    uint32_t m_nLastRepeat = 0;
    uint8_t m_bRepeatPending = 0;
    std::vector<uint8_t> m_Enabled;
    std::vector<uint8_t> m_Marks;
    std::vector<ScreenRect> m_RowBounds;
    bool m_bHasBackground = false, m_bHasFrame = false;
    ScreenRect m_rcBackground;
    uint32_t m_nBackgroundRgb = 0, m_nBackgroundAlpha = 0;
    float m_fFrameThickness = 0;
    uint32_t m_nFrameRgb = 0, m_nFrameAlpha = 0;
    int m_nDisplayLength = kDefaultDisplayLength;
    float m_fRowSpacing = 0;
    int m_nFontSlot = 0;
    uint8_t m_bReachedTop = 0, m_bReachedBottom = 0;
    ScrollBarDesc m_Bar;
    float m_fThumbTop = 0, m_fThumbLength = 0, m_fStepPerRow = 0;
    bool m_bDraggingThumb = false;
    ScreenCanvas* m_pCanvas = nullptr;
};
