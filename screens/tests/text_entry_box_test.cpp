// The text entry box: its answer check as a table, and its keys as scripted frames of the input manager.
#include "screens/text_entry_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/options_data.h"
#include "data/screen_settings.h"
#include "rlib/display_device.h"
#include "rlib/engine_assembly_rlib.h"
#include "rlib/input_manager.h"
#include "rlib/timer.h"
#include "rlib/virtual_keys.h"
#include "screens/run_state.h"

namespace {

// One row of the answer table. The flag stands beside the two texts because the same pair can give
// opposite results: "como estas" against its accented form matches with accents ignored and fails
// with accents checked.
struct MatchCase {
    const char16_t* typed;
    const char16_t* answer;
    bool checkAccents;
    bool matches;
};

// Each rule of the comparison has a row that passes and, where the rule has a limit, one that
// fails just beyond it. With accents ignored, U+00C9 is lowered to U+00E9 and then stripped to e,
// so "el" matches, while U+00C1 is left alone, so neither "arbol" nor its lower-case accented
// spelling matches.
TEST(MatchesAnswerTest, ForgivesWhatTheGameForgivesAndNothingElse) {
    const MatchCase cases[] = {
        {u"como estas", u"\u00BFC\u00F3mo est\u00E1s?", false, true},
        {u"como estas", u"\u00BFC\u00F3mo est\u00E1s?", true, false},
        {u"c\u00F3mo est\u00E1s", u"\u00BFC\u00F3mo est\u00E1s?", true, true},    // accents typed right
        {u"COMO ESTAS", u"como estas", true, true},                             // A to Z fold either way
        {u"el", u"\u00C9l", false, true},                                       // lowered, then stripped
        {u"\u00E9l", u"\u00C9l", true, true},                                   // lowered only
        {u"arbol", u"\u00C1rbol", false, false},                                // U+00C1 is kept as it is
        {u"\u00E1rbol", u"\u00C1rbol", false, false},                           // and not case-folded
        {u"nino", u"ni\u00F1o", false, true},
        {u"nino", u"ni\u00F1o", true, false},
        {u"NI\u00D1O", u"ni\u00F1o", false, false},                             // U+00D1 never folds
        {u"dont", u"don't", false, true},
        {u"dont", u"don\u2019t", false, true},
        {u"a b c", u"abc", false, true},
        {u"a-b.c,!", u"abc", false, true},
        {u"\u00A1hola!", u"hola", false, true},
        {u"hola\t", u"hola", false, true},                                      // trailing tab is cut
        {u"ho\tla", u"hola", false, false},                                     // an inner tab is not
        {u"hola \r\n", u"hola", false, true},
        {u"", u"", false, true},
        {u"", u"?!", false, true},                                              // nothing left on either side
        {u"", u"hola", false, false},
        {u"hol", u"hola", false, false},
        {u"holas", u"hola", false, false},
        {u"pingu\u00FCino", u"PINGU\u00DCINO", true, true},                     // U+00DC lowered to U+00FC
    };
    for (const MatchCase& c : cases) {
        // The pointer difference gives the row's index, so a failure names the row. EXPECT rather
        // than ASSERT lets the remaining rows run.
        EXPECT_EQ(CTextEntryBox::MatchesAnswer(c.typed, c.answer, c.checkAccents), c.matches)
            << "case " << (&c - cases) << ", accents " << c.checkAccents;
    }
}

// Uses the member overload, which compares the box's own text, here empty, with the answer given.
// The answer "." passes because nothing is left of it once its punctuation is dropped.
TEST(MatchesAnswerTest, TheBoxReadsTheCheckAccentsOption) {
    CTextEntryBox box;
    TextEntryTemplate empty{};
    empty.nMaxLength = kEntryMaxLength;
    box.Init(kSpellWordsScreenId, empty);
    g_OptionsData.bCheckAccents = 0;
    EXPECT_TRUE(box.MatchesAnswer(u""));
    EXPECT_FALSE(box.MatchesAnswer(u"s\u00ED"));
    g_OptionsData.bCheckAccents = 1;
    EXPECT_TRUE(box.MatchesAnswer(u"."));
    // The options are global and outlive this test, so the flag goes back to 0 for the tests that
    // run after it.
    g_OptionsData.bCheckAccents = 0;
}

// 400 letters match 255 of the same letter, so no more than the first 255 characters of the typed
// text take part in the comparison.
TEST(MatchesAnswerTest, TextsLongerThanTheWorkingBuffersAreCutNotOverrun) {
    const std::u16string longText(400, u'a');
    EXPECT_TRUE(CTextEntryBox::MatchesAnswer(longText.c_str(), longText.c_str(), false));
    EXPECT_TRUE(CTextEntryBox::MatchesAnswer(longText.c_str(), std::u16string(255, u'a').c_str(), false));
}

// --- keys ------------------------------------------------------------------------------------------

uint32_t g_nowMs = 1000;
// The engine's timer reads this instead of real time, so a test decides exactly how many
// milliseconds pass between frames.
uint32_t ScriptClock() { return g_nowMs; }

// One step of a script: a character typed, or a key pressed (and released after the frame).
struct Key {
    // Zero in either field means that this kind of input is absent. With both zero, as in K(0),
    // the step is a frame without input that only lets time pass.
    char16_t typed;
    uint8_t vkey;
};
Key T(char16_t c) { return {c, 0}; }
Key K(uint8_t key) { return {0, key}; }

class TextEntryKeysTest : public ::testing::Test {
protected:
    // The managers are added, then created, then initialised, and the clock is set before the
    // timer can read it. A failed ASSERT here keeps the test body from running with null managers.
    void SetUp() override {
        g_nowMs = 1000;
        g_rcViewClient = {0, 0, 800, 600};
        AddRlibManagers(m_engine, &ScriptClock);
        m_engine.Create(kManagers);
        ASSERT_TRUE(m_engine.Init(kManagers));
        g_ScreenSettings.nCursorBlinkMs = 500;
        g_RunState.bCursorTracking = 0;
    }
    void TearDown() override { m_engine.Destroy(); }

