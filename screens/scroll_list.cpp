/*
 * Runs a scrolling list of text rows with a cursor, a picked row, optional marks and a draggable
 * thumb. Init stores the rectangles and settings, then SetRows resets the state and works out how
 * many rows fit. In each frame Update turns mouse and keys into changes of the first visible row,
 * the cursor and the pick, and Render draws the rows in view. Callers collect the outcome through
 * GetPickedRow or GetPickedText. The rows are not copied, so the caller's array must stay alive
 * while the list uses it.
 */
#include "screens/scroll_list.h"

#include <algorithm>
#include <cmath>

#include "data/options_data.h"
#include "data/screen_settings.h"
#include "screens/screen_canvas.h"

namespace {

// Clamps an owner id to a valid settings row, so -1 reads row 0.
int Row(ScreenId owner) { return std::clamp(owner, 0, kScreenSettingRows - 1); }

}  // namespace

ScreenCanvas& CScrollList::Canvas() const { return m_pCanvas ? *m_pCanvas : DeviceCanvas(); }

void CScrollList::Init(ScreenId owner, const PhraseEntry* rows, int count, const ScreenRect& rect,
                       const ScrollBarDesc& bar) {
    m_nOwner = owner;
    m_nClickSound = g_ScreenSettings.soundSlots[Row(owner)][kListClickSound];
    m_rcList = rect;
    const float width = rect.right - rect.left;
    // The text area is inset at top and bottom by a tenth of the list's width: a width of 0.4
    // leaves 0.04 free at each end.
    m_rcText = ScreenRect{rect.top + width / 10.0f, rect.left, rect.bottom - width / 10.0f, rect.right};
    m_Bar = bar;
    m_nDisplayLength = kDefaultDisplayLength;
    // A negative setting becomes 0; cast directly, it would turn into a huge unsigned wait.
    m_nRepeatMs = static_cast<uint32_t>(std::max(0, g_ScreenSettings.nListKeyRepeatMs));
    Canvas().SetScale(m_nFontSlot, 1.0f, 1.0f);
    m_bMultiSelect = 0;
    m_bHoverHighlight = 1;
    m_bVisible = 1;
    // Comes last because SetRows measures at the scale set above and lays out within m_rcText and
    // m_Bar.
    SetRows(rows, count);
}

void CScrollList::SetRows(const PhraseEntry* rows, int count) {
    m_pRows = rows;
    // Null rows or a negative count make an empty list.
    m_nCount = rows ? std::max(0, count) : 0;
    // New rows start enabled and unmarked, so SetRowEnabled has to be called after SetRows.
    m_Enabled.assign(static_cast<size_t>(m_nCount), 1);
    m_Marks.assign(static_cast<size_t>(m_nCount), 0);
    m_nFirstVisible = 0;
    m_nCursor = 0;
    m_nHovered = -1;
    m_bPicked = 0;
    m_nPicked = -1;
    m_bReachedTop = m_bReachedBottom = 0;
    float w = 0, h = 0;
    Canvas().MeasureText(m_nFontSlot, u"Ag", &w, &h);
    const float rowHeight = h + m_fRowSpacing;
    // At least one row is assumed to fit, which keeps LayoutScrollBar from dividing by zero.
    m_nRowsThatFit = rowHeight > 0 ? std::max(1, static_cast<int>((m_rcText.bottom - m_rcText.top) / rowHeight + 1e-4f)) : 1;
    // The small allowance keeps a row that fits exactly from being lost to rounding.
    m_RowBounds.assign(static_cast<size_t>(m_nRowsThatFit), ScreenRect{});
    for (int k = 0; k < m_nRowsThatFit; ++k) {
        const float top = m_rcText.top + static_cast<float>(k) * rowHeight;
        // A row's bounds leave out the spacing. With a text height of 0.03 and spacing of 0.01,
        // row 2 covers 0.08 to 0.11 below the top, and the mouse in the gap after it hits no row.
        m_RowBounds[static_cast<size_t>(k)] = ScreenRect{top, m_rcText.left, top + h, m_rcText.right};
    }
    LayoutScrollBar();
}

