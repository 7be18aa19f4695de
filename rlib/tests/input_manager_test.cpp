// The input manager driven by a scripted event source: the events a scene view would forward, then one
// poll per frame on a frame timer over a fake millisecond clock.
#include "rlib/input_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/globals.h"
#include "data/options_data.h"
#include "rlib/display_device.h"
#include "rlib/engine_assembly_rlib.h"
#include "rlib/timer.h"
#include "tests/support/file_bytes.h"
#include "tests/support/named_pipe.h"
#include "tests/support/temp_install_dir.h"

namespace {

// Shared by ScriptClock and the fixture, so a test moves time by assigning to it. The timer is
// handed a plain function pointer, which cannot capture a fixture member, so the value has to live
// outside the class.
uint32_t g_nowMs = 0;
uint32_t ScriptClock() { return g_nowMs; }

// Records what the input manager tells the 3D text and answers its questions as scripted.
struct ScriptedText {
    char16_t clickAnswer = 0;
    std::u16string typed;
    int highlightClears = 0;
};
ScriptedText* g_pScripted = nullptr;

InputTextServices ScriptedTextServices() {
    InputTextServices s{};
    s.HasGlyph = [](char16_t c) { return c != u'\u263A'; };
    s.OnKeyboardClick = [](char16_t* c) {
        if (!g_pScripted->clickAnswer) return false;
        *c = g_pScripted->clickAnswer;
        return true;
    };
    s.OnKeyTyped = [](char16_t c) { g_pScripted->typed.push_back(c); };
    s.ClearKeyHighlight = [] { ++g_pScripted->highlightClears; };
    return s;
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_nowMs = 1000;
        AddRlibManagers(engine, &ScriptClock);
        engine.Create(kTimer);
        ASSERT_TRUE(engine.Init(kTimer));
        g_rcViewClient = {0, 0, 800, 600};
        input.InitManager();
        g_pScripted = &text;
        ASSERT_EQ(input.ConnectTextServices(ScriptedTextServices()), nullptr);
        input.SetCursorTracking(true);
    }
    void TearDown() override {
        engine.Destroy();
        g_pScripted = nullptr;
    }

    // One frame as the frame driver runs it, at the given clock time.
    void Frame(uint32_t atMs) {
        g_nowMs = atMs;
        g_pTimer->FrameUpdate();
        input.Update();
    }
    void EndFrame() { input.ClearEvents(); }

    static inline const EngineSelection kTimer = EngineSelection::Only({EngineManager::Timer});
    CEngineAssembly engine;  // the frame timer on the script's clock; the input manager is the test's own
    CInputManager input;
    ScriptedText text;
};

TEST_F(InputTest, PressedOnlyOnTheFrameTheKeyWentDown) {
    input.OnKeyDown(36);  // Return
    Frame(1016);
    EXPECT_TRUE(input.WasReturnPressed());
    EXPECT_TRUE(input.IsReturnHeld());
    EndFrame();
    Frame(1032);
    EXPECT_FALSE(input.WasReturnPressed());
    EXPECT_TRUE(input.IsReturnHeld());
    input.OnKeyUp(36);
    EndFrame();
    Frame(1048);
    EXPECT_FALSE(input.IsReturnHeld());
    // Down and up again between two polls (a quick tap while a frame takes long) is pressed, and held,
    // in the next poll only.
    input.OnKeyDown(65);
    input.OnKeyUp(65);
    EndFrame();
    Frame(1064);
    EXPECT_TRUE(input.WasSpacePressed());
    EXPECT_TRUE(input.IsSpaceHeld());
    EndFrame();
    Frame(1080);
    EXPECT_FALSE(input.WasSpacePressed());
    EXPECT_FALSE(input.IsSpaceHeld());
    // So is a mouse click whose press and release came together, as the scene's picking reads it: held
    // and pressed for one poll, and its release event in the next, as a slow click's.
    uint32_t t = 1080;
    for (const uint8_t button : {vk::LeftButton, vk::RightButton}) {
        EndFrame();
        input.OnMouseButton(button, true);
        input.OnMouseButton(button, false);
        if (button == vk::LeftButton) input.OnLeftButtonUp();
        Frame(t += 16);
        EXPECT_TRUE(input.WasPressed(button)) << int(button);
        EXPECT_TRUE(input.IsHeld(button)) << int(button);
        EXPECT_FALSE(input.HasLeftButtonUp()) << int(button);
        EndFrame();
        Frame(t += 16);
        EXPECT_FALSE(input.IsHeld(button)) << int(button);
        EXPECT_EQ(input.HasLeftButtonUp(), button == vk::LeftButton) << int(button);
    }
    EndFrame();
    // A tap before the focus went away is forgotten with it.
    input.OnKeyDown(36);
    input.OnKeyUp(36);
    input.OnFocusLost();
    EndFrame();
    Frame(t += 16);
    EXPECT_FALSE(input.WasReturnPressed());
}

