#include "screens/text_entry_box.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "data/options_data.h"
#include "data/screen_settings.h"
#include "mindmap/text3d_manager.h"
#include "rlib/camera_manager.h"
#include "rlib/display_device.h"
#include "rlib/input_manager.h"
#include "rlib/timer.h"
#include "screens/run_state.h"

namespace {

constexpr int kEntryLine = 3;         // the 3D text line the box draws its chunks with
constexpr int kChunkLength = 30;      // a chunk ends at its space or after this many characters
constexpr float kRowWidth = 15.0f;    // a chunk that would reach this width starts a new row
constexpr float kEntryDepth = 17.0f;
constexpr float kEntryTop = 6.0f;
constexpr float kIndent = 2.0f;
constexpr float kRightMargin = 0.2f;  // between the cursor at a row's end and the view's edge
constexpr int kVisibleRows = 3;       // the rows the view holds above the on-screen keyboard
// Counts the terminator, so at most 255 characters of each side are compared.
constexpr int kMatchBuffer = 256;
constexpr int kFoldLimit = 79;        // accents are lowered and stripped within this many characters

uint32_t NowMs() { return g_pTimer ? g_pTimer->GetRunTimeMs() : 0; }

// The space is in the set, so word breaks don't count: "ice cream" and "icecream" reduce to the
// same text.
bool IsIgnored(char16_t c) {
    switch (c) {
        case u'!': case u'\'': case u',': case u'-': case u'.': case u'?':
        case u'\u00A1': case u'\u00BF': case u'\u2019': case u' ':
            return true;
        default:
            return false;
    }
}

// FoldAToZ reaches only A to Z, so these capitals are lowered here; otherwise U+00C9 would not
// match U+00E9 when accents are checked.
char16_t LowerAccentedCapital(char16_t c) {
    switch (c) {
        case u'\u00C0': return u'\u00E0';
        case u'\u00C9': return u'\u00E9';
        case u'\u00C7': return u'\u00E7';
        case u'\u00DC': return u'\u00FC';
        case u'\u00C4': return u'\u00E4';
        default: return c;
    }
}

// Capitals become plain capitals, which FoldAToZ lowers during the comparison.
char16_t StripAccent(char16_t c) {
    switch (c) {
        case u'\u00E0': case u'\u00E1': case u'\u00E2': case u'\u00E4': return u'a';
        case u'\u00E8': case u'\u00E9': case u'\u00EA': return u'e';
        case u'\u00EC': case u'\u00ED': case u'\u00EE': return u'i';
        case u'\u00F2': case u'\u00F3': case u'\u00F4': case u'\u00F6': return u'o';
        case u'\u00F9': case u'\u00FA': case u'\u00FB': case u'\u00FC': return u'u';
        case u'\u00F1': return u'n';
        case u'\u00E7': return u'c';
        case u'\u00C0': case u'\u00C2': case u'\u00C4': return u'A';
        case u'\u00C8': case u'\u00C9': case u'\u00CA': return u'E';
        case u'\u00CE': return u'I';
        case u'\u00D4': case u'\u00D6': return u'O';
        case u'\u00D9': case u'\u00DB': case u'\u00DC': return u'U';
        case u'\u00C7': return u'C';
        default: return c;
    }
}

char16_t FoldAToZ(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// One side of the comparison, reduced to the letters that count.
void Reduce(const char16_t* text, bool checkAccents, char16_t (&out)[kMatchBuffer]) {
    int n = 0;
    // A null text leaves n at 0 and so reduces to the empty string.
    if (text) {
        while (n < kMatchBuffer - 1 && text[n] != 0) {
            out[n] = text[n];
            ++n;
        }
    }
    out[n] = 0;
    // Trailing white space goes; the first character always stays.
    while (n > 1 && (out[n - 1] == u' ' || out[n - 1] == u'\t' || out[n - 1] == u'\r' || out[n - 1] == u'\n')) {
        out[--n] = 0;
    }
    // Compacts in place: kept never runs ahead of i, so nothing is overwritten before it is read.
    // "Don't go!" becomes "Dontgo".
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        if (!IsIgnored(out[i])) out[kept++] = out[i];
    }
    out[kept] = 0;
    for (int i = 0; i < kept && i < kFoldLimit; ++i) out[i] = LowerAccentedCapital(out[i]);
    if (!checkAccents) {
        for (int i = 0; i < kept && i < kFoldLimit; ++i) out[i] = StripAccent(out[i]);
    }
}

}  // namespace

CTextEntryBox::CTextEntryBox() : m_szText{}, m_szChunk{} {}