// The upper limit leaves room in Render's buffer for the two dots and the terminator.
void CScrollList::SetDisplayLength(int length) { m_nDisplayLength = std::clamp(length, 1, kPhraseTextWidth - 1); }

void CScrollList::SetBackground(const ScreenRect& rect, uint32_t rgb, uint32_t alpha) {
    m_bHasBackground = true;
    m_rcBackground = rect;
    m_nBackgroundRgb = rgb;
    m_nBackgroundAlpha = alpha;
}

void CScrollList::SetFrame(float thickness, uint32_t rgb, uint32_t alpha) {
    m_bHasFrame = true;
    m_fFrameThickness = thickness;
    m_nFrameRgb = rgb;
    m_nFrameAlpha = alpha;
}

void CScrollList::SetRowEnabled(int row, bool on) {
    if (row >= 0 && row < m_nCount) m_Enabled[static_cast<size_t>(row)] = on ? 1 : 0;
}

void CScrollList::SetAllRowsEnabled(bool on) { std::fill(m_Enabled.begin(), m_Enabled.end(), on ? 1 : 0); }

void CScrollList::LayoutScrollBar() {
    const float track = m_Bar.track.bottom - m_Bar.track.top;
    // The thumb is three row shares long but no longer than the track: a track of 0.6 with 10 rows
    // fitting gives 0.18. With 30 rows, 20 are hidden and each moves the thumb 0.021.
    m_fThumbLength = std::min(track, track / static_cast<float>(m_nRowsThatFit) * 3.0f);
    // With every row in view there is nothing to scroll, and no step to divide by.
    const int hidden = m_nCount - m_nRowsThatFit;
    m_fStepPerRow = hidden > 0 ? (track - m_fThumbLength) / static_cast<float>(hidden) : 0.0f;
    ThumbFollowsRows();
}

void CScrollList::ThumbFollowsRows() {
    m_fThumbTop = m_Bar.track.top + static_cast<float>(m_nFirstVisible) * m_fStepPerRow;
}

bool CScrollList::IsMouseOver(const ControlInput& in) const {
    const ScreenRect thumb{m_fThumbTop, m_Bar.track.left, m_fThumbTop + m_fThumbLength, m_Bar.track.right};
    // The thumb counts only while the button is held; the list area counts at any time.
    return in.IsIn(m_rcList) || (in.leftHeld && in.IsIn(thumb));
}

void CScrollList::KeepCursorVisible() {
    if (m_nCursor < m_nFirstVisible) m_nFirstVisible = m_nCursor;
    // Scrolls just far enough: with 10 rows fitting and the first at 0, cursor 12 makes row 3 the
    // first.
    if (m_nCursor >= m_nFirstVisible + m_nRowsThatFit) m_nFirstVisible = m_nCursor - m_nRowsThatFit + 1;
    // Stops at the last full page, and at 0 when all rows fit.
    m_nFirstVisible = std::clamp(m_nFirstVisible, 0, std::max(0, m_nCount - m_nRowsThatFit));
    ThumbFollowsRows();
}

void CScrollList::CursorDown() {
    int next = m_nCursor + 1;
    while (next < m_nCount && RowEmpty(next)) ++next;
    // Only empty rows or none lie below, so the cursor stays put and the flag records the attempt
    // to go further.
    if (next >= m_nCount) {
        m_bReachedBottom = 1;
        return;
    }
    m_bReachedTop = 0;
    m_nCursor = next;
    KeepCursorVisible();
}

void CScrollList::CursorUp() {
    int next = m_nCursor - 1;
    while (next >= 0 && RowEmpty(next)) --next;
    if (next < 0) {
        m_bReachedTop = 1;
        return;
    }
    m_bReachedBottom = 0;
    m_nCursor = next;
    KeepCursorVisible();
}