// Several hardware keys can share one virtual key: 104 gives Return here, as 36 does in the test
// above.
TEST_F(InputTest, HardwareKeycodesReachTheirKeys) {
    const struct {
        uint32_t keycode;
        uint8_t key;
    } cases[] = {{22, vk::Backspace}, {104, vk::Return}, {62, vk::Shift}, {105, vk::Ctrl}, {9, vk::Escape},
                 {112, vk::PageUp},   {117, vk::PageDown}, {113, vk::Left}, {119, vk::Delete}, {67, vk::F1}};
    uint32_t t = 1016;
    for (const auto& c : cases) {
        input.OnKeyDown(c.keycode);
        Frame(t += 16);
        EXPECT_TRUE(input.WasPressed(c.key)) << c.keycode;
        // Released before the next case, so that each key is checked with the earlier ones let go.
        input.OnKeyUp(c.keycode);
        EndFrame();
    }
    // Zero means that the keycode has no virtual key. Keycode 38 is the letter a in the layout
    // test below, where it arrives as a typed character.
    EXPECT_EQ(VirtualKeyFromHardwareKeycode(38), 0) << "letters come as characters";
}

TEST_F(InputTest, AutoRepeatEveryHundredMillisecondsOfRunTime) {
    // The interval is the option defaults' (nothing else sets it; at zero every frame would repeat).
    g_nAutoRepeatDelayMs = 0;
    g_Globals.SetDefaultOptions();
    input.OnKeyDown(113);  // Left arrow, held 350 ms, its repeat query called every frame
    std::vector<uint32_t> repeats;
    // 5 ms frames: the due time is seen one frame late and the press counts one frame after that.
    for (uint32_t t = 1000; t <= 1350; t += 5) {
        Frame(t);
        if (input.IsLeftRepeat()) repeats.push_back(t - 1000);
        EndFrame();
    }
    EXPECT_EQ(repeats, (std::vector<uint32_t>{0, 110, 220, 330}));
    // Stopped timer: no run time passes, so a key held through a menu does not repeat.
    g_pTimer->Stop();
    int whileStopped = 0;
    for (uint32_t t = 1400; t <= 2400; t += 16) {
        Frame(t);
        whileStopped += input.IsLeftRepeat();
        EndFrame();
    }
    EXPECT_EQ(whileStopped, 0);
}

TEST_F(InputTest, TypedCharactersAndDeadKeys) {
    // The two flags cover separate routes: available is what HasTypedChar answers to the program,
    // reachesKeyboard is whether OnKeyTyped was called for the on-screen letters. Backspace,
    // enter, tab and a dead key take the second route without the first.
    struct Step {
        const char* name;
        bool dead;
        char16_t character;
        bool available;
        bool reachesKeyboard;
    };
    const Step steps[] = {
        {"a letter", false, u'a', true, true},
        {"a letter with an accent", false, u'\u00F1', true, true},
        {"backspace", false, 8, false, true},
        {"enter", false, 13, false, true},
        {"tab", false, 9, false, true},
        {"a dead key highlights its key only", true, u'\u00B4', false, true},
        {"a character without a 3D letter is dropped", false, u'\u263A', false, false},
    };
    uint32_t t = 1000;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The hook's string accumulates, so it is emptied to hold this step's character alone.
        text.typed.clear();
        if (s.dead) input.OnDeadChar(s.character);
        else input.OnChar(s.character);
        Frame(t += 16);
        EXPECT_EQ(input.HasTypedChar(), s.available);
        if (s.available) {
            EXPECT_EQ(input.GetTypedChar(), s.character);
        }
        // Compares with a string of exactly one character, so a missing call and a doubled call
        // both fail.
        EXPECT_EQ(text.typed, s.reachesKeyboard ? std::u16string(1, s.character) : std::u16string());
        EndFrame();
        Frame(t += 16);
        EXPECT_FALSE(input.HasTypedChar()) << "a character lasts one frame";
        EndFrame();
    }
}