// Takes the template's values but forces them into range: the maximum to 0 to 87, the length to
// the text really present. m_bKeysEnabled is not touched here; Activate sets it.
void CTextEntryBox::Init(ScreenId owner, const TextEntryTemplate& initial) {
    m_nOwner = owner;
    std::memcpy(m_szText, initial.szText, sizeof m_szText);
    // The scan below and later readers rely on a terminator, even if the template fills all 88
    // places.
    m_szText[kEntryTextWidth - 1] = 0;
    m_bEntered = initial.bEntered;
    m_nMaxLength = initial.nMaxLength;
    if (m_nMaxLength > kEntryMaxLength) m_nMaxLength = kEntryMaxLength;
    if (m_nMaxLength < 0) m_nMaxLength = 0;
    // A template whose length disagrees with its text is held to the text.
    int length = 0;
    while (length < kEntryMaxLength && m_szText[length] != 0) ++length;
    // For the text "abc", a length of 5 becomes 3, a length of 2 keeps "ab" and a negative one
    // empties the box.
    m_nLength = initial.nLength < 0 ? 0 : (initial.nLength > length ? length : initial.nLength);
    m_szText[m_nLength] = 0;
    m_bEntered = 0;
    SetBlinkInterval(static_cast<uint32_t>(g_ScreenSettings.nCursorBlinkMs));
    m_nLastBlink = 0;
    SetInsertMode(true);
    m_bIndent = 1;
    m_bCancelAllowed = 1;
    m_bActive = 0;
    m_bFinished = 0;
    m_nCursor = 0;
    m_nTextColour = 0;
}

// Unlike Init, this keeps the owner, the maximum length, the blink interval and the text colour.
void CTextEntryBox::Reset() {
    m_szText[0] = 0;
    m_nLength = 0;
    m_bEntered = 0;
    m_nLastBlink = 0;
    m_bIndent = 1;
    SetInsertMode(true);
    m_bCancelAllowed = 1;
    m_bActive = 0;
    m_bFinished = 0;
    m_nCursor = 0;
}

// Text and cursor are left alone, so editing goes on from whatever the box holds.
void CTextEntryBox::Activate() {
    m_bActive = 1;
    m_bKeysEnabled = 1;
}

// Gives each result once: the flag is cleared here, and *endCode is written only when true is
// returned.
bool CTextEntryBox::TakeResult(int32_t* endCode) {
    if (!m_bFinished) return false;
    g_RunState.bCursorTracking = 1;
    m_bFinished = 0;
    *endCode = m_nEndCode;
    return true;
}

// --- keys ------------------------------------------------------------------------------------------

void CTextEntryBox::TypeChar(char16_t c) {
    if (!(m_nCursor < m_nMaxLength - 1 && m_nCursor < kEntryMaxLength)) return;
    if (m_bInsertMode) {
        if (!(m_nCursor < m_nMaxLength - 2)) return;
        // Runs from the top down so that each character is read before it is overwritten; going
        // upwards would smear one character along the line.
        for (int i = kEntryMaxLength; i > m_nCursor; --i) m_szText[i] = m_szText[i - 1];
        m_szText[m_nCursor++] = c;
        // At the maximum the length stays put, and the terminator written below cuts off the
        // character pushed past the end.
        if (m_nLength < m_nMaxLength) ++m_nLength;
    } else {
        m_szText[m_nCursor++] = c;
        if (m_nCursor > m_nLength) m_nLength = m_nCursor;
    }
    m_szText[m_nLength] = 0;
    // At the end of a full text the last character is typed over again.
    if (m_nCursor == m_nMaxLength - 1) --m_nCursor;
}

// The last pass of the loop copies the terminator down too. In "cart" with the cursor at 3, the r
// goes, leaving "cat" and the cursor at 2.
void CTextEntryBox::Backspace() {
    if (m_nCursor <= 0) return;
    for (int i = m_nCursor - 1; i < m_nLength; ++i) m_szText[i] = m_szText[i + 1];
    --m_nCursor;
    --m_nLength;
}

void CTextEntryBox::DeleteAtCursor() {
    if (m_nLength <= 0 || m_nCursor >= m_nLength) return;
    for (int i = m_nCursor; i < m_nLength; ++i) m_szText[i] = m_szText[i + 1];
    --m_nLength;
}

// The text is cleared even when cancelling is not allowed; the box then stays active and no result
// is raised.
void CTextEntryBox::Escape() {
    m_szText[0] = 0;
    m_nLength = 0;
    m_bEntered = 0;
    // The cursor goes back to the start either way: a box activated again after a cancel must not type
    // past its empty text.
    m_nCursor = 0;
    if (m_bCancelAllowed) {
        m_bActive = 0;
        m_bFinished = 1;
        m_nEndCode = 27;
    }
}