    // Fills a template and starts the box on it. The braces zero the template, which leaves the
    // copied text terminated as long as it is shorter than szText; the loop does not check that.
    // Calling it again restarts the same box.
    void Start(const std::u16string& text, int maxLength = kEntryMaxLength) {
        TextEntryTemplate t{};
        for (size_t i = 0; i < text.size(); ++i) t.szText[i] = text[i];
        t.nLength = static_cast<int32_t>(text.size());
        t.nMaxLength = maxLength;
        box.Init(kSpellWordsScreenId, t);
        box.Activate();
    }

    // Plays one step per frame: input is queued, the clock moves on 16 ms, the timer and the input
    // manager update, and only then does the box read its keys. Clearing the events before
    // HandleKeys would hide the input from it; not clearing them would offer it again in the next
    // frame.
    void Run(const std::vector<Key>& keys) {
        for (const Key& k : keys) {
            if (k.typed) g_pInputManager->OnChar(k.typed);
            if (k.vkey) g_pInputManager->OnVirtualKey(k.vkey, true);
            g_nowMs += 16;
            g_pTimer->FrameUpdate();
            g_pInputManager->Update();
            box.HandleKeys();
            g_pInputManager->ClearEvents();
            // Released after the box has seen the key down, so the same key twice in a row, such
            // as Left, Left, counts as two presses.
            if (k.vkey) g_pInputManager->OnVirtualKey(k.vkey, false);
        }
    }

    std::u16string Text() const { return box.GetText(); }