// Quick clicks one after another, each pressed and released between two polls: every one is seen held,
// then released, and pressed where the pointer was when it went down.
TEST_F(InputTest, QuickClicksInTurnAreEachHeldThenReleasedWhereTheyWerePressed) {
    struct Poll {
        bool held, pressed, released;
        int pressX;
    };
    auto poll = [this](uint32_t at) {
        Frame(at);
        int x = 0, y = 0;
        input.GetLeftPressPoint(&x, &y);
        const Poll p{input.IsLeftButtonHeld(), input.WasLeftButtonPressed(), input.HasLeftButtonUp(), x};
        EndFrame();
        return p;
    };
    auto quickClick = [this](int x) {
        input.OnCursorMoved(x, 50);
        input.OnMouseButton(vk::LeftButton, true);
        input.OnCursorMoved(x + 5, 50);  // the pointer goes on before the poll
        input.OnMouseButton(vk::LeftButton, false);
        input.OnLeftButtonUp();
    };
    quickClick(100);
    const Poll first = poll(1016);
    // The second click comes before the first one's release was shown: it waits a poll.
    quickClick(200);
    const Poll release1 = poll(1032);
    const Poll second = poll(1048);
    const Poll release2 = poll(1064);
    const Poll still = poll(1080);
    EXPECT_TRUE(first.held && first.pressed && !first.released);
    EXPECT_EQ(first.pressX, 100);
    EXPECT_TRUE(!release1.held && !release1.pressed && release1.released);
    EXPECT_TRUE(second.held && second.pressed && !second.released);
    EXPECT_EQ(second.pressX, 200);
    EXPECT_TRUE(!release2.held && release2.released);
    EXPECT_TRUE(!still.held && !still.released);
    int x = 0, y = 0;
    input.GetCursorPoint(&x, &y);
    EXPECT_EQ(x, 205);
}

TEST_F(InputTest, OnScreenKeyboardClicks) {
    // Character 13 from the on-screen keyboard has to act as the Return key, not as typed text.
    // The letter e further down takes the opposite route and becomes the typed character.
    text.clickAnswer = 13;
    input.OnMouseButton(vk::LeftButton, true);
    Frame(1016);
    EXPECT_TRUE(input.WasReturnPressed());
    EXPECT_TRUE(input.IsReturnHeld());
    EXPECT_FALSE(input.HasTypedChar());
    EndFrame();
    input.OnMouseButton(vk::LeftButton, false);
    Frame(1032);
    EXPECT_FALSE(input.IsReturnHeld()) << "the on-screen Return lasts one frame";
    EndFrame();
    text.clickAnswer = u'e';
    input.OnMouseButton(vk::LeftButton, true);
    Frame(1048);
    EXPECT_TRUE(input.HasTypedChar());
    EXPECT_EQ(input.GetTypedChar(), u'e');
}

TEST_F(InputTest, CursorFractionsMovementAndEdgeZones) {
    struct Point {
        int x, y;
        bool left, right;
    };
    // 800 x 600: left zone x < 10, right zone x > 790, both only with 75 < y < 525
    const Point points[] = {{9, 300, true, false},  {10, 300, false, false}, {791, 300, false, true},
                            {790, 300, false, false}, {5, 75, false, false},  {5, 76, true, false},
                            {5, 524, true, false},  {5, 525, false, false}};
    uint32_t t = 1000;
    for (const Point& p : points) {
        // The points sit on either side of each limit, which itself lies outside the zone: x = 9
        // is in the left zone and 10 is not, y = 76 is in and 75 is not.
        input.OnCursorMoved(p.x, p.y);
        Frame(t += 16);
        EXPECT_EQ(input.IsAtLeftEdge(), p.left) << p.x << "," << p.y;
        EXPECT_EQ(input.IsAtRightEdge(), p.right) << p.x << "," << p.y;
        EndFrame();
    }
    input.OnCursorMoved(400, 150);
    Frame(t += 16);
    float x, y, dx, dy;
    input.GetMousePos(&x, &y);
    input.GetMouseDelta(&dx, &dy);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 0.25f);
    // The movement is measured from the last point of the table, (5, 525), so dy = 150/600 -
    // 525/600 = -0.625.
    EXPECT_FLOAT_EQ(dy, 0.25f - 525.0f / 600.0f);
    EXPECT_TRUE(input.HasMouseMoved());
    // The rectangle reads top, left, bottom, right: y = 0.25 lies between 0.2 and 0.3, and x = 0.5
    // between 0.4 and 0.6. With the top at 0.25 the cursor is on the edge and counts as outside.
    EXPECT_TRUE(input.IsMouseInRect({0.2f, 0.4f, 0.3f, 0.6f}));
    EXPECT_FALSE(input.IsMouseInRect({0.25f, 0.4f, 0.3f, 0.6f})) << "the edges are outside";
    EndFrame();
    // A poll with no cursor event since the last one: the position stays, but it no longer counts
    // as movement.
    Frame(t += 16);
    EXPECT_FALSE(input.HasMouseMoved());
    EndFrame();
    // A move of 20 pixels and a press that arrive in the same poll already make a drag.
    input.OnCursorMoved(420, 150);
    input.OnMouseButton(vk::LeftButton, true);
    Frame(t += 16);
    EXPECT_TRUE(input.IsDragging());
    EndFrame();
}

