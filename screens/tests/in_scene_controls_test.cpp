/*
 * Drives the controls that screens draw for themselves, namely button panel, edit box, scroll
 * list, slider and shape strip, with made-up input and a recording canvas. A test fills a
 * ControlInput for one frame, passes it to the control's update or key method, and then reads the
 * control's state or what Render recorded. Time comes only from the input's nowMs and frameDelta,
 * so delays and blinking are exact. Most tables are sequences: a row starts from the state the row
 * before it left, so rows cannot be reordered or removed alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/options_data.h"
#include "data/screen_settings.h"
#include "data/wide_text.h"
#include "screens/button_panel.h"
#include "screens/edit_box.h"
#include "screens/main_menu_screen.h"
#include "screens/object_list_panel.h"
#include "screens/scroll_list.h"
#include "screens/slider.h"
#include "mindmap/shape_object.h"
#include "screens/tests/recording_canvas.h"
#include "screens/tests/screen_fixture.h"

namespace {

class ControlsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        SetDefaultScreenSettings(g_ScreenSettings);
    }
    RecordingCanvas m_canvas;
};

// The mouse position is a fraction of the view. Buttons, movement and keys keep the defaults of
// ControlInput, so a test sets just what its frame needs. Tests of delays pass nowMs; the others
// leave it at 0.
ControlInput MouseAt(float x, float y, uint32_t nowMs = 0) {
    ControlInput in;
    in.x = x;
    in.y = y;
    in.nowMs = nowMs;
    return in;
}

// --- button panel ---

class ButtonPanelTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The panel draws through a pointer to the fixture's canvas, which is a base class member
        // and so outlives the panel.
        m_panel.SetCanvas(&m_canvas);
        m_panel.Init(kMainMenuScreenId);
    }
    CButtonPanel m_panel;
    // The order is top, left, bottom, right: y runs from 0.1 to 0.2 and x from 0.1 to 0.3. That is
    // why the point (0.25, 0.12) in the table below counts as over the button.
    const ScreenRect kRect{0.1f, 0.1f, 0.2f, 0.3f};
};

TEST_F(ButtonPanelTest, AnEmptyPanelDrawsNothingAndNeverHasTheMouse) {
    for (float x : {0.0f, 0.2f, 0.5f, 0.99f}) {
        ControlInput in = MouseAt(x, x);
        // All three left button states are set at once, so that any path that reacts to a click
        // without a button under it would show.
        in.leftHeld = in.leftPressed = in.leftReleased = true;
        m_panel.Update(in);
        EXPECT_FALSE(m_panel.IsMouseOver());
    }
    m_panel.Render();
    EXPECT_TRUE(m_canvas.texts.empty());
}

TEST_F(ButtonPanelTest, ClicksOnAButtonAsATableOfFrames) {
    m_panel.AddButton(3, kRect, true, false);
    // A button blinks by default; turning that off keeps the table about the mouse alone.
    m_panel.SetBlinking(3, false);
    struct Frame {
        const char* name;
        float x, y;
        bool held, released;
        bool over, pressed, clicked, toggled;
    };
    // A click is a release over the button and lasts one frame, while the toggle stays until the
    // next click. The last row has no held frame before it, so the release alone decides. A
    // release elsewhere changes nothing.
    const Frame frames[] = {
        {"outside", 0.5f, 0.5f, false, false, false, false, false, false},
        {"on the edge is outside", 0.1f, 0.15f, true, false, false, false, false, false},
        {"over", 0.2f, 0.15f, false, false, true, false, false, false},
        {"held", 0.2f, 0.15f, true, false, true, true, false, false},
        {"released", 0.2f, 0.15f, false, true, true, false, true, true},
        {"next frame clears the click", 0.2f, 0.15f, false, false, true, false, false, true},
        {"released outside", 0.6f, 0.6f, false, true, false, false, false, true},
        {"released again", 0.25f, 0.12f, false, true, true, false, true, false},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        ControlInput in = MouseAt(f.x, f.y);
        in.leftHeld = f.held;
        in.leftReleased = f.released;
        m_panel.Update(in);
        EXPECT_EQ(m_panel.IsMouseOver(), f.over);
        EXPECT_EQ(m_panel.IsPressed(3), f.pressed);
        EXPECT_EQ(m_panel.IsClicked(3), f.clicked);
        EXPECT_EQ(m_panel.IsToggled(3), f.toggled);
    }
}

// The three buttons share one rectangle, so a single release is offered to all of them and only
// the state of each decides which one reacts.
TEST_F(ButtonPanelTest, GreyedDisabledAndHiddenButtonsIgnoreTheMouse) {
    m_panel.AddButton(0, kRect, false, false);
    m_panel.AddButton(1, kRect, false, false);
    m_panel.AddButton(2, kRect, false, false);
    m_panel.SetGreyed(0, true);
    m_panel.Disable(1);
    // Button 2 under both takes the click: the scan ends at the first button it handles.
    ControlInput in = MouseAt(0.2f, 0.15f);
    in.leftReleased = true;
    m_panel.Update(in);
    EXPECT_FALSE(m_panel.IsClicked(0));
    EXPECT_FALSE(m_panel.IsClicked(1));
    EXPECT_TRUE(m_panel.IsClicked(2));
}

TEST_F(ButtonPanelTest, ATimedButtonTogglesBackByItselfFiveSecondsAfterTheRelease) {
    m_panel.AddButton(5, kRect, false, true);
    m_panel.SetBlinking(5, false);
    // The time runs from the release at 1000 ms, so the button stays on at 5999 and goes off at
    // 6000, when the full 5000 ms have passed. The mouse is elsewhere in both later frames, so no
    // second click can be the cause.
    m_panel.SetTimedToggle(5, true, 5000);
    ControlInput in = MouseAt(0.2f, 0.15f, 1000);
    in.leftReleased = true;
    m_panel.Update(in);
    EXPECT_TRUE(m_panel.IsToggled(5));
    m_panel.Update(MouseAt(0.9f, 0.9f, 5999));
    EXPECT_TRUE(m_panel.IsToggled(5));
    m_panel.Update(MouseAt(0.9f, 0.9f, 6000));
    EXPECT_FALSE(m_panel.IsToggled(5));
}

TEST_F(ButtonPanelTest, ABlinkingButtonIsNotDrawnDuringItsOffPhases) {
    m_panel.AddButton(0, kRect, false, false);  // buttons blink unless told otherwise
    std::vector<bool> drawn;
    for (int frame = 0; frame < 8; ++frame) {
        ControlInput in = MouseAt(0.9f, 0.9f);
        // Traced: 0.3 is drawn, 0.6 passes the half second and hides the button, then the count
        // starts again from zero. Carrying the extra 0.1 over would shift the flips and break the
        // pattern by the seventh frame.
        in.frameDelta = 0.3f;
        m_panel.Update(in);
        m_canvas.texts.clear();
        m_panel.Render();
        drawn.push_back(!m_canvas.texts.empty());
    }
    // The phase flips whenever the accumulator passes half a second: every second frame of 0.3 s.
    EXPECT_EQ(drawn, (std::vector<bool>{true, false, false, true, true, false, false, true}));
}

TEST_F(ButtonPanelTest, ATimedLabelDisappearsFifteenSecondsAfterItWasShown) {
    m_panel.AddLabel(2, kRect, false, false, true);
    // Shown at 2000 ms, the label is due to go at 2000 + 15000 = 17000, and that very millisecond
    // already hides it.
    m_panel.ShowLabel(2, true, 2000);
    m_panel.Update(MouseAt(0, 0, 16999));
    EXPECT_EQ(m_panel.GetLabel(2).visible, 1);
    m_panel.Render();
    EXPECT_EQ(m_canvas.texts.size(), 1u);
    m_panel.Update(MouseAt(0, 0, 17000));
    EXPECT_EQ(m_panel.GetLabel(2).visible, 0);
}

// --- edit box ---

class EditBoxTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_box.SetCanvas(&m_canvas);
        Start(u"", 20);
    }
    // Puts the box into a fresh, active state with the given text. Tests call it again to begin a
    // new entry in the same box, and the caption is always "Name".
    void Start(const char16_t* text, int maxLength) {
        EditBoxRecord record{};
        WideCopy(record.szText, kEditBoxCapacity, text);
        WideCopy(record.szCaption, kEditBoxCapacity, u"Name");
        record.nLength = static_cast<int32_t>(WideLength(text));
        record.nMaxLength = maxLength;
        m_box.Init(kMainMenuScreenId, record, ScreenRect{0.2f, 0.2f, 0.4f, 0.8f}, true);
        m_box.Reset(record);
        m_box.Activate();
    }
    // Sends one key event per character, as the box takes at most one typed character per call.
    void Type(const std::u16string& text) {
        for (char16_t c : text) {
            ControlInput in;
            in.typed = c;
            m_box.HandleKeys(in);
        }
    }
    std::string Text() const { return WideToUtf8(m_box.GetText()); }
    CEditBox m_box;
};

TEST_F(EditBoxTest, KeysAsATableOfInputAndState) {
    struct Key {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(ControlInput&);
        const char* text;
        int cursor;
    };
    Type(u"abcd");
    // The rows edit one text. Typing "abcd" leaves the cursor at 4, left moves it to 3, and x goes
    // in before the d. After the insert key, z replaces the b under the cursor instead of pushing
    // it along, so the length stays 3. Keys at either end of the text leave it unchanged.
    const Key keys[] = {
        {"left", [](ControlInput& in) { in.leftKeyPressed = true; }, "abcd", 3},
        {"insert x", [](ControlInput& in) { in.typed = u'x'; }, "abcxd", 4},
        {"backspace", [](ControlInput& in) { in.backspacePressed = true; }, "abcd", 3},
        {"home", [](ControlInput& in) { in.homePressed = true; }, "abcd", 0},
        {"backspace at the start", [](ControlInput& in) { in.backspacePressed = true; }, "abcd", 0},
        {"delete", [](ControlInput& in) { in.deletePressed = true; }, "bcd", 0},
        {"insert key: overwrite", [](ControlInput& in) { in.insertPressed = true; }, "bcd", 0},
        {"overwrite z", [](ControlInput& in) { in.typed = u'z'; }, "zcd", 1},
        {"end", [](ControlInput& in) { in.endPressed = true; }, "zcd", 3},
        {"delete at the end", [](ControlInput& in) { in.deletePressed = true; }, "zcd", 3},
        {"right at the end", [](ControlInput& in) { in.rightKeyPressed = true; }, "zcd", 3},
        {"ctrl held ignores keys", [](ControlInput& in) { in.ctrlHeld = true; in.typed = u'q'; }, "zcd", 3},
        {"control character is no text", [](ControlInput& in) { in.typed = 8; }, "zcd", 3},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        ControlInput in;
        k.set(in);
        m_box.HandleKeys(in);
        EXPECT_EQ(Text(), k.text);
        EXPECT_EQ(m_box.GetCursor(), k.cursor);
        // Comparing with the byte count works because the texts in the table are plain ASCII.
        EXPECT_EQ(m_box.GetLength(), static_cast<int>(std::string(k.text).size()));
    }
}

TEST_F(EditBoxTest, TypingPastTheCapacityIsRefused) {
    // Insert mode stops two short of the maximum, overwrite keeps replacing the last place.
    Start(u"", 10);
    Type(u"0123456789ABCDEF");
    EXPECT_EQ(Text(), "01234567");
    EXPECT_EQ(m_box.GetCursor(), 8);

    // A maximum beyond the box's own capacity is held to it; the text never passes 75 characters.
    Start(u"", 500);
    m_box.SetInsertMode(false);
    Type(std::u16string(200, u'w'));
    EXPECT_LE(m_box.GetLength(), kEditBoxMaxText);
    // Whatever length the typing reached, the text must still be terminated exactly there, since
    // callers read it as a zero-ended string.
    EXPECT_EQ(m_box.GetText()[m_box.GetLength()], 0);

    // An initial record longer than the box is cut at its capacity.
    EditBoxRecord record{};
    for (char16_t& c : record.szText) c = u'r';  // no terminator at all
    // Both lengths claim far more than szText holds and there is no terminator to stop at, so
    // Reset has to rely on the box's own capacity and not on the record.
    record.nLength = 1000;
    record.nMaxLength = 1000;
    m_box.Reset(record);
    EXPECT_EQ(m_box.GetLength(), kEditBoxMaxText);
}

// Enter keeps the text and reports 13; escape clears it and reports 27. An option can stop either
// from ending the entry: a box kept active still says it was entered but has no result to take,
// and without cancel the escape key leaves the text alone.
TEST_F(EditBoxTest, EnterAndEscapeEndTheEntryAsTheirOptionsSay) {
    struct Case {
        const char* name;
        bool cancelAllowed, finishOnEnter, enter;
        bool active, finished, entered;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {"enter", true, true, true, false, true, true, 13, "ab"},
        {"enter kept active", true, false, true, true, false, true, 13, "ab"},
        {"escape", true, true, false, false, true, false, 27, ""},
        {"escape without cancel", false, true, false, true, false, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(u"", 20);
        if (!c.cancelAllowed) m_box.DisableCancel();
        if (!c.finishOnEnter) m_box.KeepActiveOnEnter();
        Type(u"ab");
        ControlInput in;
        (c.enter ? in.returnPressed : in.escapePressed) = true;
        // Cleared first so that the 1 checked below can only come from the box ending its entry.
        g_RunState.bCursorTracking = 0;
        m_box.HandleKeys(in);
        EXPECT_EQ(m_box.IsActive(), c.active);
        EXPECT_EQ(m_box.WasEntered(), c.entered);
        EXPECT_EQ(Text(), c.text);
        // Starts at -1, a value neither key reports, so a result that was not written would be
        // noticed.
        int code = -1;
        EXPECT_EQ(m_box.TakeResult(&code), c.finished);
        if (c.finished) {
            EXPECT_EQ(code, c.code);
            EXPECT_EQ(g_RunState.bCursorTracking, 1);
            EXPECT_FALSE(m_box.TakeResult(&code));  // taken once
        }
    }
}

TEST_F(EditBoxTest, AnActiveBoxDrawsItsCaptionAboveTheTextWithTheCaret) {
    // Three different colours tell the roles apart: entry 0 is for the caption, 1 for the text and
    // 2 for the caret.
    g_ScreenSettings.colours[kMainMenuScreenId][0] = 0xFF000001;
    g_ScreenSettings.colours[kMainMenuScreenId][1] = 0xFF000002;
    g_ScreenSettings.colours[kMainMenuScreenId][2] = 0xFF000003;
    Type(u"hola");
    m_box.Render();
    EXPECT_EQ(m_canvas.caretColour, 0xFF000003u);
    ASSERT_EQ(m_canvas.boxes.size(), 1u);
    EXPECT_EQ(m_canvas.boxes[0].alpha, 255u);
    ASSERT_EQ(m_canvas.texts.size(), 2u);
    EXPECT_EQ(m_canvas.texts[0].text, "Name");
    EXPECT_EQ(m_canvas.texts[0].colour, 0xFF000001u);
    EXPECT_EQ(m_canvas.texts[1].text, "hola");
    EXPECT_EQ(m_canvas.texts[1].colour, 0xFF000002u);
    EXPECT_EQ(m_canvas.texts[1].caret, 4);
    // The text sits below the top of the box, 0.2, by a margin of 0.03 and the caption spacing.
    // The caret at 4 stands after the last letter of "hola".
    EXPECT_FLOAT_EQ(m_canvas.texts[1].y, 0.2f + 0.03f + m_box.GetCaptionSpacing());
    m_box.Deactivate();
    m_canvas.texts.clear();
    m_box.Render();
    EXPECT_TRUE(m_canvas.texts.empty());
}

// --- scroll list ---

class ScrollListTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_list.SetCanvas(&m_canvas);
    }
    // A list 0.3 high after its margins: rows of 0.03 give ten that fit.
    void Fill(int count) {
        // The list works on this array without copying it, so m_rows has to stay alive and must
        // not be resized behind its back. Init below passes the new address after each assign.
        m_rows.assign(static_cast<size_t>(count), PhraseEntry{});
        for (int i = 0; i < count; ++i) {
            std::u16string text = u"row " + Utf8ToWide(std::to_string(i));
            WideCopy(m_rows[static_cast<size_t>(i)].szText, kPhraseTextWidth, text.c_str());
        }
        ScrollBarDesc bar;
        // The track runs from 0.2 to 0.5 down the view, level with the rows; the list's own
        // rectangle is larger by 0.03 above and below.
        bar.track = ScreenRect{0.2f, 0.9f, 0.5f, 0.92f};
        bar.nThumbPicture = 4;
        m_list.Init(kMainMenuScreenId, m_rows.data(), count, ScreenRect{0.17f, 0.5f, 0.53f, 0.8f}, bar);
    }
    void Keys(void (*set)(ControlInput&), uint32_t nowMs) {
        ControlInput in;
        in.nowMs = nowMs;
        set(in);
        m_list.Update(in, true);
    }
    std::vector<PhraseEntry> m_rows;
    CScrollList m_list;
};

TEST_F(ScrollListTest, PositionsAfterKeysAsATable) {
    Fill(25);
    ASSERT_EQ(m_list.GetRowsThatFit(), 10);
    struct Step {
        const char* name;
        void (*set)(ControlInput&);
        int cursor, first;
        bool top, bottom;
    };
    // A page moves the cursor by ten, and the view shifts only as far as needed to show it. At row
    // 11 the first visible row is 11 - 9 = 2; from 21 the cursor stops at 24, the last of 25 rows,
    // with 15 on top. Going up, the cursor itself becomes the top row once it passes the view's
    // edge. The two flags tell when it stands on the first or last row.
    const Step steps[] = {
        {"up at the top", [](ControlInput& in) { in.upHeld = true; }, 0, 0, true, false},
        {"down", [](ControlInput& in) { in.downHeld = true; }, 1, 0, false, false},
        {"page down", [](ControlInput& in) { in.pageDownPressed = true; }, 11, 2, false, false},
        {"page down to the end", [](ControlInput& in) { in.pageDownPressed = true; }, 21, 12, false, false},
        {"page down past the end", [](ControlInput& in) { in.pageDownPressed = true; }, 24, 15, false, true},
        {"page up", [](ControlInput& in) { in.pageUpPressed = true; }, 14, 14, false, false},
        {"page up past the start", [](ControlInput& in) { in.pageUpPressed = true; }, 4, 4, false, false},
        {"page up to the start", [](ControlInput& in) { in.pageUpPressed = true; }, 0, 0, true, false},
    };
    uint32_t now = 1000;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Keys(s.set, now);
        now += 200;  // past the repeat delay
        EXPECT_EQ(m_list.GetCursor(), s.cursor);
        EXPECT_EQ(m_list.GetFirstVisible(), s.first);
        EXPECT_EQ(m_list.ReachedTop(), s.top);
        EXPECT_EQ(m_list.ReachedBottom(), s.bottom);
    }
}

TEST_F(ScrollListTest, AHeldKeyStepsOnlyOncePerRepeatDelay) {
    Fill(25);
    // The delay is 150 ms counted from the last step taken, not from the last call: 1149 is too
    // early, 1150 steps, and 1200 is again too early because only 50 ms have passed.
    for (uint32_t now : {1000u, 1050u, 1149u, 1150u, 1200u, 1300u})
        Keys([](ControlInput& in) { in.downHeld = true; }, now);
    EXPECT_EQ(m_list.GetCursor(), 3);  // at 1000, 1150 and 1300
}

TEST_F(ScrollListTest, TheThumbFollowsTheRowsAndDraggingItScrollsThem) {
    Fill(25);
    // Thumb length: track 0.3 / 10 rows that fit x 3 = 0.09; step per hidden row (0.3 - 0.09) / 15.
    m_list.Update(MouseAt(0, 0), false);
    EXPECT_NEAR(m_list.GetThumbLength(), 0.09f, 1e-6);
    EXPECT_NEAR(m_list.GetThumbTop(), 0.2f, 1e-6);
    // The point lies on the thumb, which covers y 0.2 to 0.29 at this moment; x 0.91 is inside the
    // narrow track.
    ControlInput in = MouseAt(0.91f, 0.25f);
    in.leftHeld = true;
    // Dragging goes by the mouse movement dy, not by its position. A hidden row is worth 0.21 / 15
    // = 0.014, so this moves the thumb by 0.07 and the list to row 5.
    in.dy = 0.014f * 5;  // five rows' worth
    m_list.Update(in, false);
    EXPECT_EQ(m_list.GetFirstVisible(), 5);
    in.dy = 1.0f;  // clamped to the track's end
    in.x = 0.0f;   // a drag already on goes on away from the thumb
    m_list.Update(in, false);
    EXPECT_EQ(m_list.GetFirstVisible(), 15);
    EXPECT_NEAR(m_list.GetThumbTop(), 0.5f - 0.09f, 1e-6);
}

// With ten rows and ten places no row is hidden, and the step per hidden row would have zero as
// its divisor.
TEST_F(ScrollListTest, AListWhoseRowsAllFitHasNoThumbAndDoesNotDivideByZero) {
    Fill(10);
    m_list.Update(MouseAt(0, 0), true);
    EXPECT_EQ(m_list.GetFirstVisible(), 0);
    m_list.Render();
    for (const RecordingCanvas::Box& b : m_canvas.boxes) EXPECT_NE(b.kind, "picture");
    EXPECT_EQ(m_canvas.texts.size(), 10u);
}

TEST_F(ScrollListTest, AReleaseOverARowPicksItAndMultiSelectMarksItWithoutTouchingTheLesson) {
    Fill(25);
    m_list.SetMultiSelect(true);
    // A copy of the row's bytes, compared after the click: the selection mark has to be kept by
    // the list and not written into the caller's entry.
    const PhraseEntry before = m_rows[2];
    // Row 2 lies from 0.2 + 2 x 0.03 = 0.26 to 0.29.
    ControlInput in = MouseAt(0.6f, 0.275f);
    in.leftReleased = true;
    m_list.Update(in, false);
    EXPECT_EQ(m_list.GetHoveredRow(), 2);
    EXPECT_EQ(m_list.GetPickedRow(), 2);
    EXPECT_EQ(WideToUtf8(m_list.GetPickedText()), "row 2");
    EXPECT_TRUE(m_list.IsSelected(2));
    EXPECT_EQ(std::memcmp(&before, &m_rows[2], sizeof before), 0);
    // Disabling the row that was picked also withdraws the pick, so GetPickedRow goes back to -1.
    m_list.SetRowEnabled(2, false);
    EXPECT_EQ(m_list.GetPickedRow(), -1);
}

TEST_F(ScrollListTest, LongRowsAreCutWithTwoDotsAndTheThumbTakesTheThumbColour) {
    Fill(25);
    WideCopy(m_rows[0].szText, kPhraseTextWidth, u"abcdefghij");
    // Set after Init, as is the new text of row 0: Render reads both afresh. Four characters are
    // kept and the dots come on top, so the drawn text is six long.
    m_list.SetDisplayLength(4);
    g_nScrollThumbColour = 0xA0000000;
    m_list.Render();
    ASSERT_FALSE(m_canvas.texts.empty());
    EXPECT_EQ(m_canvas.texts[0].text, "abcd..");
    ASSERT_FALSE(m_canvas.boxes.empty());
    // The thumb is the last box drawn, so it lies over the others; its picture number is the one
    // given in the scroll bar description.
    EXPECT_EQ(m_canvas.boxes.back().kind, "picture");
    EXPECT_EQ(m_canvas.boxes.back().colour, 0xA0000000u);
    EXPECT_EQ(m_canvas.boxes.back().picture, 4);
}

// --- slider ---

TEST_F(ControlsTest, SliderValuesAsATableOfMouseInput) {
    CSlider slider;
    SliderDesc desc;
    desc.track = ScreenRect{0.5f, 0.2f, 0.55f, 0.7f};  // 0.5 wide
    desc.fKnobWidth = 0.1f;                           // so the knob spans 0.4 of travel
    desc.fValue = 0.5f;
    slider.Init(desc);
    // The knob's left edge is the track's left plus value times travel: 0.2 + 0.5 x 0.4 = 0.4.
    EXPECT_FLOAT_EQ(slider.GetKnobLeft(), 0.4f);
    struct Frame {
        const char* name;
        float x, y, dx;
        bool held;
        float value;
        bool changed;
    };
    // Dragging right by 0.1 puts the left edge at 0.5, and (0.5 - 0.2) / 0.4 = 0.75. The next drag
    // would leave the track and is held at 1. A press on the bare track brings the knob's left
    // edge to the mouse: at 0.3 that gives 0.1 / 0.4 = 0.25. Update returns true only for frames
    // that change the value.
    const Frame frames[] = {
        {"hover the knob", 0.45f, 0.52f, 0.0f, false, 0.5f, false},
        {"drag right", 0.45f, 0.52f, 0.1f, true, 0.75f, true},
        {"drag past the end", 0.55f, 0.52f, 0.5f, true, 1.0f, true},
        {"released", 0.9f, 0.9f, 0.0f, false, 1.0f, false},
        {"press on the track", 0.3f, 0.52f, 0.0f, true, 0.25f, true},
        {"press outside", 0.1f, 0.1f, 0.0f, true, 0.25f, false},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        ControlInput in = MouseAt(f.x, f.y);
        in.dx = f.dx;
        in.leftHeld = f.held;
        EXPECT_EQ(slider.Update(in), f.changed);
        EXPECT_NEAR(slider.GetValue(), f.value, 1e-5);
    }
    // A value below the range is held at 0, which puts the knob at the left end of the track.
    slider.SetValue(-3.0f);
    EXPECT_FLOAT_EQ(slider.GetKnobLeft(), 0.2f);
    slider.Disable();
    // The mouse is on the knob, which now covers 0.2 to 0.3, so only the disabled state can be
    // what stops this drag.
    ControlInput in = MouseAt(0.25f, 0.52f);
    in.leftHeld = true;
    in.dx = 0.2f;
    EXPECT_FALSE(slider.Update(in));
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.0f);
}

TEST_F(ControlsTest, ASliderCaptionOfTwentyCharactersOrMoreIsNotSet) {
    CSlider slider;
    slider.SetCanvas(&m_canvas);
    slider.Init(SliderDesc{});
    slider.SetCaption(u"nineteen characters", 0, 0);
    EXPECT_EQ(WideToUtf8(slider.GetCaption()), "nineteen characters");
    // A caption that is too long is refused whole, not cut, and the one set before stays in place.
    slider.SetCaption(u"twenty characters...", 0, 0);
    EXPECT_EQ(WideToUtf8(slider.GetCaption()), "nineteen characters");
    slider.Render();
    ASSERT_EQ(m_canvas.texts.size(), 1u);
    // Without a track picture the track is a pure red box, alpha 144 while enabled.
    ASSERT_FALSE(m_canvas.boxes.empty());
    EXPECT_EQ(m_canvas.boxes[0].colour, 0xFF0000u);
    EXPECT_EQ(m_canvas.boxes[0].alpha, 144u);
}

TEST_F(ControlsTest, TheShapeStripNeverStartsBeforeItsFirstShape) {
    CObjectListPanel panel;
    SliderDesc desc;
    desc.track = ScreenRect{0.9f, 0.1f, 0.92f, 0.9f};
    panel.Init(desc);
    EXPECT_FALSE(panel.IsVisible());
    for (float value : {0.0f, 0.5f, 1.0f}) {
        panel.SetValue(value);
        EXPECT_EQ(panel.GetFirstVisible(), 0) << value;  // no shape at all
    }
    // The panel takes ownership of each shape. Four shapes are fewer than the strip shows at once,
    // so even the far end of the slider has to give 0 and not a negative start.
    for (int i = 0; i < 4; ++i) panel.AddShape(std::make_unique<CShapeObject>());
    panel.SetValue(1.0f);
    EXPECT_EQ(panel.GetFirstVisible(), 0);
    // Twenty shapes leave ten starting positions to scroll through, and 0.55 of that range is 5.5.
    for (int i = 0; i < 16; ++i) panel.AddShape(std::make_unique<CShapeObject>());
    panel.SetValue(0.55f);
    EXPECT_EQ(panel.GetFirstVisible(), 5);  // whole part of 10 x 0.55
    // No shape has been chosen, and the name is then a null pointer, not an empty string, so
    // callers must test for it.
    EXPECT_EQ(panel.GetSelectedName(), nullptr);
}

}  // namespace

namespace {

TEST_F(ControlsTest, TheMainMenuHoldsAnEmptyPanelAndInactiveEditBoxes) {
    CreateScreens();
    auto* menu = static_cast<CMainMenuScreen*>(g_pMainMenuScreen);
    // Update reports through this the screen to show next. With no input in these frames the menu
    // goes on naming itself.
    ScreenId next = 0;
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(menu->Update(&next));
        EXPECT_TRUE(menu->Render());
    }
    EXPECT_EQ(next, kMainMenuScreenId);
    EXPECT_FALSE(menu->GetButtonPanel().IsMouseOver());
    // Every slot of the panel exists from the start and is merely not visible, so reading a button
    // that was never added is allowed.
    for (int i = 0; i < kPanelButtons; ++i) EXPECT_EQ(menu->GetButtonPanel().GetButton(i).visible, 0);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(menu->GetEditBox(i).IsActive());
}

}  // namespace
