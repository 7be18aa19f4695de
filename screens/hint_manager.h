#pragma once
#include <cstdint>

#include "screens/screen_types.h"

class ScreenCanvas;

// Longest hint line kept, terminator included; a longer text is cut to it.
constexpr int kHintLineCapacity = 100;

// The instruction hints of the screens: one or two lines of English centred near the top of the view in
// the screen's text colour, or a line in the status bar, each only while the hints option is on; and the
// pages of the introduction. The screens' tip sequencers pick which hint fits what the learner did.
class CHintManager {
public:
    CHintManager() = default;
    explicit CHintManager(ScreenCanvas* canvas) : m_pCanvas(canvas) {}

    void Init();
    bool AreHintsOn() const;
    bool SetSettingsIndex(ScreenId screen);
    ScreenId GetSettingsIndex() const { return m_nSettingsRow; }

    // A line centred across the view at height y; returns its left x. A line wider than the view is cut
    // at its end until it fits.
    float DrawCentredLine(float y, const char16_t* text, float xScale, float yScale);
    void DrawLine(float x, float y, const char16_t* text, float xScale, float yScale);

    void ShowGamesHint(ScreenId screen);
    void ShowPlayAllListsHint(ScreenId screen);
    void ShowListenStartHint(ScreenId screen);
    void ShowClickWordHint(ScreenId screen);
    void ShowSentenceHint(ScreenId screen);
    void ShowWaveformHint(ScreenId screen);
    void ShowPronounceStartHint(ScreenId screen);
    void ShowRecordHint(ScreenId screen);
    void ShowListenHint(ScreenId screen);
    void ShowStopHint(ScreenId screen);
    void ShowDragTextHint(ScreenId screen);
    void ShowDragPictureHint(ScreenId screen);
    void ShowDragShapesHint(ScreenId screen);
    void ShowTestListHint(ScreenId screen);
    void ShowAddShapesHint(ScreenId screen);
    void ShowDeleteHint(ScreenId screen);
    void ShowSelectWordHint(ScreenId screen);
    void ShowTextButtonHint(ScreenId screen);
    void ShowGalleryHint(ScreenId screen);
    void ShowGalleryFullHint(ScreenId screen);  // drawn whether or not hints are on
    void ShowOwnPicturesHint(ScreenId screen);
    void ShowEditWordsHint(ScreenId screen);

    void ShowSelectListStatus(ScreenId screen);
    void ShowWordPickerStatus(ScreenId screen);

    // Introduction pages; the flag and the page number are fields of the options.
    bool IsIntroOn() const;
    void SetIntroOn(bool on);
    int GetIntroPage() const;
    void NextIntroPage();
    bool IsLastIntroPage() const;
    void PreviousIntroPage();
    void DrawIntro(ScreenId screen);
    void DrawIntroBackdrop();
    void DrawAddObjectsPage();
    void DrawDeleteObjectsPage();
    void ClearCounter() { m_nCounter = 0; }

private:
    ScreenCanvas& Canvas() const;
    uint32_t RowColour(int column) const;
    // Stores the row and, when shown is true, draws first (and second, at the first's left x).
    void ShowHintLines(ScreenId screen, bool shown, const char16_t* first, float firstY,
                       const char16_t* second = nullptr, float secondY = 0.0f);
    void ShowTestedHint(ScreenId screen, const char16_t* first, float firstY, const char16_t* second = nullptr,
                        float secondY = 0.0f);

    ScreenCanvas* m_pCanvas = nullptr;
    ScreenId m_nSettingsRow = 0;
    uint8_t m_bFlags[2] = {};
    int32_t m_nCounter = 0;
};

// Created at start-up after the interface texts, deleted at shutdown.
extern CHintManager* g_pHintManager;