TEST_F(InputTest, CursorOutsideTheViewKeepsItsPlace) {
    // Starts inside the left edge zone, so the IsAtLeftEdge check below means something: the
    // position is kept at x = 5, yet the zone must not react while the cursor is away.
    input.OnCursorMoved(5, 300);
    Frame(1016);
    EndFrame();
    const struct {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and receive the manager as an
        // argument.
        void (*move)(CInputManager&);
        ViewRect client;
    } cases[] = {
        {"left the view", [](CInputManager& in) { in.OnCursorLeftView(); }, {0, 0, 800, 600}},
        {"beyond the client area", [](CInputManager& in) { in.OnCursorMoved(850, 300); }, {0, 0, 800, 600}},
        {"a view without area", [](CInputManager& in) { in.OnCursorMoved(0, 0); }, {0, 0, 0, 0}},
    };
    uint32_t t = 1016;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The view without area has a width and height of zero, so a cursor fraction cannot be
        // computed from it and the old position must stand.
        g_rcViewClient = c.client;
        c.move(input);
        Frame(t += 16);
        float x, y, dx, dy;
        input.GetMousePos(&x, &y);
        input.GetMouseDelta(&dx, &dy);
        EXPECT_FLOAT_EQ(x, 5.0f / 800.0f);
        EXPECT_FLOAT_EQ(y, 0.5f);
        EXPECT_EQ(dx, 0.0f);
        EXPECT_EQ(dy, 0.0f);
        EXPECT_FALSE(input.HasMouseMoved());
        EXPECT_FALSE(input.IsAtLeftEdge());
        EndFrame();
        // Puts the cursor and the view back, so that each case starts from the same known
        // position.
        input.OnCursorMoved(5, 300);
        g_rcViewClient = {0, 0, 800, 600};
        Frame(t += 16);
        EndFrame();
    }
}

TEST_F(InputTest, LeftButtonReleaseIsTakenOnceExceptOnSpellWords) {
    input.OnLeftButtonUp();
    Frame(1016);
    EXPECT_EQ(text.highlightClears, 1);
    // Taking the release consumes it, so a second caller in the same frame gets false.
    EXPECT_TRUE(input.TakeLeftButtonUp());
    EXPECT_FALSE(input.TakeLeftButtonUp());
    EndFrame();
    input.SetCurrentScreen(kSpellWordsScreen);
    input.OnLeftButtonUp();
    Frame(1032);
    // On this screen the release is not handed out at all, though the key highlight is still
    // cleared, which brings the count to 2.
    EXPECT_FALSE(input.TakeLeftButtonUp());
    EXPECT_EQ(text.highlightClears, 2);
}

