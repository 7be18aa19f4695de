/*
 * Edits one line of text in a fixed buffer and draws it with its caption and a blinking caret.
 * Init or Reset loads a record, and the box then ignores keys and draws nothing until it is
 * activated. HandleKeys applies one frame of input; Enter or Escape can end the entry, which makes
 * the box inactive and finished, and TakeResult hands the end code over once. Throughout, the
 * cursor stays between 0 and the length, and the text stays terminated at the length.
 */
#include "screens/edit_box.h"

#include <algorithm>

#include "data/screen_settings.h"
#include "screens/run_state.h"
#include "screens/screen_canvas.h"

namespace {

// Stops at the capacity, so a record text without a terminator is not read past it.
int BoundedLength(const char16_t* text, int capacity) {
    int n = 0;
    while (n < capacity && text[n] != 0) ++n;
    return n;
}

}  // namespace

// A canvas set by the owner wins; without one, drawing and font scaling go to the device canvas.
ScreenCanvas& CEditBox::Canvas() const { return m_pCanvas ? *m_pCanvas : DeviceCanvas(); }

void CEditBox::CopyRecord(const EditBoxRecord& initial) {
    // A record is taken only as far as the box holds: texts cut at the capacity, limits within it.
    const int textLength = BoundedLength(initial.szText, kEditBoxMaxText);
    std::copy_n(initial.szText, textLength, m_szText);
    m_szText[textLength] = 0;
    const int captionLength = BoundedLength(initial.szCaption, kEditBoxMaxText);
    std::copy_n(initial.szCaption, captionLength, m_szCaption);
    m_szCaption[captionLength] = 0;
    m_nMaxLength = std::clamp(initial.nMaxLength, 0, kEditBoxMaxText);
    // The length may not pass the text or the limit: a stated length of 10 with the text "word"
    // and a limit of 75 gives 4. A shorter stated length cuts the text at the terminator written
    // next.
    m_nLength = std::clamp(initial.nLength, 0, std::min(textLength, m_nMaxLength));
    m_szText[m_nLength] = 0;
    m_bEntered = initial.bEntered;
}

void CEditBox::Init(ScreenId owner, const EditBoxRecord& initial, const ScreenRect& box, bool showCaption) {
    m_nOwner = owner;
    CopyRecord(initial);
    m_rcBox = box;
    const float width = box.right - box.left;
    // All four insets come from the width, the vertical ones too: a box 0.4 wide is inset 0.04 at
    // top and bottom and 0.02 at each side.
    m_rcInner = ScreenRect{box.top + width / 10.0f, box.left + width / 20.0f, box.bottom - width / 10.0f,
                           box.right - width / 20.0f};
    m_bShowCaption = showCaption ? 1 : 0;
    SetFontScale(1.0f);
    m_nBlinkMs = static_cast<uint32_t>(std::max(0, g_ScreenSettings.nCursorBlinkMs));
    m_nLastBlink = 0;
    m_fCaptionSpacing = g_ScreenSettings.fCaptionSpacing;
    m_bInsert = 1;
    m_bCancelAllowed = 1;
    m_bFinishOnEnter = 1;
    m_bKeysEnabled = 1;
    m_bActive = 0;
    m_bFinished = 0;
    m_nCursor = 0;
}

// Loads a new record into a box that Init has placed. Owner, rectangles, caption display, spacing
// and blink interval stay; the cursor goes to the end of the text, where Init puts it at the
// start.
void CEditBox::Reset(const EditBoxRecord& initial) {
    CopyRecord(initial);
    SetFontScale(1.0f);
    m_nLastBlink = 0;
    m_bInsert = 1;
    m_bCancelAllowed = 1;
    m_bFinishOnEnter = 1;
    m_bKeysEnabled = 1;
    m_bActive = 0;
    m_bFinished = 0;
    m_nCursor = m_nLength;
}

void CEditBox::SetFontScale(float scale) {
    SetFontScale(0, scale);
    SetFontScale(3, scale);
}

void CEditBox::SetFontScale(int slot, float scale) { Canvas().SetScale(slot, scale, scale); }