void CScrollList::PageDown() {
    if (m_nCount == 0) return;
    m_nCursor += m_nRowsThatFit;
    m_bReachedTop = 0;
    // Landing on the last row already sets the flag, whereas CursorDown sets it only when it finds
    // no further row. With 12 rows and 10 fitting, cursor 4 would reach 14 and stops at 11.
    if (m_nCursor >= m_nCount - 1) {
        m_nCursor = m_nCount - 1;
        m_bReachedBottom = 1;
    }
    KeepCursorVisible();
}

void CScrollList::PageUp() {
    if (m_nCount == 0) return;
    m_nCursor -= m_nRowsThatFit;
    m_bReachedBottom = 0;
    if (m_nCursor <= 0) {
        m_nCursor = 0;
        m_bReachedTop = 1;
    }
    KeepCursorVisible();
}

void CScrollList::CursorToFirst() {
    m_nCursor = 0;
    KeepCursorVisible();
}

void CScrollList::Pick(int row) {
    // Also covers Return in an empty list, where cursor 0 is not below a count of 0.
    if (row < 0 || row >= m_nCount) return;
    m_nPicked = row;
    m_bPicked = 1;
    // Picking a marked row again removes its mark, yet it still becomes the picked row.
    if (m_bMultiSelect != 0) m_Marks[static_cast<size_t>(row)] ^= 1;
}

int CScrollList::GetPickedRow() const {
    // Pick accepts disabled rows, so they are filtered out here. The pick itself is kept, and
    // enabling the row makes it visible again.
    if (m_bPicked == 0 || m_bDisabledLook != 0 || !RowEnabled(m_nPicked)) return -1;
    return m_nPicked;
}

const char16_t* CScrollList::GetPickedText() {
    if (m_bPicked == 0 || m_nPicked < 0 || m_nPicked >= m_nCount || RowEmpty(m_nPicked)) return nullptr;
    // Lets the next press on a row play the click sound again. The pick stays set, so another call
    // returns the same text.
    m_bClickPlayed = 0;
    return m_pRows[m_nPicked].szText;
}

void CScrollList::Update(const ControlInput& in, bool keysAllowed) {
    if (m_bVisible == 0) return;
    LayoutScrollBar();

    const ScreenRect thumb{m_fThumbTop, m_Bar.track.left, m_fThumbTop + m_fThumbLength, m_Bar.track.right};
    // Once begun, a drag goes on while the button is held, even if the pointer leaves the thumb.
    if (m_nCount > m_nRowsThatFit && in.leftHeld && (m_bDraggingThumb || in.IsIn(thumb))) {
        m_bDraggingThumb = true;
        const float top = std::clamp(m_fThumbTop + in.dy, m_Bar.track.top, m_Bar.track.bottom - m_fThumbLength);
        m_nFirstVisible = std::clamp(static_cast<int>(std::lround((top - m_Bar.track.top) / m_fStepPerRow)), 0,
                                     m_nCount - m_nRowsThatFit);
        m_fThumbTop = top;
    } else {
        m_bDraggingThumb = false;
    }

    m_nHovered = -1;
    for (int k = 0; k < m_nRowsThatFit && m_nFirstVisible + k < m_nCount; ++k)
        if (in.IsIn(m_RowBounds[static_cast<size_t>(k)])) m_nHovered = m_nFirstVisible + k;

    // While the thumb is dragged the rows ignore the mouse. Otherwise holding the button moves the
    // cursor to the row and releasing it makes the pick.
    if (!m_bDraggingThumb && m_nHovered >= 0) {
        if (in.leftHeld) {
            // This runs in every frame the button is held; the flag keeps the sound from repeating
            // until GetPickedText clears it.
            if (m_bClickPlayed == 0) PlayControlSound(m_nClickSound);
            m_bClickPlayed = 1;
            m_nCursor = m_nHovered;
        }
        if (in.leftReleased) {
            TakeLeftRelease();
            Pick(m_nHovered);
        }
    }
    if (in.returnPressed) Pick(m_nCursor);

    // Only the arrow and page keys depend on keysAllowed; the mouse and Return are handled above.
    if (!keysAllowed) return;
    // Spaces out the steps of a held key: with a wait of 150 and a step at 1000, nothing moves at
    // 1100 and the next step can come at 1150.
    if (m_bRepeatPending != 0 && in.nowMs - m_nLastRepeat < m_nRepeatMs) return;
    m_bRepeatPending = 0;
    bool stepped = true;
    if (in.downHeld)
        CursorDown();
    else if (in.upHeld)
        CursorUp();
    else if (in.pageDownPressed)
        PageDown();
    else if (in.pageUpPressed)
        PageUp();
    else
        stepped = false;
    // The wait starts even if the cursor could not move.
    if (stepped) {
        m_bRepeatPending = 1;
        m_nLastRepeat = in.nowMs;
    }
}