// An empty text also counts as spaces only. m_bActive is left as it is, unlike in a cancel.
void CTextEntryBox::Return() {
    bool spacesOnly = true;
    for (int i = 0; i < m_nLength; ++i) {
        if (m_szText[i] != u' ') spacesOnly = false;
    }
    if (spacesOnly) {
        m_nLength = 0;
        m_nCursor = 0;
    }
    m_szText[m_nLength] = 0;
    m_bFinished = 1;
    m_bEntered = 1;
    m_nEndCode = 13;
}

float CTextEntryBox::SecondsToCursorBlink() const {
    if (!m_bActive || !m_bKeysEnabled) return -1.0f;
    const uint32_t since = NowMs() - m_nLastBlink;
    // The turn comes once more than the interval has passed.
    return since > m_nBlinkInterval ? 0.0f : static_cast<float>(m_nBlinkInterval - since + 1) / 1000.0f;
}

// The return value is read after the keys: a cancel makes it false, but Return leaves it true, so
// a finished entry has to be noticed through IsFinished or TakeResult.
bool CTextEntryBox::HandleKeys() {
    if (!m_bActive || !m_bKeysEnabled || !g_pInputManager) return m_bActive != 0;
    CInputManager& in = *g_pInputManager;
    const uint32_t now = NowMs();
    // The unsigned difference stays right when the millisecond counter wraps. With an interval of
    // 500 and a last blink at 1000, the cursor flips at 1501.
    if (now - m_nLastBlink > m_nBlinkInterval) {
        m_bCursorShown = m_bCursorShown ? 0 : 1;
        m_nLastBlink = now;
    }
    if (in.IsCtrlHeld()) return true;
    // Typing comes before Return, so a character accepted in the same frame is part of the entered
    // text.
    if (in.HasTypedChar()) TypeChar(in.GetTypedChar());
    if (in.IsBackspaceRepeat()) Backspace();
    if (in.IsDeleteRepeat()) DeleteAtCursor();
    if (in.WasInsertPressed()) SetInsertMode(!m_bInsertMode);
    if (in.WasHomePressed()) m_nCursor = 0;
    if (in.WasEndPressed()) m_nCursor = m_nLength;
    if (in.IsLeftRepeat() && m_nCursor > 0) {
        // A moving cursor is shown at once and its interval restarted, so it doesn't vanish while
        // an arrow is held.
        m_bCursorShown = 1;
        m_nLastBlink = now;
        --m_nCursor;
    }
    if (in.IsRightRepeat() && m_nCursor < m_nLength) {
        m_bCursorShown = 1;
        m_nLastBlink = now;
        ++m_nCursor;
    }
    if (in.WasEscapePressed()) Escape();
    if (in.WasReturnPressed()) Return();
    return m_bActive != 0;
}

// --- drawing ---------------------------------------------------------------------------------------

// The next chunk of the text into the chunk buffer: up to and including the next space, at most 30
// characters. False when the text is used up.
bool CTextEntryBox::NextChunk() {
    // "hello big world" gives "hello ", "big " and "world"; a run of 70 letters gives 30, 30 and
    // 10.
    int n = 0;
    while (n < kChunkLength && m_nChunkPosition < m_nLength) {
        const char16_t c = m_szText[m_nChunkPosition++];
        m_szChunk[n++] = c;
        if (c == u' ') break;
    }
    m_szChunk[n] = 0;
    return n > 0;
}

// How wide a row of the box may be: the Part's 15 units, but no further than the view's right edge at the
// box's depth, with room for the cursor after the last letter.
float CTextEntryBox::RowWidthLimit(float left) const {
    if (!g_pCameraManager || !g_pText3DManager) return kRowWidth;
    const float scale = g_pCameraManager->GetProjectionMatrix()->m[0][0];
    if (!(scale > 0)) return kRowWidth;
    const gfx::Vec3& eye = *g_pCameraManager->GetEye();
    CText3DManager& text = *g_pText3DManager;
    text.SetText(kEntryLine, u"_");
    const float right = eye.x + (kEntryDepth - eye.z) / scale - text.GetLineAdvance(kEntryLine) - kRightMargin;
    return std::min(kRowWidth, right - left);
}

