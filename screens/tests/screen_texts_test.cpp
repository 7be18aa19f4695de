/*
 * Checks what a screen draws by handing it a canvas that records each text with its colour, scale
 * and position. The screen draws its own texts on that canvas, and the hint manager, reached
 * through a global, is built on the same one, so a tip's first line appears as the first recorded
 * text. Recorded texts pile up until they are cleared, so a test that looks at several frames
 * empties the list before each new one. Tips depend on flags and a step number kept in the screen,
 * which makes the order of the calls part of each test.
 */
#include <gtest/gtest.h>

#include "data/options_data.h"
#include "data/screen_settings.h"
#include "screens/hint_manager.h"
#include "screens/tests/recording_canvas.h"
#include "screens/tests/screen_fixture.h"

namespace {

class ScreenTextsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        SetDefaultScreenSettings(g_ScreenSettings);
        g_OptionsData.bHints = 1;
        g_pHintManager = &m_hints;
        m_screen.SetCanvas(&m_canvas);
    }
    void TearDown() override {
        // The global points at a member of this fixture, so it is cleared before that member is
        // destroyed.
        g_pHintManager = nullptr;
        g_OptionsData.bHints = 0;
        ScreenTest::TearDown();
    }
    // The first line of the hint drawn this frame, or "" for none.
    std::string Hint() const { return m_canvas.texts.empty() ? "" : m_canvas.texts[0].text; }

    // Declared ahead of the hint manager, which takes its address, so the canvas is built first
    // and destroyed last.
    RecordingCanvas m_canvas;
    CHintManager m_hints{&m_canvas};
    CPendingScreen m_screen{kPronunciationScreenId};
};