void CScrollList::Render() {
    if (m_bVisible == 0) return;
    ScreenCanvas& canvas = Canvas();
    const ScreenRect& bg = m_rcBackground;
    if (m_bHasBackground) canvas.FillBox(bg.top, bg.left, bg.bottom, bg.right, m_nBackgroundRgb, m_nBackgroundAlpha);
    if (m_bHasFrame)
        canvas.DrawFrame(m_rcList.top, m_rcList.left, m_rcList.bottom, m_rcList.right, m_fFrameThickness,
                         m_nFrameRgb, m_nFrameAlpha);
    const ArgbColour* colours = g_ScreenSettings.colours[Row(m_nOwner)];
    const ControlInput in = ReadControlInput();
    for (int k = 0; k < m_nRowsThatFit && m_nFirstVisible + k < m_nCount; ++k) {
        const int row = m_nFirstVisible + k;
        ScreenRect& bounds = m_RowBounds[static_cast<size_t>(k)];
        // One row is laid out even in an area lower than a row; this keeps it from being drawn
        // past the bottom.
        if (bounds.bottom > m_rcText.bottom) break;
        uint32_t colour = colours[kListColour];
        bool shadow = false;
        if (m_bMultiSelect != 0 && m_Marks[static_cast<size_t>(row)] != 0) colour = colours[kListSelectedColour];
        if (row == m_nHovered && m_bHoverHighlight != 0 && in.leftHeld) {
            colour = colours[kListHoverColour];
            shadow = true;
        }
        // Comes after the mark and hover choices so that the disabled look overrides both.
        if (!RowEnabled(row) || m_bDisabledLook != 0) {
            colour = colours[kListSelectedColour];
            shadow = false;
        }
        char16_t text[kPhraseTextWidth + 2];
        int n = 0;
        while (n < kPhraseTextWidth && m_pRows[row].szText[n] != 0) {
            text[n] = m_pRows[row].szText[n];
            ++n;
        }
        // With a display length of 10, a text of 14 characters shows its first 10 and two dots,
        // while one of exactly 10 stays whole.
        if (n > m_nDisplayLength) {
            n = m_nDisplayLength;
            text[n++] = u'.';
            text[n++] = u'.';
        }
        text[n] = 0;
        canvas.SetTextColour(colour);
        canvas.SetShadow(shadow);
        // These bounds are dropped; the mouse is tested against m_RowBounds, which spans the full
        // row width.
        ScreenRect drawn;
        canvas.DrawText(m_nFontSlot, m_rcText.left, bounds.top, text, &drawn);
        canvas.SetShadow(false);
    }
    // Same condition as for dragging, so the thumb is drawn only when rows are hidden.
    if (m_nCount > m_nRowsThatFit)
        canvas.DrawPicture(m_Bar.nThumbPicture, m_Bar.track.left, m_fThumbTop, m_Bar.track.right - m_Bar.track.left,
                           m_fThumbLength, g_nScrollThumbColour);
}