void CEditBox::HandleKeys(const ControlInput& in) {
    if (m_bActive == 0 || m_bKeysEnabled == 0) return;
    // The unsigned difference stays right when the millisecond counter wraps: from 4294967000 to
    // 304 is 600 ms.
    if (in.nowMs - m_nLastBlink > m_nBlinkMs) {
        m_bCursorShown = m_bCursorShown != 0 ? 0 : 1;
        m_nLastBlink = in.nowMs;
    }
    if (in.ctrlHeld) return;

    // A character is taken only while the cursor leaves room for it; past the capacity it is refused.
    if (in.typed >= 0x20 && m_nCursor < m_nMaxLength - 1 && m_nCursor < kEditBoxMaxText) {
        if (m_bInsert != 0) {
            // Insert mode stops one place earlier than overwriting. With a limit of 5, an empty
            // box takes three inserted characters but four overwritten ones. Inserting into a text
            // of full length pushes its last character off the end.
            if (m_nCursor < m_nMaxLength - 2) {
                for (int i = kEditBoxMaxText - 1; i > m_nCursor; --i) m_szText[i] = m_szText[i - 1];
                m_szText[m_nCursor++] = in.typed;
                if (m_nLength < m_nMaxLength) ++m_nLength;
            }
        } else {
            m_szText[m_nCursor++] = in.typed;
            if (m_nCursor > m_nLength) m_nLength = m_nCursor;
        }
        m_szText[m_nLength] = 0;
        // Steps back from the last place, so in overwrite mode further typing replaces the last
        // character instead of being refused.
        if (m_nCursor == m_nMaxLength - 1) --m_nCursor;
    }
    if (in.backspacePressed && m_nCursor > 0) {
        // The range includes the terminator, so the shortened text needs no new one. Backspace at
        // cursor 2 in "word" moves "rd" down to index 1 and leaves "wrd".
        std::copy(m_szText + m_nCursor, m_szText + m_nLength + 1, m_szText + m_nCursor - 1);
        --m_nCursor;
        --m_nLength;
    }
    if (in.deletePressed && m_nLength > 0 && m_nCursor < m_nLength) {
        std::copy(m_szText + m_nCursor + 1, m_szText + m_nLength + 1, m_szText + m_nCursor);
        --m_nLength;
    }
    if (in.insertPressed) m_bInsert = m_bInsert != 0 ? 0 : 1;
    if (in.homePressed) m_nCursor = 0;
    if (in.endPressed) m_nCursor = m_nLength;
    if (in.leftKeyPressed && m_nCursor > 0) {
        m_bCursorShown = 1;
        m_nLastBlink = in.nowMs;
        --m_nCursor;
    }
    if (in.rightKeyPressed && m_nCursor < m_nLength) {
        m_bCursorShown = 1;
        m_nLastBlink = in.nowMs;
        ++m_nCursor;
    }
    // Clears the text even when cancelling is off; the box then stays active and empty, with no
    // end code set.
    if (in.escapePressed) {
        m_szText[0] = 0;
        m_nLength = 0;
        m_bEntered = 0;
        m_nCursor = 0;
        if (m_bCancelAllowed != 0) {
            m_bActive = 0;
            m_bFinished = 1;
            m_nEndCode = kEndEscape;
        }
    }
    // Tested after Escape, so both keys in one frame report Enter. When Enter does not finish the
    // box, it shows in WasEntered and GetEndCode, while TakeResult stays false.
    if (in.returnPressed) {
        m_nEndCode = kEndEnter;
        m_bEntered = 1;
        if (m_bFinishOnEnter != 0) {
            m_bActive = 0;
            m_bFinished = 1;
        }
    }
}

bool CEditBox::TakeResult(int* code) {
    if (m_bActive != 0 || m_bFinished == 0) return false;
    // The run state is told that text entry is over at the moment the result is taken, not when
    // the key goes down.
    g_RunState.bCursorTracking = 1;
    g_RunState.bTextEntryIdle = 1;
    m_bFinished = 0;
    *code = m_nEndCode;
    return true;
}

void CEditBox::Render() {
    if (m_bActive == 0) return;
    ScreenCanvas& canvas = Canvas();
    canvas.FillBox(m_rcBox.top, m_rcBox.left, m_rcBox.bottom, m_rcBox.right, 0xFFFFFF, 255);
    // Three neighbouring colours are used, for caption, text and caret. The owner is clamped
    // first, so an id outside the table takes its first or last row.
    const ArgbColour* colours =
        g_ScreenSettings.colours[std::clamp(m_nOwner, 0, kScreenSettingRows - 1)] + kEditBoxColourFirst;
    float textY = m_rcBox.top;
    if (m_bShowCaption != 0) {
        ScreenRect bounds;
        canvas.SetTextColour(colours[0]);
        canvas.DrawText(0, m_rcBox.left, m_rcBox.top, m_szCaption, &bounds);
        // The text starts below the caption's measured bottom, so it follows the caption's real
        // height.
        textY = bounds.bottom + m_fCaptionSpacing;
    }
    canvas.SetTextColour(colours[1]);
    canvas.SetCaretColour(colours[2]);
    ScreenRect bounds;
    if (m_bKeysEnabled != 0 && m_bCursorShown != 0)
        canvas.DrawTextWithCaret(m_rcBox.left, textY, m_szText, m_nCursor, &bounds);
    else
        canvas.DrawText(0, m_rcBox.left, textY, m_szText, &bounds);
}
