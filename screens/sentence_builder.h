#pragma once
// The sentence board: the words of a sentence mixed with decoys from random phrases of the lesson,
// shuffled and laid out as 3D words in rows, one empty answer box per sentence word above them, the words
// dragged with the mouse and dropped into the boxes, and the filled boxes judged against the sentence.
#include <cstdint>

#include "rlib/screen_rect.h"
#include "screens/screen_types.h"

constexpr int kBoardSentenceWidth = 76;
constexpr int kBoardWordWidth = 50;
constexpr int kBoardWordLength = 40;  // what one 3D text line can show
constexpr int kBoardMaxWords = 50;
constexpr int kBoardMaxBoxes = 30;
constexpr int kBoardMaxDecoys = 20;
constexpr int kBoardMaxRows = kBoardMaxWords;  // a row gap for every row the pool can fill
constexpr float kBoardWidthBudget = 64.0f;
constexpr float kBoardRowWidth = 16.0f;
constexpr float kBoardDepth = 20.0f;

struct BoardWord {
    char16_t szText[kBoardWordWidth];
    float fWidth;
    float x, y, z;
    uint8_t bPlaced;
    int32_t nBox;
};

struct BoardBox {
    ScreenRect box;
    ScreenRect dropArea;
    int32_t nRow;
    char16_t szText[kBoardSentenceWidth];
};

class CSentenceBuilder {
public:
    CSentenceBuilder();

    void Init(ScreenId owner);
    void Setup(const char16_t* sentence);
    void UpdateAndDraw();
    bool IsActive() const { return m_bShown && m_bEnabled; }
    void Show() { m_bShown = m_bEnabled = 1; }
    void Hide() { m_bShown = 0; }
    void SetEnabled(bool on) { m_bEnabled = on ? 1 : 0; }
    void SetFreeWordStyle(int state) { m_nFreeStyle = state; }
    void SetPlacedWordStyle(int state) { m_nPlacedStyle = state; }
    bool TakeSolved();
    bool CheckAnswer() const;

    // What the board holds, for the screen's tests and the benchmark.
    bool IsShown() const { return m_bShown != 0; }
    bool IsEnabled() const { return m_bEnabled != 0; }
    int GetPoolSize() const { return m_nPoolSize; }
    int GetBoxCount() const { return m_nBoxCount; }
    int GetDraggedWord() const { return m_nDraggedWord; }
    int GetFreeStyle() const { return m_nFreeStyle; }
    int GetPlacedStyle() const { return m_nPlacedStyle; }
    const char16_t* GetSentence() const { return m_szSentence; }
    const BoardWord& GetWord(int i) const { return m_Words[i]; }
    BoardWord& EditWord(int i) { return m_Words[i]; }
    const BoardBox& GetBox(int i) const { return m_Boxes[i]; }
    float GetRowGap(int row) const { return m_fRowGap[row]; }
    // A word let go over a box as the mouse would: the drop rules without the mouse.
    bool DropWord(int word);

private:
    void StripPunctuation(char16_t* text) const;
    void ReplaceHyphens(char16_t* text) const;
    bool AddWord(const char16_t* word, int length);
    float MeasureWithSpace(const char16_t* word) const;
    void LayoutWords();
    void LayoutSlots();
    void DragWord(int word);
    void DrawBoxes() const;

    int32_t m_nOwner = 0;
    uint8_t m_bEnabled = 0;
    uint8_t m_bShown = 0;
    int32_t m_nDraggedWord = -1;
    char16_t m_szSentence[kBoardSentenceWidth];
    int32_t m_nFreeStyle = 4;
    int32_t m_nPlacedStyle = 4;
    BoardWord m_Words[kBoardMaxWords];
    float m_DragStart[3] = {0, 0, 0};
    uint8_t m_bDragStartPlaced = 0;
    int32_t m_nPoolSize = 0;
    int32_t m_nBoxCount = 0;
    BoardBox m_Boxes[kBoardMaxBoxes];
    uint8_t m_bSolved = 0;
    float m_DragReference[2] = {0, 0};
    float m_fRowGap[kBoardMaxRows];
    // The sentence's words joined, as the boxes must spell them.
    char16_t m_szAnswer[kBoardSentenceWidth];
};
