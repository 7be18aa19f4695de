/*
 * Checks what the hint manager sends to its canvas and to the status bar. The fixture hands the
 * manager a recording canvas and sets the global options and colours it reads; the tests then call
 * its methods and compare the recorded strings, positions and colours. The canvas keeps adding to
 * its record, so a test clears the texts before it looks at a later drawing by index. Positions
 * are fractions of the view, and a character counts as 0.01 of the width at scale 1.
 */
#include "screens/hint_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "data/options_data.h"
#include "data/screen_settings.h"
#include "screens/tests/recording_canvas.h"
#include "screens/tests/screen_fixture.h"

namespace {

class HintManagerTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        SetDefaultScreenSettings(g_ScreenSettings);
        // The switches and the page number are globals that the manager works on directly, so they
        // get known values here before Init and before any test body runs.
        g_OptionsData.bHints = 1;
        g_OptionsData.bIntroOn = 0;
        g_OptionsData.nIntroPage = 0;
        m_hints.Init();
    }
    void TearDown() override {
        // The options outlive the fixture, so hints are switched off again for whatever test runs
        // next in the same process.
        g_OptionsData.bHints = 0;
        ScreenTest::TearDown();
    }

    // Must stay declared before the manager, which takes its address: members are built in this
    // order and destroyed in reverse, so the canvas outlives its user.
    RecordingCanvas m_canvas;
    CHintManager m_hints{&m_canvas};
};

struct HintCase {
    const char* name;
    // A pointer to member lets one loop call each hint method of the table on the fixture's
    // manager.
    void (CHintManager::*show)(ScreenId);
    const char* first;
    float firstY;
    const char* second;  // nullptr for a one-line hint
    float secondY;
};

const HintCase kHints[] = {
    {"games", &CHintManager::ShowGamesHint,
     "Use the learning games to test yourself on the words and phrases in your list.", 0.06f,
     "Select a game from the menu and click on Open.", 0.09f},
    {"click word", &CHintManager::ShowClickWordHint, "Click on a word to hear it.", 0.08f, nullptr, 0},
    {"sentence", &CHintManager::ShowSentenceHint,
     "Drag words from the bottom of the screen into the boxes to make the answer at the top.", 0.07f,
     "To drag hold the left mouse key down when the mouse is over the word.", 0.1f},
    {"record", &CHintManager::ShowRecordHint,
     "If you have a microphone,  click on Record and speak into it to record your voice.", 0.08f, nullptr, 0},
    {"drag text", &CHintManager::ShowDragTextHint,
     "Drag the text by placing the mouse onto it and holding down the left button. Scale by", 0.06f,
     "selecting with a left click and dragging from the edge. ", 0.09f},
    {"stop", &CHintManager::ShowStopHint, "Click on Stop to stop recording.", 0.07f, nullptr, 0},
};

// The first line is centred by its length. "Click on a word to hear it." has 27 characters, so it
// is 0.27 wide and starts at (1 - 0.27) / 2 = 0.365. A second line reuses that x whatever its own
// length.
TEST_F(HintManagerTest, HintsAreCentredWithTheSecondLineAtTheFirstLinesLeftEdge) {
    g_ScreenSettings.colours[kSpellWordsScreenId][kActiveTextColour] = 0xFF123456;
    for (const HintCase& c : kHints) {
        SCOPED_TRACE(c.name);
        m_canvas.texts.clear();
        (m_hints.*c.show)(kSpellWordsScreenId);
        EXPECT_EQ(m_hints.GetSettingsIndex(), kSpellWordsScreenId);
        ASSERT_EQ(m_canvas.texts.size(), c.second ? 2u : 1u);
        const RecordingCanvas::Text& first = m_canvas.texts[0];
        EXPECT_EQ(first.text, c.first);
        EXPECT_FLOAT_EQ(first.y, c.firstY);
        EXPECT_FLOAT_EQ(first.x, (1.0f - 0.01f * static_cast<float>(first.text.size())) / 2.0f);
        EXPECT_EQ(first.colour, 0xFF123456u);
        if (c.second) {
            EXPECT_EQ(m_canvas.texts[1].text, c.second);
            EXPECT_FLOAT_EQ(m_canvas.texts[1].y, c.secondY);
            EXPECT_FLOAT_EQ(m_canvas.texts[1].x, first.x);  // not centred itself
        }
        EXPECT_FLOAT_EQ(m_canvas.scale, 1.0f);
    }
}

TEST_F(HintManagerTest, WithHintsOffOnlyTheGalleryFullHintDrawsAndTheStatusBarIsLeftAlone) {
    g_OptionsData.bHints = 0;
    // A marker text: if a status method wrote anything at all while hints are off, the comparison
    // below would fail.
    m_frame.status = "unchanged";
    for (const HintCase& c : kHints) (m_hints.*c.show)(kEditMindmapScreenId);
    m_hints.ShowSelectListStatus(kMainMenuScreenId);
    m_hints.ShowWordPickerStatus(kEditMindmapScreenId);
    EXPECT_TRUE(m_canvas.texts.empty());
    EXPECT_EQ(m_frame.status, "unchanged");

    // This hint ignores the option, so its two lines appear although bHints is still 0.
    m_hints.ShowGalleryFullHint(kEditMindmapScreenId);
    ASSERT_EQ(m_canvas.texts.size(), 2u);
    EXPECT_EQ(m_canvas.texts[0].text,
              "Maximum pictures loaded. To delete a picture left click on the icon to select it,");
}