TEST_F(ScreenTextsTest, TextHelpersUseTheScreensColoursAndCentreOnTheMeasuredWidth) {
    // Two different colours tell the indexes apart: settings text and shadow text take index 0,
    // centred text takes index 1.
    g_ScreenSettings.colours[kPronunciationScreenId][0] = 0xFF000010;
    g_ScreenSettings.colours[kPronunciationScreenId][1] = 0xFF000020;
    m_screen.DrawSettingsText(0.1f, 0.2f, u"abc", 2.0f, 2.0f);
    m_screen.DrawGreenText(0.3f, 0.4f, u"ok");
    // Centring starts the text half its width left of the middle: 0.5 - 0.1 / 2 = 0.45. At scale 2
    // the same ten letters are 0.2 wide and start at 0.4.
    m_screen.DrawCentredText(2, 0.5f, u"abcdefghij");  // 0.1 wide
    m_screen.DrawCentredShadowText(0.6f, u"abcdefghij", 2.0f);  // 0.2 wide
    ASSERT_EQ(m_canvas.texts.size(), 4u);
    EXPECT_EQ(m_canvas.texts[0].colour, 0xFF000010u);
    EXPECT_FLOAT_EQ(m_canvas.texts[0].scale, 2.0f);
    EXPECT_EQ(m_canvas.texts[1].colour, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(m_canvas.texts[1].scale, 1.0f);
    EXPECT_EQ(m_canvas.texts[2].slot, 2);
    EXPECT_FLOAT_EQ(m_canvas.texts[2].x, 0.45f);
    EXPECT_EQ(m_canvas.texts[2].colour, 0xFF000020u);
    EXPECT_FLOAT_EQ(m_canvas.texts[3].x, 0.4f);
    EXPECT_TRUE(m_canvas.texts[3].shadow);
    EXPECT_EQ(m_canvas.texts[3].colour, 0xFF000010u);
    // Shadow and scale must be back at their defaults, or the next text drawn on the canvas would
    // inherit them.
    EXPECT_FALSE(m_canvas.shadow);
    EXPECT_FLOAT_EQ(m_canvas.scale, 1.0f);
}

TEST_F(ScreenTextsTest, SentenceTipsShowWhileRunningUntilAWordIsClicked) {
    m_screen.UpdateSentenceTips();
    EXPECT_EQ(Hint(), "");
    m_screen.SetRunning(true);
    m_screen.UpdateSentenceTips();
    EXPECT_EQ(Hint(), "Drag words from the bottom of the screen into the boxes to make the answer at the top.");
    m_canvas.texts.clear();
    m_screen.NoteWordClicked();
    m_screen.UpdateSentenceTips();
    EXPECT_EQ(Hint(), "");
}

TEST_F(ScreenTextsTest, PronunciationTipsFollowTheLearnersSteps) {
    struct Step {
        const char* name;
        void (*act)(CScreen&);
        bool capture;
        const char* hint;
    };
    // All rows act on the same screen, so flags add up and the order matters. The row without a
    // microphone sets no flag; only its capture argument hides the recording tip. Setting the
    // recording flag and then clearing it counts as having recorded, which differs from never
    // having started.
    const Step steps[] = {
        {"not started", [](CScreen&) {}, true,
         "Click on Start to practice pronouncing the words in your current list, or"},
        {"started", [](CScreen& s) { s.NoteStartPressed(); s.SetRunning(true); }, true,
         "Click on the waveform to hear it. To listen to part of it move the cursor onto the wave,"},
        {"waveform clicked", [](CScreen& s) { s.NoteWaveformClicked(); }, true,
         "If you have a microphone,  click on Record and speak into it to record your voice."},
        {"no microphone", [](CScreen&) {}, false, ""},
        {"recording", [](CScreen& s) { s.SetRecordingFlag(true); }, true, "Click on Stop to stop recording."},
        {"recorded", [](CScreen& s) { s.SetRecordingFlag(false); }, true,
         "After recording, click on Listen to hear your recorded voice. To hear a part only of your"},
        {"played", [](CScreen& s) { s.NoteRecordingPlayed(); }, true, ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        m_canvas.texts.clear();
        step.act(m_screen);
        m_screen.UpdatePronunciationTips(step.capture);
        EXPECT_EQ(Hint(), step.hint);
    }
}

TEST_F(ScreenTextsTest, EditorTipsAdvanceOnReleasesWaitForTheFirstDragAndWrapAfterTheFifth) {
    struct Frame {
        bool shift, released;
        const char* hint;
        int stepAfter;
    };
    // The hint belongs to the step before the release is counted: the third row still shows step 0
    // and leaves step 1 behind. With shift held, the release shows the multiple-selection tip and
    // does not advance. In the last row step 1 holds despite the release, since nothing has been
    // dragged yet.
    const Frame frames[] = {
        {false, false, "Select a word from the lower list with a left mouse click. When selected a word will", 0},
        {true, true,
         "Drag more than one shape by keeping the shift key held down, and selecting multiple", 0},
        {false, true, "Select a word from the lower list with a left mouse click. When selected a word will", 1},
        {false, true, "Drag the text by placing the mouse onto it and holding down the left button. Scale by", 1},
    };
    for (const Frame& f : frames) {
        m_canvas.texts.clear();
        m_screen.UpdateEditorTips(f.shift, f.released);
        EXPECT_EQ(Hint(), f.hint);
        EXPECT_EQ(m_screen.GetTipStep(), f.stepAfter);
    }
    m_screen.NoteOtherSelected(true);  // a picture was dragged
    // Six releases run through steps 1 to 5 and then 0, which leaves step 1 again. Step 1 now has
    // the picture wording instead of the text one.
    const char* rest[] = {
        "Drag a picture by placing the mouse onto it and holding down the left button.",
        "Once you have made your list, click on Test List to hear the words spoken and",
        "Words and phrases can also be selected and used by using the Text button.",
        "Add shapes using the Shapes button on the bottom of the screen.",
        "Pictures, shapes and text can be deleted using the keyboard Delete key.",
        "Select a word from the lower list with a left mouse click. When selected a word will",
    };
    for (const char* hint : rest) {
        m_canvas.texts.clear();
        m_screen.UpdateEditorTips(false, true);
        EXPECT_EQ(Hint(), hint);
    }
    EXPECT_EQ(m_screen.GetTipStep(), 1);
}

}  // namespace