    static inline const EngineSelection kManagers = EngineSelection::Only({EngineManager::Timer, EngineManager::Input});
    CEngineAssembly m_engine;
    CTextEntryBox box;
};

// The cursor is an index between characters, from 0 to the text's length, so a cursor equal to the
// length stands after the last character.
struct KeyCase {
    const char* name;
    std::u16string initial;
    std::vector<Key> keys;
    std::u16string text;
    int cursor;
};

// In the first case a and c bring the cursor to 2, Left takes it back to 1, and b goes in there,
// which gives "abc" with the cursor at 2.
TEST_F(TextEntryKeysTest, KeySequencesGiveTheirTextAndCursor) {
    const KeyCase cases[] = {
        {"typing inserts at the cursor", u"", {T(u'a'), T(u'c'), K(vk::Left), T(u'b')}, u"abc", 2},
        {"Home and End", u"", {T(u'x'), T(u'y'), K(vk::Home), T(u'w'), K(vk::End), T(u'z')}, u"wxyz", 4},
        {"Backspace at the start does nothing", u"", {T(u'a'), K(vk::Home), K(vk::Backspace)}, u"a", 0},
        {"Backspace removes before the cursor", u"", {T(u'a'), T(u'b'), T(u'c'), K(vk::Left), K(vk::Backspace)},
         u"ac", 1},
        {"Delete at the end does nothing", u"", {T(u'a'), T(u'b'), K(vk::Delete)}, u"ab", 2},
        {"Delete removes at the cursor", u"", {T(u'a'), T(u'b'), K(vk::Home), K(vk::Delete)}, u"b", 0},
        {"Insert toggles overwrite", u"", {T(u'a'), T(u'b'), K(vk::Home), K(vk::Insert), T(u'x')}, u"xb", 1},
        {"overwrite past the end grows the text", u"", {K(vk::Insert), T(u'a'), T(u'b')}, u"ab", 2},
        {"arrows stop at both ends", u"", {T(u'a'), K(vk::Right), K(vk::Left), K(vk::Left)}, u"a", 0},
        {"Esc empties the text and its cursor", u"", {T(u'a'), T(u'b'), K(vk::Escape)}, u"", 0},
        {"Return on spaces only gives the empty text", u"", {T(u' '), T(u' '), K(vk::Return)}, u"", 0},
        {"Return keeps a text with letters", u"", {T(u' '), T(u'a'), T(u' '), K(vk::Return)}, u" a ", 3},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.initial);
        Run(c.keys);
        EXPECT_EQ(Text(), c.text);
        // The stored length is checked apart from the text, since GetText is compared only up to
        // its terminator.
        EXPECT_EQ(box.GetLength(), static_cast<int>(c.text.size()));
        EXPECT_EQ(box.GetCursor(), c.cursor);
    }
}

// The maximum is 87. Insert mode stops at 87 - 2 = 85 characters; overwrite mode reaches 86 and
// then keeps its cursor on index 85, so each further character replaces the last one.
TEST_F(TextEntryKeysTest, AFullBoxStopsInsertingAndOverwritesItsLastCharacter) {
    Start(u"");
    std::vector<Key> typing(100, T(u'a'));
    Run(typing);
    EXPECT_EQ(box.GetLength(), 85);  // insert mode stops short of the maximum
    EXPECT_EQ(box.GetCursor(), 85);
    Run({T(u'z')});
    EXPECT_EQ(Text(), std::u16string(85, u'a'));

    Start(u"");
    Run({K(vk::Insert)});
    Run(typing);
    EXPECT_EQ(box.GetLength(), 86);
    EXPECT_EQ(box.GetCursor(), 85);  // stepped back onto the last character
    Run({T(u'z')});
    EXPECT_EQ(Text(), std::u16string(85, u'a') + u"z");
    EXPECT_EQ(box.GetText()[86], 0);
}