TEST_F(InputTest, DemoRecordingPlaysBackTheCursorAndButtons) {
    testing_support::TempInstallDir install;
    ASSERT_TRUE(g_Globals.InitPaths());
    input.StartDemoRecording();
    const int xs[] = {100, 200, 300};
    uint32_t t = 1000;
    for (int i = 0; i < 3; ++i) {
        input.OnCursorMoved(xs[i], 300);
        input.OnMouseButton(vk::LeftButton, i == 1);
        Frame(t += 20);
        // Recorded after the poll, so the record holds the state this frame saw: x = 100, 200,
        // 300, with the button down in the second record alone.
        input.RecordDemoFrame();
        EndFrame();
    }
    input.StopDemoRecording();
    // The live button is up and the live cursor stays at 300, so the 100 and the press seen during
    // playback can come only from the recording.
    input.OnMouseButton(vk::LeftButton, false);

    input.StartDemoPlayback();
    ASSERT_TRUE(g_Globals.IsDemoPlayback());
    std::vector<int> xsSeen;
    std::vector<bool> pressedSeen;
    // The limit of 20 frames ends the loop even if playback does not stop by itself.
    for (int frame = 0; frame < 20 && g_Globals.IsDemoPlayback(); ++frame) {
        Frame(t += 25);  // longer than the recorded 20 ms: one record a frame
        // Playback ends inside the poll that finds no further record. That frame shows no recorded
        // position, so it is left out of the lists.
        if (!g_Globals.IsDemoPlayback()) break;
        int x, y;
        input.GetCursorPoint(&x, &y);
        xsSeen.push_back(x);
        pressedSeen.push_back(input.WasLeftButtonPressed());
        EndFrame();
    }
    EXPECT_EQ(xsSeen, (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(pressedSeen, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(g_Globals.IsDemoPlayback());
    EXPECT_TRUE(input.TakeDemoEnded());
    EXPECT_FALSE(input.TakeDemoEnded());
}

TEST_F(InputTest, DemoPlaybackKeepsTheCursorInsideTheViewWhateverTheFileHolds) {
    testing_support::TempInstallDir install;
    ASSERT_TRUE(g_Globals.InitPaths());
    struct Case {
        float x, y;
        int expectX, expectY;
    };
    // Fractions are scaled by the view and held within 0 to 800 and 0 to 600, both ends included:
    // 0.5 gives 400, 2.0 gives 600, -0.5 gives 0, and NaN gives 0. The limit has to apply before
    // the conversion to int, which is undefined for NaN and for values an int cannot hold.
    const Case cases[] = {{0.5f, 0.25f, 400, 150},
                          {1e30f, -1e30f, 800, 0},
                          {std::nanf(""), 2.0f, 0, 600},
                          {-0.5f, INFINITY, 0, 600}};
    std::vector<uint8_t> bytes;
    for (const Case& c : cases) {
        // Value-initialised, so the fields not set here are zero and the bytes written do not vary
        // from run to run.
        DemoFrame frame{};
        frame.positionX = c.x;
        frame.positionY = c.y;
        const auto* raw = reinterpret_cast<const uint8_t*>(&frame);
        // The demo file is the records' raw bytes, one after another with no header, so a change
        // to DemoFrame's layout changes the file format too.
        bytes.insert(bytes.end(), raw, raw + sizeof frame);
    }
    testing_support::WriteBytes(g_Globals.GetDemoPath(), bytes);

    input.StartDemoPlayback();
    uint32_t t = 2000;
    for (const Case& c : cases) {
        Frame(t += 25);
        ASSERT_TRUE(g_Globals.IsDemoPlayback());
        int x = -1, y = -1;
        input.GetCursorPoint(&x, &y);
        EXPECT_EQ(x, c.expectX) << c.x;
        EXPECT_EQ(y, c.expectY) << c.y;
        EndFrame();
    }
    // Four records and four polls leave playback still running. Its flag lives in g_Globals, which
    // outlasts this test, so it is stopped here.
    input.StopDemoPlayback();
}

int g_nDemoStops = 0;

// A playback that stops tells the sound through the connected table, kept across a restart of the
// manager; a table with its entry empty is refused by name, and without one the stop reaches nothing.
TEST_F(InputTest, AStoppedPlaybackTellsTheConnectedSound) {
    testing_support::TempInstallDir install;
    ASSERT_TRUE(g_Globals.InitPaths());
    g_nDemoStops = 0;
    EXPECT_STREQ(input.ConnectDemoServices(InputDemoServices{}), "OnDemoStopped");
    input.StartDemoPlayback();  // no demo file: it stops at once
    EXPECT_EQ(g_nDemoStops, 0);
    ASSERT_EQ(input.ConnectDemoServices({[] { ++g_nDemoStops; }}), nullptr);
    input.InitManager();
    input.StartDemoPlayback();
    EXPECT_EQ(g_nDemoStops, 1);
    input.DisconnectDemoServices();
    input.StartDemoPlayback();
    EXPECT_EQ(g_nDemoStops, 1);
}

TEST_F(InputTest, DemoPlaybackWithoutAFileEndsAtOnce) {
    testing_support::TempInstallDir install;
    ASSERT_TRUE(g_Globals.InitPaths());
    input.StartDemoPlayback();
    // No frame has run yet: the start call itself gives up, and the end is still reported once
    // through TakeDemoEnded, as after a full playback.
    EXPECT_FALSE(g_Globals.IsDemoPlayback());
    EXPECT_TRUE(input.TakeDemoEnded());
    // Nor is a named pipe in its place waited on.
    const std::string demo = g_Globals.GetDemoPath();
    testing_support::MakeNamedPipe(demo);
    // Opening a pipe for reading normally blocks until someone opens it for writing, so a plain
    // open here would hang the program.
    EXPECT_TRUE(testing_support::ReturnsWithoutAWriter(demo, [this] { input.StartDemoPlayback(); }));
    EXPECT_FALSE(g_Globals.IsDemoPlayback());
}

}  // namespace

#include "platform/keyboard/keyboard_layout.h"

namespace {

TEST_F(InputTest, KeyEventsTypeThroughTheActiveLayout) {
    auto layout = keyboard::Layout::Load("es");
    if (!layout || !layout->HasDeadKeys()) GTEST_SKIP() << "no xkb data or compose table";
    // Activate gets a raw pointer while this test owns the layout, so it has to be deactivated
    // before the layout goes out of scope. The checks in between are EXPECTs, which do not return
    // early and skip that call.
    keyboard::Activate(layout.get());
    uint32_t t = 1000;
    auto press = [&](uint32_t keycode) {
        // The toolkit character is passed as 0, so whatever is typed must come from the layout.
        input.OnKeyEvent(keycode, true, 0);
        input.OnKeyEvent(keycode, false, 0);
        Frame(t += 16);
    };
    press(47);  // the key right of L: ñ on the Spanish layout
    EXPECT_TRUE(input.HasTypedChar());
    EXPECT_EQ(input.GetTypedChar(), u'\u00F1');
    EndFrame();
    press(48);  // the acute dead key
    EXPECT_FALSE(input.HasTypedChar());
    EXPECT_EQ(text.typed.back(), u'\u00B4') << "the dead key reaches the on-screen keyboard";
    EndFrame();
    // The acute accent is still pending from the previous press and combines with this a into
    // U+00E1. The state must therefore survive the EndFrame between the two keys.
    press(38);  // a
    EXPECT_TRUE(input.HasTypedChar());
    EXPECT_EQ(input.GetTypedChar(), u'\u00E1');
    EndFrame();
    input.OnKeyEvent(22, true, 0);  // Backspace: a held key, and no typed character
    Frame(t += 16);
    EXPECT_TRUE(input.WasBackspacePressed());
    EXPECT_FALSE(input.HasTypedChar());
    // No key-up was sent for Backspace, so the focus loss alone has to release it.
    input.OnFocusLost();
    EndFrame();
    Frame(t += 16);
    EXPECT_FALSE(input.IsBackspaceHeld()) << "focus loss lets every key go";
    keyboard::Activate(nullptr);
}

TEST_F(InputTest, WithoutALayoutTheToolkitCharacterIsTyped) {
    keyboard::Activate(nullptr);
    // With no active layout the third argument is the sole source of the character, so q is typed
    // although keycode 38 gave a in the test above.
    input.OnKeyEvent(38, true, u'q');
    Frame(1016);
    EXPECT_TRUE(input.HasTypedChar());
    EXPECT_EQ(input.GetTypedChar(), u'q');
}

}  // namespace

namespace {

// Each key query answers for its own key: held while down, pressed on the frame it went down.
TEST_F(InputTest, EveryKeyQueryAnswersForItsKey) {
    struct Query {
        const char* name;
        uint8_t key;
        bool (CInputManager::*held)() const;
        bool (CInputManager::*pressed)() const;
    } queries[] = {
        {"tab", vk::Tab, &CInputManager::IsTabHeld, &CInputManager::WasTabPressed},
        {"shift", vk::Shift, &CInputManager::IsShiftHeld, &CInputManager::WasShiftPressed},
        {"escape", vk::Escape, &CInputManager::IsEscapeHeld, &CInputManager::WasEscapePressed},
        {"page up", vk::PageUp, &CInputManager::IsPageUpHeld, &CInputManager::WasPageUpPressed},
        {"page down", vk::PageDown, &CInputManager::IsPageDownHeld, &CInputManager::WasPageDownPressed},
        {"end", vk::End, &CInputManager::IsEndHeld, &CInputManager::WasEndPressed},
        {"home", vk::Home, &CInputManager::IsHomeHeld, &CInputManager::WasHomePressed},
        {"left", vk::Left, &CInputManager::IsLeftHeld, &CInputManager::WasLeftPressed},
        {"up", vk::Up, &CInputManager::IsUpHeld, &CInputManager::WasUpPressed},
        {"right", vk::Right, &CInputManager::IsRightHeld, &CInputManager::WasRightPressed},
        {"down", vk::Down, &CInputManager::IsDownHeld, &CInputManager::WasDownPressed},
        {"insert", vk::Insert, &CInputManager::IsInsertHeld, &CInputManager::WasInsertPressed},
        {"delete", vk::Delete, &CInputManager::IsDeleteHeld, &CInputManager::WasDeletePressed},
        {"f1", vk::F1, nullptr, &CInputManager::WasF1Pressed},
        {"right button", vk::RightButton, &CInputManager::IsRightButtonHeld, &CInputManager::WasRightButtonPressed},
    };
    uint32_t t = 1000;
    for (const Query& q : queries) {
        SCOPED_TRACE(q.name);
        input.OnVirtualKey(q.key, true);
        Frame(t += 16);
        if (q.held) {
            EXPECT_TRUE((input.*q.held)());
        }
        EXPECT_TRUE((input.*q.pressed)());
        for (const Query& other : queries) {
            if (other.key != q.key && other.held) {
                EXPECT_FALSE((input.*other.held)()) << other.name;
            }
        }
        EndFrame();
        input.OnVirtualKey(q.key, false);
        Frame(t += 16);
        EXPECT_FALSE((input.*q.pressed)());
        if (q.key == vk::Shift) {
            EXPECT_TRUE(input.WasShiftReleased());
        }
        EndFrame();
    }
    // Page keys repeat while held, as the arrows do.
    g_nAutoRepeatDelayMs = 0;
    g_Globals.SetDefaultOptions();
    input.OnVirtualKey(vk::PageUp, true);
    input.OnVirtualKey(vk::PageDown, true);
    Frame(t += 5);
    EXPECT_TRUE(input.IsPageUpRepeat());
    EXPECT_TRUE(input.IsPageDownRepeat());
    EXPECT_FALSE(input.GetSpareEvent1());
    EXPECT_FALSE(input.GetSpareEvent2());
}

}  // namespace

namespace {

// A table with an empty entry is refused by the entry's name and leaves the one in use; without a table
// there is no 3D text: a character is typed, and a click is no on-screen key.
TEST_F(InputTest, ATextTableWithAnEmptyEntryIsRefusedAndWithoutOneNoKeyIsClicked) {
    struct Case {
        const char* entry;
        void (*empty)(InputTextServices&);
    } cases[] = {{"HasGlyph", [](InputTextServices& s) { s.HasGlyph = nullptr; }},
                 {"OnKeyboardClick", [](InputTextServices& s) { s.OnKeyboardClick = nullptr; }},
                 {"OnKeyTyped", [](InputTextServices& s) { s.OnKeyTyped = nullptr; }},
                 {"ClearKeyHighlight", [](InputTextServices& s) { s.ClearKeyHighlight = nullptr; }}};
    text.clickAnswer = u'e';
    for (const Case& c : cases) {
        InputTextServices table = ScriptedTextServices();
        c.empty(table);
        EXPECT_STREQ(input.ConnectTextServices(table), c.entry);
    }
    // The scripted table is still the one in use: its key answers the click.
    input.OnMouseButton(vk::LeftButton, true);
    Frame(1016);
    EXPECT_TRUE(input.HasTypedChar());
    EXPECT_EQ(input.GetTypedChar(), u'e');
    EndFrame();
    input.OnMouseButton(vk::LeftButton, false);
    Frame(1032);
    EndFrame();

    input.DisconnectTextServices();
    input.OnMouseButton(vk::LeftButton, true);
    Frame(1048);
    EXPECT_FALSE(input.HasTypedChar());
    EndFrame();
    input.OnChar(u'\u263A');  // a character the scripted text has no letter for
    Frame(1064);
    EXPECT_TRUE(input.HasTypedChar());
    EXPECT_EQ(input.GetTypedChar(), u'\u263A');
}

}  // namespace
