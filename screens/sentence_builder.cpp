/*
 * Turns a sentence into a word puzzle and judges how the learner solves it. Setup fills the pool
 * with the sentence's words and decoys, shuffles and measures them, then lays out words and boxes.
 * UpdateAndDraw, called per frame, draws the board and also runs the mouse: it starts a drag,
 * moves the word and settles it on release through DropWord. A drop that fills the last box raises
 * the flag TakeSolved hands out, and CheckAnswer then compares the boxes with the sentence.
 * Measuring and drawing share one 3D text line, so its text must be set anew before each use.
 */
#include "screens/sentence_builder.h"

#include <cmath>

#include "data/language_manager.h"
#include "data/random.h"
#include "mindmap/mind_map_manager.h"
#include "mindmap/text3d_manager.h"
#include "rlib/camera_manager.h"
#include "rlib/display_device.h"
#include "rlib/draw_manager.h"
#include "rlib/input_manager.h"

namespace {

constexpr int kMeasureLine = 9;       // the 3D text line the board measures and draws its words with
constexpr int kDecoyTries = 64;       // random phrases looked at before the decoys give up
constexpr float kBoxHeight = 0.095f;
constexpr float kBoxRowGap = 0.03f;
constexpr float kDropMargin = 0.015f;

// An apostrophe is not among these marks, so "don't" stays one word with its spelling.
bool IsBoardPunctuation(char16_t c) {
    return c == u'?' || c == u'.' || c == u',' || c == u'!' || c == u'\u00BF' || c == u'\u00A1';
}

bool IsDelimiter(char16_t c, bool hyphens) { return c == u' ' || (hyphens && c == u'-'); }

// When true, "well-known" gives two words and two boxes; otherwise it is one word.
bool HyphenLanguage() { return g_LanguageManager.GetLanguage() == 5; }

// Only A to Z fold; accented capitals stay as they are and differ from their small forms.
char16_t FoldAToZ(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Calls take(word, length) for each word of text split at the delimiters; stops when take says so.
template <typename Take>
void SplitWords(const char16_t* text, bool hyphens, Take take) {
    // The word passed to take points into text and has no terminator of its own, so take must go
    // by the length. Runs of delimiters give no empty words.
    int i = 0;
    while (text[i] != 0) {
        while (text[i] != 0 && IsDelimiter(text[i], hyphens)) ++i;
        const int start = i;
        while (text[i] != 0 && !IsDelimiter(text[i], hyphens)) ++i;
        if (i > start && !take(text + start, i - start)) return;
    }
}

// Needs a capacity of at least 1. Longer text is cut to leave room for the terminator, and null
// gives an empty string.
void CopyBounded(char16_t* out, int capacity, const char16_t* text) {
    int n = 0;
    if (text) {
        while (n < capacity - 1 && text[n] != 0) {
            out[n] = text[n];
            ++n;
        }
    }
    out[n] = 0;
}

}  // namespace

CSentenceBuilder::CSentenceBuilder() : m_szSentence{}, m_Words{}, m_Boxes{}, m_fRowGap{}, m_szAnswer{} {}

void CSentenceBuilder::Init(ScreenId owner) {
    m_nOwner = owner;
    m_nFreeStyle = m_nPlacedStyle = 4;
}

// Reading clears the flag, so a filled board is reported once. It says that the boxes are full,
// not that they are right.
bool CSentenceBuilder::TakeSolved() {
    const bool solved = m_bSolved != 0;
    m_bSolved = 0;
    return solved;
}

void CSentenceBuilder::StripPunctuation(char16_t* text) const {
    int kept = 0;
    for (int i = 0; text[i] != 0; ++i) {
        // Compacts in place: kept never runs ahead of i, so no character is overwritten before it
        // is read.
        if (!IsBoardPunctuation(text[i])) text[kept++] = text[i];
    }
    text[kept] = 0;
}

void CSentenceBuilder::ReplaceHyphens(char16_t* text) const {
    for (int i = 0; text[i] != 0; ++i) {
        if (text[i] == u'-') text[i] = u' ';
    }
}

// Returns 0 without a text manager; the width budget then never fills, and only the decoy and try
// limits end the search.
float CSentenceBuilder::MeasureWithSpace(const char16_t* word) const {
    if (!g_pText3DManager) return 0.0f;
    g_pText3DManager->SetText(kMeasureLine, word);
    return g_pText3DManager->GetLineWidthWithSpace(kMeasureLine);
}

// A word joins the pool cut to what one line of 3D text shows.
bool CSentenceBuilder::AddWord(const char16_t* word, int length) {
    if (m_nPoolSize >= kBoardMaxWords) return false;
    BoardWord& w = m_Words[m_nPoolSize++];
    const int n = length < kBoardWordLength ? length : kBoardWordLength;
    for (int i = 0; i < n; ++i) w.szText[i] = word[i];
    w.szText[n] = 0;
    return true;
}

void CSentenceBuilder::Setup(const char16_t* sentence) {
    const bool hyphens = HyphenLanguage();
    CopyBounded(m_szSentence, kBoardSentenceWidth, sentence);
    StripPunctuation(m_szSentence);
    if (hyphens) ReplaceHyphens(m_szSentence);

    m_nPoolSize = 0;
    // An index from an earlier board would point at a different word in the new pool.
    m_nDraggedWord = -1;
    m_bSolved = 0;
    float sum = 0;
    int answerLength = 0;
    m_szAnswer[0] = 0;
    // The sentence's words; a sentence of more words than boxes keeps its first 30 and is judged on them.
    SplitWords(m_szSentence, hyphens, [&](const char16_t* word, int length) {
        if (m_nPoolSize >= kBoardMaxBoxes) return false;
        AddWord(word, length);
        const char16_t* kept = m_Words[m_nPoolSize - 1].szText;
        // The answer is joined from the pool's cut copies, not from the sentence, so a word cut to
        // 40 characters can still match its box.
        for (int i = 0; kept[i] != 0 && answerLength < kBoardSentenceWidth - 1; ++i) m_szAnswer[answerLength++] = kept[i];
        m_szAnswer[answerLength] = 0;
        sum += MeasureWithSpace(kept);
        return true;
    });
    // Taken before the decoys join, so there is one box per sentence word. After the shuffle
    // nothing marks a word as a decoy.
    m_nBoxCount = m_nPoolSize;

    // Decoys from random phrases while the width budget lasts. A phrase that gives no words costs a try,
    // so a lesson of punctuation alone cannot hold the board up.
    int decoys = 0;
    for (int tries = 0; tries < kDecoyTries && decoys < kBoardMaxDecoys && sum < kBoardWidthBudget; ++tries) {
        if (!g_pMindMapManager) break;
        char16_t phrase[kBoardSentenceWidth];
        CopyBounded(phrase, kBoardSentenceWidth, g_pMindMapManager->RandomPhraseText());
        StripPunctuation(phrase);
        SplitWords(phrase, hyphens, [&](const char16_t* word, int length) {
            if (decoys >= kBoardMaxDecoys) return false;
            char16_t cut[kBoardWordWidth];
            const int n = length < kBoardWordLength ? length : kBoardWordLength;
            for (int i = 0; i < n; ++i) cut[i] = word[i];
            cut[n] = 0;
            // The width is added before the test, so a word that does not fit also ends the outer
            // loop: at 60, a word of 5 makes 65, is left out, and no more phrases are tried.
            sum += MeasureWithSpace(cut);
            if (sum >= kBoardWidthBudget) return false;
            // Cannot find the pool full: at most 30 sentence words and 20 decoys make its 50
            // places.
            AddWord(word, length);
            ++decoys;
            return true;
        });
    }

    for (int i = 0; i < m_nPoolSize; ++i) {
        const int a = RandomInt(m_nPoolSize - 1);
        const int b = RandomInt(m_nPoolSize - 1);
        const BoardWord t = m_Words[a];
        m_Words[a] = m_Words[b];
        m_Words[b] = t;
    }
    for (int i = 0; i < m_nPoolSize; ++i) {
        if (g_pText3DManager) {
            g_pText3DManager->SetText(kMeasureLine, m_Words[i].szText);
            // This width leaves out the trailing space, because LayoutWords adds the gaps itself.
            m_Words[i].fWidth = g_pText3DManager->GetLineWidth(kMeasureLine);
        } else {
            m_Words[i].fWidth = 0;
        }
    }
    for (BoardWord& w : m_Words) w.bPlaced = 0;
    // CheckAnswer reads these texts, so words from the last board must not linger in them.
    for (BoardBox& b : m_Boxes) b.szText[0] = 0;
    LayoutWords();
    LayoutSlots();
}

// Works in two passes: the first finds how many words each row takes and sets its gap, the second
// places the words with those gaps. Needs the widths from Setup.
void CSentenceBuilder::LayoutWords() {
    const float defaultGap = g_pText3DManager ? g_pText3DManager->GetDoubleSpaceWidth() : 0.0f;
    for (float& gap : m_fRowGap) gap = defaultGap;
    float rowSum = 0;
    int k = 0, row = 0;
    for (int i = 0; i < m_nPoolSize; ++i) {
        const float width = m_Words[i].fWidth;
        if (rowSum + width >= kBoardRowWidth - static_cast<float>(k) * defaultGap) {
            const float free = kBoardRowWidth - rowSum;
            // A closed row of three or more words spreads its free width: four words of 12 in all
            // leave 4, shared as 4 / 5 = 0.8. Short or very empty rows keep the default gap, as
            // does the last row, which never closes here.
            if (row < kBoardMaxRows) m_fRowGap[row] = (k > 2 && free < 8.0f) ? free / static_cast<float>(k + 1) : defaultGap;
            ++row;
            rowSum = 0;
            k = 0;
        }
        rowSum += width;
        ++k;
    }

    // Half of the 16 units of a row, so the rows are centred on the point the camera looks at.
    const float left = (g_pCameraManager ? g_pCameraManager->GetLookAt()->x : 0.0f) - 8.0f;
    float x = left, y = 0.0f, run = 0;
    row = 0;
    for (int i = 0; i < m_nPoolSize; ++i) {
        BoardWord& w = m_Words[i];
        if (run + w.fWidth >= kBoardRowWidth) {
            run = 0;
            x = left;
            y -= 1.0f;
            ++row;
        }
        w.x = x;
        w.y = y;
        w.z = kBoardDepth;
        const float step = w.fWidth + m_fRowGap[row < kBoardMaxRows ? row : kBoardMaxRows - 1];
        x += step;
        run += step;
    }
}

void CSentenceBuilder::LayoutSlots() {
    const float width = m_nBoxCount <= 9 ? 6.29f / 22.0f : 4.0f / 22.0f;
    // Up to 9 boxes are about 0.286 wide, giving perRow 3 and a gap of about 0.046; more boxes are
    // about 0.182 wide, giving 5 and about 0.010. perRow stays above 1, so the division below is
    // sound.
    const int perRow = static_cast<int>(0.95f / width);
    const float gap = (0.95f - static_cast<float>(perRow) * width) / static_cast<float>(perRow - 1);
    float left = 0.02f, top = 0.15f, bottom = 0.245f;
    int row = 0;
    for (int i = 0; i < m_nBoxCount; ++i) {
        float right = left + width;
        if (right > 0.97f) {
            left = 0.02f;
            right = 0.02f + width;
            top = top + kBoxHeight + kBoxRowGap;
            bottom = top + kBoxHeight;
            ++row;
        }
        BoardBox& b = m_Boxes[i];
        b.box = {top, left, bottom, right};
        // The margin is half the gap between rows, so drop areas of neighbouring rows meet without
        // overlapping: the first ends at 0.26, where the second begins.
        b.dropArea = {top - kDropMargin, left, bottom + kDropMargin, right};
        b.nRow = row;
        left = right + gap;
    }
}

// --- dragging and dropping -------------------------------------------------------------------------

void CSentenceBuilder::DragWord(int word) {
    m_nDraggedWord = word;
    if (!g_pInputManager || !g_pCameraManager) return;
    float mx = 0, my = 0;
    g_pInputManager->GetMousePos(&mx, &my);
    // Near the window's edge the word stays put but is still held; the reference is kept too, so
    // it catches up when the mouse returns.
    if (mx < 0.05f || mx > 0.95f || my < 0.05f || my > 0.97f) return;
    BoardWord& w = m_Words[word];
    const float rx = std::sin(4.0f * g_pCameraManager->GetPickYaw()) * w.z;
    const float ry = std::tan(g_pCameraManager->GetPickPitch()) * w.z;
    // Moving by the change since the last reference keeps the word at the same offset from the
    // mouse, instead of jumping to it.
    w.x += rx - m_DragReference[0];
    w.y += ry - m_DragReference[1];
    m_DragReference[0] = rx;
    m_DragReference[1] = ry;
    // Frees the box for other words. The box keeps its old text until the next drop there, so the
    // texts are sure to match the placed words only when all boxes are taken.
    w.bPlaced = 0;
}

// Returns false only when the box under the mouse is taken, and the caller must then put the word
// back. Let go in the open, the word stays where it is and the result is true.
bool CSentenceBuilder::DropWord(int word) {
    m_bSolved = 0;
    float mx = 0, my = 0;
    if (g_pInputManager) g_pInputManager->GetMousePos(&mx, &my);
    int found = -1;
    for (int b = 0; b < m_nBoxCount; ++b) {
        const ScreenRect& r = m_Boxes[b].dropArea;
        if (mx > r.left && mx < r.right && my > r.top && my < r.bottom) {
            found = b;
            break;
        }
    }
    BoardWord& w = m_Words[word];
    if (found < 0) {
        w.bPlaced = 0;
        return true;
    }
    for (int i = 0; i < m_nPoolSize; ++i) {
        // The dragged word was unplaced by DragWord, so it does not block its own box.
        if (m_Words[i].bPlaced && m_Words[i].nBox == found) return false;
    }
    w.bPlaced = 1;
    w.nBox = found;
    CopyBounded(m_Boxes[found].szText, kBoardSentenceWidth, w.szText);
    int placed = 0;
    for (int i = 0; i < m_nPoolSize; ++i) placed += m_Words[i].bPlaced;
    // A box holds one placed word at most, so equal counts mean that every box is filled.
    if (placed == m_nBoxCount) m_bSolved = 1;
    return true;
}

void CSentenceBuilder::DrawBoxes() const {
    if (!g_pDrawManager) return;
    for (int b = 0; b < m_nBoxCount; ++b) {
        const ScreenRect& r = m_Boxes[b].box;
        g_pDrawManager->FillBox(r.top, r.left, r.bottom, r.right, 0x000000, 100);
    }
}

void CSentenceBuilder::UpdateAndDraw() {
    if (!m_bShown || !g_pText3DManager) return;
    DrawBoxes();
    SetDefaultRenderStates();
    CText3DManager& text = *g_pText3DManager;
    text.SetRenderStates();
    const bool held = g_pInputManager && g_pInputManager->IsLeftButtonHeld();
    // The words are drawn together: dragging between them moves words but touches no device state.
    text.BeginBatch();
    for (int i = 0; i < m_nPoolSize; ++i) {
        BoardWord& w = m_Words[i];
        text.SetText(kMeasureLine, w.szText);
        // A placed word is red or green once judged; before that it keeps the free words' colour, since
        // black letters vanish on the dark box it stands in.
        int style = m_nFreeStyle;
        if (w.bPlaced && (m_nPlacedStyle == 2 || m_nPlacedStyle == 3)) style = m_nPlacedStyle;
        text.SetCharColour(kMeasureLine, style, 0);
        text.SetCentred(kMeasureLine, false, 0.0f);
        text.SetPosition(kMeasureLine, w.x, w.y, w.z);
        text.DrawLine(kMeasureLine);
        // The hit test sees the line just positioned, so it must come before the next SetText. The
        // second condition keeps hold of a word when a fast mouse leaves it behind.
        if (held && m_bEnabled && (text.IsLineHit(kMeasureLine) || m_nDraggedWord == i)) {
            // The first word hit in pool order is taken; where words overlap, the others are left
            // alone until release.
            if (m_nDraggedWord == -1 && g_pCameraManager) {
                m_nDraggedWord = i;
                m_DragStart[0] = w.x;
                m_DragStart[1] = w.y;
                m_DragStart[2] = w.z;
                m_bDragStartPlaced = w.bPlaced;
                m_DragReference[0] = std::sin(4.0f * g_pCameraManager->GetPickYaw()) * w.z;
                m_DragReference[1] = std::tan(g_pCameraManager->GetPickPitch()) * w.z;
            }
            if (m_nDraggedWord == i) DragWord(i);
        }
    }
    text.EndBatch();
    if (!held && m_nDraggedWord != -1) {
        const int i = m_nDraggedWord;
        if (!DropWord(i)) {
            BoardWord& w = m_Words[i];
            w.x = m_DragStart[0];
            w.y = m_DragStart[1];
            w.z = m_DragStart[2];
            // nBox was not touched by the drag or the refused drop, so restoring this flag puts
            // the word back in its old box.
            w.bPlaced = m_bDragStartPlaced;
        }
        m_nDraggedWord = -1;
    }
}

// Compares letters only, not word borders, and a decoy spelled like a sentence word counts as that
// word. "The" and "cat" match "thecat".
bool CSentenceBuilder::CheckAnswer() const {
    char16_t joined[kBoardMaxBoxes * kBoardWordWidth];
    int n = 0;
    for (int b = 0; b < m_nBoxCount; ++b) {
        for (const char16_t* p = m_Boxes[b].szText; *p; ++p) {
            if (*p != u' ' && n < static_cast<int>(sizeof joined / sizeof joined[0]) - 1) joined[n++] = *p;
        }
    }
    joined[n] = 0;
    int i = 0;
    for (; joined[i] != 0 && m_szAnswer[i] != 0; ++i) {
        if (FoldAToZ(joined[i]) != FoldAToZ(m_szAnswer[i])) return false;
    }
    // True only if both texts end together, so a missing or extra tail fails.
    return joined[i] == m_szAnswer[i];
}