// The text cut into its rows: chunks up to and including a space, at most 30 characters, each on the row
// it fits on, and one wider than a whole row cut where the row ends.
int CTextEntryBox::LayoutPieces(float limit, EntryPiece (&pieces)[kEntryTextWidth]) {
    CText3DManager& text = *g_pText3DManager;
    int count = 0, row = 0;
    float pen = 0;
    bool first = true;
    m_nChunkPosition = 0;
    while (count < kEntryTextWidth) {
        const int chunkStart = m_nChunkPosition;
        const bool any = NextChunk();
        if (!any && !first) break;
        first = false;
        int start = chunkStart;
        const int end = m_nChunkPosition;
        do {
            int length = end - start;
            text.SetText(kEntryLine, std::u16string(m_szText + start, static_cast<size_t>(length)).c_str());
            if (pen > 0 && pen + text.GetLineWidth(kEntryLine) >= limit) {
                ++row;
                pen = 0;
            }
            while (length > 1 && text.GetLineWidth(kEntryLine) >= limit) {
                --length;
                text.SetText(kEntryLine, std::u16string(m_szText + start, static_cast<size_t>(length)).c_str());
            }
            pieces[count++] = {start, length, row, pen};
            pen += text.GetLineAdvance(kEntryLine);
            start += length;
        } while (start < end && count < kEntryTextWidth);
        if (!any || m_nChunkPosition >= m_nLength) break;
    }
    return count;
}

void CTextEntryBox::Render() {
    if (!m_bActive || !g_pText3DManager) return;
    CText3DManager& text = *g_pText3DManager;
    SetDefaultRenderStates();
    text.SetRenderStates();
    const float left = (g_pCameraManager ? g_pCameraManager->GetLookAt()->x : 0.0f) - (m_bIndent ? kIndent : 0.0f);
    EntryPiece pieces[kEntryTextWidth];
    const int count = LayoutPieces(RowWidthLimit(left), pieces);
    // The cursor belongs to the piece that holds its position; one at the very end to the last piece.
    int cursorPiece = count - 1;
    for (int i = 0; i < count; ++i) {
        if (m_nCursor >= pieces[i].start && m_nCursor < pieces[i].start + pieces[i].length) {
            cursorPiece = i;
            break;
        }
    }
    // Three rows show, those up to the cursor's; a third row and its cursor would touch the on-screen
    // keyboard, so three rows stand one row higher than one or two.
    const int firstRow = count > 0 ? std::max(0, pieces[cursorPiece].row - (kVisibleRows - 1)) : 0;
    const int lastRow = count > 0 ? std::min(pieces[count - 1].row, firstRow + kVisibleRows - 1) : 0;
    const float top = kEntryTop + static_cast<float>(std::max(0, lastRow - firstRow - 1));
    const bool pickCursor = g_pInputManager && g_pInputManager->IsLeftButtonHeld();
    int moveCursorTo = -1;
    // The pieces are drawn together: nothing between them touches the device.
    text.BeginBatch();
    for (int i = 0; i < count; ++i) {
        const EntryPiece& piece = pieces[i];
        if (piece.row < firstRow || piece.row >= firstRow + kVisibleRows) continue;
        text.SetText(kEntryLine, std::u16string(m_szText + piece.start, static_cast<size_t>(piece.length)).c_str());
        text.SetCharColour(kEntryLine, m_nTextColour, 0);
        text.SetPosition(kEntryLine, left + piece.x, top - static_cast<float>(piece.row - firstRow), kEntryDepth);
        text.SetCursor(kEntryLine, i == cursorPiece && m_bCursorShown && m_bKeysEnabled, m_nCursor - piece.start);
        text.DrawLine(kEntryLine);
        if (pickCursor) {
            const Text3DLine* l = text.GetLine(kEntryLine);
            for (int j = 0; j < piece.length && l->bHit; ++j) {
                if (l->bCharHit[j]) {
                    moveCursorTo = piece.start + j;
                    break;
                }
            }
        }
    }
    text.EndBatch();
    if (moveCursorTo >= 0) m_nCursor = moveCursorTo;
}

// --- judging ---------------------------------------------------------------------------------------

bool CTextEntryBox::MatchesAnswer(const char16_t* answer) const {
    return MatchesAnswer(m_szText, answer, g_OptionsData.bCheckAccents != 0);
}

// Without accent checking, "Señor!" and "senor" both end up as "senor" and match.
bool CTextEntryBox::MatchesAnswer(const char16_t* typed, const char16_t* answer, bool checkAccents) {
    char16_t a[kMatchBuffer], b[kMatchBuffer];
    Reduce(typed, checkAccents, a);
    Reduce(answer, checkAccents, b);
    int i = 0;
    for (; a[i] != 0 && b[i] != 0; ++i) {
        if (FoldAToZ(a[i]) != FoldAToZ(b[i])) return false;
    }
    // The loop stops at the first terminator, so this holds only when both texts end together:
    // "cat" does not match "cats".
    return a[i] == b[i];
}
