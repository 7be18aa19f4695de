#pragma once

// The short English texts of the in-scene interface: captions of the text buttons with the alternate
// caption each shows in its other state, spare texts and labels (titles, prompts, answer messages).

constexpr int kInterfaceTextCount = 119;
constexpr int kInterfaceTextWidth = 101;  // 100 characters and the terminator
constexpr int kCaptionCount = 45;
constexpr int kAltCaptionFirst = 45;
constexpr int kSpareTextFirst = 90;
constexpr int kLabelFirst = 94;
constexpr int kLabelCount = 25;
constexpr int kLabelCorrectAnswer = 21;
constexpr int kLabelIncorrectAnswer = 22;

class CInterfaceText {
public:
    CInterfaceText();  // every text empty

    // Each getter gives the empty text for an index outside its range.
    const char16_t* GetCaption(int row) const;     // rows 0..44
    const char16_t* GetAltCaption(int row) const;  // rows 0..44
    // Spare text i is entry 90 + i: 0..3 are the spare texts proper, and the button panel's labels read
    // on into the labels (spare text 4 + i is label i), so 0..28 are answered.
    const char16_t* GetSpareText(int i) const;
    const char16_t* GetLabel(int i) const;  // labels 0..24

    bool LoadTexts();  // the table has no source but its defaults: false
    void SetDefaultTexts();

private:
    const char16_t* Entry(int first, int count, int i) const;

    char16_t m_szTexts[kInterfaceTextCount][kInterfaceTextWidth];
};

// Created at start-up after the other managers, deleted at shutdown.
extern CInterfaceText* g_pInterfaceText;