// A cursor near the start still accepts characters when the text already holds 85. Ten more would
// make 95, so the length stops at 87 and the last 8 b's are lost, leaving 77.
TEST_F(TextEntryKeysTest, InsertingInTheMiddleOfALongTextCutsItsEndAndKeepsItTerminated) {
    Start(u"");
    Run(std::vector<Key>(85, T(u'b')));
    Run({K(vk::Home)});
    Run(std::vector<Key>(10, T(u'a')));
    // The length grows up to the maximum; what is pushed past it is lost, and the text stays terminated.
    EXPECT_EQ(box.GetLength(), kEntryMaxLength);
    EXPECT_EQ(box.GetText()[kEntryMaxLength], 0);
    EXPECT_EQ(Text(), std::u16string(10, u'a') + std::u16string(77, u'b'));
}

// The same margin of two applies to a template's own maximum: 5 - 2 = 3 characters are kept, and d
// and e are dropped.
TEST_F(TextEntryKeysTest, ASmallMaximumLengthIsHonoured) {
    Start(u"", 5);
    Run({T(u'a'), T(u'b'), T(u'c'), T(u'd'), T(u'e')});
    EXPECT_EQ(Text(), u"abc");
}

// With cancelling disabled, Esc still puts the cursor back to 0 but leaves no result and keeps the
// box active. With it allowed, Esc deactivates the box, leaves code 27 and turns cursor tracking
// on, which SetUp had cleared.
TEST_F(TextEntryKeysTest, EscEndsTheEntryOnlyWhenCancellingIsAllowed) {
    Start(u"");
    box.DisableCancel();
    Run({T(u'a'), K(vk::Escape)});
    int32_t code = 0;
    EXPECT_FALSE(box.TakeResult(&code));
    EXPECT_TRUE(box.IsActive());
    EXPECT_EQ(box.GetCursor(), 0);

    box.Reset();  // allows cancelling again
    box.Activate();
    Run({T(u'a'), K(vk::Escape)});
    EXPECT_FALSE(box.IsActive());
    ASSERT_TRUE(box.TakeResult(&code));
    EXPECT_EQ(code, 27);
    EXPECT_EQ(g_RunState.bCursorTracking, 1);
    EXPECT_FALSE(box.TakeResult(&code));  // taken once
}

// Unlike a cancelling Esc, Return leaves the box active, so a caller has to look at the result or
// IsEntered to learn that the entry is finished.
TEST_F(TextEntryKeysTest, ReturnFinishesWithCode13AndTheBoxStaysActive) {
    Start(u"");
    Run({T(u'h'), T(u'i'), K(vk::Return)});
    int32_t code = 0;
    ASSERT_TRUE(box.TakeResult(&code));
    EXPECT_EQ(code, 13);
    EXPECT_TRUE(box.IsEntered());
    EXPECT_TRUE(box.IsActive());
}

TEST_F(TextEntryKeysTest, NoKeysWhileCtrlIsHeldOrKeysAreDisabled) {
    Start(u"");
    // Pressed outside Run, which releases its own keys after every frame, so that Ctrl stays down
    // through both steps.
    g_pInputManager->OnVirtualKey(vk::Ctrl, true);
    Run({T(u'a'), K(vk::Return)});
    g_pInputManager->OnVirtualKey(vk::Ctrl, false);
    EXPECT_EQ(Text(), u"");
    int32_t code = 0;
    EXPECT_FALSE(box.TakeResult(&code));
    box.SetKeysEnabled(false);
    Run({T(u'a')});
    EXPECT_EQ(Text(), u"");
}

// With an interval of 500 ms, the second poll comes 300 + 16 = 316 ms after the first and changes
// nothing; the third comes at 632 ms and flips the cursor. The test compares with the first state,
// so it does not depend on which phase the blink starts in.
TEST_F(TextEntryKeysTest, TheCursorBlinksAtTheSettingsInterval) {
    Start(u"");
    Run({K(0)});  // first poll notes the time
    const bool afterFirst = box.IsCursorShown();
    g_nowMs += 300;
    Run({K(0)});
    EXPECT_EQ(box.IsCursorShown(), afterFirst);
    g_nowMs += 300;
    Run({K(0)});
    EXPECT_NE(box.IsCursorShown(), afterFirst);
}

}  // namespace
