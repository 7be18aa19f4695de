/*
 * Keeps the interface texts in one table of fixed-width entries and hands out pointers into it.
 * Captions take entries 0 to 44, their alternates 45 to 89, spare texts 90 to 93 and labels 94 to
 * 118. The constructor leaves every entry empty, so the getters give empty texts until
 * SetDefaultTexts has copied the built-in English ones in. Each getter passes its group's first
 * entry and size to Entry, which does the range check.
 */
#include "data/interface_text.h"

#include "data/wide_text.h"

namespace {

struct CaptionPair {
    const char16_t* caption;
    const char16_t* alternate;
};

// The position is the row number that GetCaption takes, so the order must stay. Row 21 is empty in
// both states but holds its place, which keeps "Ok" at row 22. A row left out would still compile,
// shift the later ones and leave null pointers in the last.
constexpr CaptionPair kCaptions[kCaptionCount] = {
    {u"Help", u"Help"},
    {u"Start", u"Stop"},
    {u"Shuffle", u"Shuffle"},
    {u"Male", u"Female"},
    {u"Record", u"Stop"},
    {u"Play Voice", u"Playing Voice"},
    {u"Timed test off", u"Timed test on"},
    {u"Listen", u"Stop Listen"},
    {u"Continue", u"Continue"},
    {u"Edit list", u"Edit list"},
    {u"Save topic", u"Save topic"},
    {u"Set lists to default", u"Lists reset"},
    {u"Standard colours", u"Standard colours"},
    {u"Learning Games", u"Learning Games"},
    {u"Yes.", u"Yes."},
    {u"No.", u"No."},
    {u"Next", u"Next"},
    {u"Previous", u"Previous"},
    {u"Start", u"Stop"},
    {u"Play All Lists", u"Stop"},
    {u"View Order", u"View Order"},
    {u"", u""},
    {u"Ok", u"Ok"},
    {u"Close", u"Close"},
    {u"Don't show description on the title screen.", u"Show description on the title screen."},
    {u"Don't show hints", u"Show hints"},
    {u"Don't show sky as background.", u"Show sky as background."},
    {u"Record Demo.", u"RECORDING Demo."},
    {u"View Demo", u"Showing Demo"},
    {u"A man speaking.", u"A woman speaking. "},
    {u"Alternate between male and female speech.", u"Listen only  too :- "},
    {u"Next word", u"Next word"},
    {u"Previous word", u"Previous word"},
    {u"Shapes", u"Shapes"},
    {u"Delete object", u"Delete object"},
    {u"Text", u"Text"},
    {u"Using Tavelion", u"Using Tavelion"},
    {u"Change List", u"Change List"},
    {u"About", u"About"},
    {u"Hints Off", u"Hints On"},
    {u"Pictures", u"Pictures"},
    {u"Test All", u"Stop"},
    {u"Start", u"Stop"},
    {u"Previous", u"Previous"},
    {u"Next", u"Next"},
};

// Indexed by label number: the two answer messages must stay at 21 and 22 to match
// kLabelCorrectAnswer and kLabelIncorrectAnswer.
constexpr const char16_t* kLabels[kLabelCount] = {
    u"Language Topics",
    u"Installed Languages",
    u"Enter a new username or select",
    u"an existing name from the list.",
    u"Select male or female voice",
    u"Speech volume",
    u"Set speech speed",
    u"Interface volume",
    u"Time allowed",
    u"Set timed tests",
    u"Your Score",
    u"Enter username",
    u"Mindmap english text colour",
    u"Mindmap other text colour",
    u"Playing Screen",
    u"Playing Topic",
    u"Testing Screen",
    u"Testing Topic",
    u"Save changes ?",
    u"No Language topics loaded",
    u"There are no words attached to this flag. Add words using the Edit Mindmap screen.",
    u"Correct Answer",
    u"Incorrect Answer",
    u"",
    u"Language",
};

// 94 + 25 = 119: the labels end the table, so GetSpareText can run from entry 90 to the last
// label.
static_assert(kLabelFirst + kLabelCount == kInterfaceTextCount);

}  // namespace

CInterfaceText::CInterfaceText() : m_szTexts{} {}

// The index is checked within its group before `first` is added, so caption row 45 gives the empty
// text and not alternate 0. The pointer leads into the table: a later SetDefaultTexts changes the
// text behind it.
const char16_t* CInterfaceText::Entry(int first, int count, int i) const {
    return i >= 0 && i < count ? m_szTexts[first + i] : u"";
}

const char16_t* CInterfaceText::GetCaption(int row) const { return Entry(0, kCaptionCount, row); }

const char16_t* CInterfaceText::GetAltCaption(int row) const {
    return Entry(kAltCaptionFirst, kCaptionCount, row);
}

const char16_t* CInterfaceText::GetSpareText(int i) const {
    return Entry(kSpareTextFirst, kInterfaceTextCount - kSpareTextFirst, i);
}

const char16_t* CInterfaceText::GetLabel(int i) const { return Entry(kLabelFirst, kLabelCount, i); }

bool CInterfaceText::LoadTexts() { return false; }

void CInterfaceText::SetDefaultTexts() {
    for (int row = 0; row < kCaptionCount; ++row) {
        WideCopy(m_szTexts[row], kInterfaceTextWidth, kCaptions[row].caption);
        WideCopy(m_szTexts[kAltCaptionFirst + row], kInterfaceTextWidth, kCaptions[row].alternate);
    }
    // The spare texts have no defaults; a terminator in the first place is enough to empty them.
    for (int i = kSpareTextFirst; i < kLabelFirst; ++i) m_szTexts[i][0] = 0;
    for (int i = 0; i < kLabelCount; ++i) WideCopy(m_szTexts[kLabelFirst + i], kInterfaceTextWidth, kLabels[i]);
}