TEST_F(HintManagerTest, StatusBarHintsGoToTheStatusBarWhenHintsAreOn) {
    m_hints.ShowSelectListStatus(kMainMenuScreenId);
    EXPECT_EQ(m_frame.status, "Select a list to learn");
    m_hints.ShowWordPickerStatus(kEditMindmapScreenId);
    EXPECT_EQ(m_frame.status, "Select text from the list box and drag and drop to add a word to your list");
    EXPECT_TRUE(m_canvas.texts.empty());
}

TEST_F(HintManagerTest, ALineWiderThanTheViewIsCutToFitAndNeverPastItsBuffer) {
    // 150 characters are longer than the line buffer: the line keeps what the buffer holds.
    std::u16string longText(150, u'a');
    // At scale 0.5 a character takes 0.005, so all 150 would need only 0.75 of the view. The width
    // is no limit here, only the buffer, which keeps one place for the terminator.
    const float x = m_hints.DrawCentredLine(0.2f, longText.c_str(), 0.5f, 0.5f);
    ASSERT_EQ(m_canvas.texts.size(), 1u);
    EXPECT_EQ(m_canvas.texts[0].text, std::string(kHintLineCapacity - 1, 'a'));
    EXPECT_FLOAT_EQ(x, (1.0f - 0.005f * (kHintLineCapacity - 1)) / 2.0f);
    // At scale 1.5 a character takes 0.015 of the view: 66 fit, the 67th would pass the edge.
    m_canvas.texts.clear();
    // 66 characters are 0.99 wide, which leaves a left edge of 0.005. Centring the uncut text
    // would give a negative x.
    const float cutX = m_hints.DrawCentredLine(0.2f, longText.c_str(), 1.5f, 1.5f);
    EXPECT_EQ(m_canvas.texts[0].text, std::string(66, 'a'));
    EXPECT_GE(cutX, 0.0f);
    // DrawLine cuts at the buffer too.
    m_canvas.texts.clear();
    m_hints.DrawLine(0.1f, 0.3f, longText.c_str(), 1.0f, 1.0f);
    EXPECT_EQ(m_canvas.texts[0].text.size(), static_cast<size_t>(kHintLineCapacity - 1));
}

TEST_F(HintManagerTest, IntroPagesStepBetweenZeroAndSevenAndWrapBelowZeroToEight) {
    // Ten steps from page 0 show that going forward stops at 7 and does not wrap.
    for (int i = 0; i < 10; ++i) m_hints.NextIntroPage();
    EXPECT_EQ(m_hints.GetIntroPage(), 7);
    EXPECT_TRUE(m_hints.IsLastIntroPage());
    g_OptionsData.nIntroPage = 0;
    // Going back from 0 lands on 8, a page that stepping forward does not reach; both 7 and 8
    // count as the last one.
    m_hints.PreviousIntroPage();
    EXPECT_EQ(m_hints.GetIntroPage(), 8);
    EXPECT_TRUE(m_hints.IsLastIntroPage());
}

TEST_F(HintManagerTest, OnlyPageTwoOfTheIntroductionHasTextAndOnlyWhileTheIntroIsOn) {
    // The page alone is not enough: SetUp left the intro off, so neither the backing box nor the
    // text is drawn.
    g_OptionsData.nIntroPage = 2;
    m_hints.DrawIntro(kMainMenuScreenId);
    EXPECT_TRUE(m_canvas.boxes.empty());
    EXPECT_TRUE(m_canvas.texts.empty());

    m_hints.SetIntroOn(true);
    g_ScreenSettings.colours[kMainMenuScreenId][kSecondTextColour] = 0xFF0000AA;
    m_hints.DrawIntro(kMainMenuScreenId);
    ASSERT_EQ(m_canvas.boxes.size(), 1u);
    EXPECT_EQ(m_canvas.boxes[0].alpha, 80u);
    ASSERT_EQ(m_canvas.texts.size(), 4u);
    EXPECT_EQ(m_canvas.texts[0].text, "Two well known memory aids are:");
    EXPECT_EQ(m_canvas.texts[0].colour, 0xFF0000AAu);
    EXPECT_EQ(m_canvas.texts[1].colour, 0xFFFFFFFFu);
    EXPECT_EQ(m_canvas.texts[3].text, "interactive 3d environment.");
    EXPECT_EQ(m_canvas.texts[3].colour, 0xFF0000AAu);

    // The page number is written straight into the options, past the stepping methods, so that 8
    // can be tried as well.
    for (int page : {0, 1, 3, 7, 8}) {
        m_canvas.texts.clear();
        g_OptionsData.nIntroPage = page;
        m_hints.DrawIntro(kMainMenuScreenId);
        EXPECT_TRUE(m_canvas.texts.empty()) << page;
    }
}

}  // namespace
