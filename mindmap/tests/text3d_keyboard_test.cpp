// The 3D text lines and the on-screen keyboard on the headless device: placement, colours, the cursor,
// the per-character pick, and keys typed and clicked with shift and accents.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mindmap/text3d_input_link.h"
#include "data/language_manager.h"
#include "mindmap/tests/scene_device_fixture.h"
#include "mindmap/text3d_manager.h"

namespace {

using namespace scene_test;

class Text3DKeyboardTest : public SceneDeviceFixture {
protected:
    void SetUp() override {
        SceneDeviceFixture::SetUp();
        WideCopy(g_LessonData.szKeyRows[0], kKeyRowWidth, u"1qwe");
        WideCopy(g_LessonData.szKeyRows[1], kKeyRowWidth, u"asd\u00B4");
        WideCopy(g_LessonData.szKeyRows[2], kKeyRowWidth, u"zxu\u00A8");
        WideCopy(g_LessonData.szKeyRows[3], kKeyRowWidth, u"nm");
        WideCopy(g_LessonData.szShiftKeyRows[0], kKeyRowWidth, u"1QWE");
        WideCopy(g_LessonData.szShiftKeyRows[1], kKeyRowWidth, u"ASD\u00B4");
        WideCopy(g_LessonData.szShiftKeyRows[2], kKeyRowWidth, u"ZXU\u00A8");
        WideCopy(g_LessonData.szShiftKeyRows[3], kKeyRowWidth, u"NM");
        WideCopy(g_LessonData.szAccentList1, kKeyRowWidth, u"\u00B4a\u00E1e\u00E9");
        WideCopy(g_LessonData.szAccentList2, kKeyRowWidth, u"\u00A8u\u00FC");
        WriteLetterMeshes(80);
        g_pMeshFontManager->ReleaseManager();
        g_pMeshFontManager->BuildGlyphs();
        scene.Engine().Create(EngineSelection::Only({EngineManager::Text3D}));
        ASSERT_TRUE(scene.Engine().Init(EngineSelection::Only({EngineManager::Text3D})));
        g_pText3DManager->InitKeyboard();
        g_pText3DManager->EnableKeyboard(true);
        ASSERT_EQ(g_pInputManager->ConnectTextServices(Text3DInputServices()), nullptr);
    }
    void TearDown() override {
        scene.Engine().Destroy(EngineSelection::Only({EngineManager::Text3D}));
        SceneDeviceFixture::TearDown();
    }

    CText3DManager& Text() { return *g_pText3DManager; }

    // One frame of the spelling game's keyboard: input (which answers a click from the last draw), the
    // keyboard drawn, the frame's events forgotten. Returns the character typed this frame, 0 for none.
    char16_t KeyboardFrame() {
        // One frame is 16 ms of test time. The timer must be updated after the clock moves and
        // before the input, so that the frame sees the new time.
        g_TestClockMs += 16;
        g_pTimer->FrameUpdate();
        g_pInputManager->Update();
        // The character has to be read here, because ClearEvents at the end of the frame forgets
        // it.
        const char16_t typed = g_pInputManager->HasTypedChar() ? g_pInputManager->GetTypedChar() : 0;
        BeginTextFrame();
        Text().DrawKeyboard();
        g_pDevice->EndScene();
        Text().FrameMove();
        g_pInputManager->ClearEvents();
        return typed;
    }

    // The middle of key j of a line as last drawn, in pixels.
    gfx::Vec3 KeyPixel(int line, int j) {
        const Text3DLine& l = *Text().GetLine(line);
        // Corners A and D lie diagonally opposite, so their mean is the middle of the key. The
        // corners are those of the last draw; a line that has not been drawn yet gives no usable
        // place.
        return Project((l.pickA[j] + l.pickD[j]) * 0.5f);
    }

    // A click on key j of a line: hover two frames, press for one, release.
    char16_t ClickKey(int line, int j) {
        MoveCursor(KeyPixel(line, j));
        KeyboardFrame();
        KeyboardFrame();
        Press();
        const char16_t typed = KeyboardFrame();
        Release();
        KeyboardFrame();
        return typed;
    }
    // A click on a key shape at its rest place, which follows the camera's x.
    char16_t ClickShape(int key) {
        struct Rest {
            float followOffset, y, z;
        };
        // The key constant is the index, so it must lie in 0 to 3. The offset is subtracted from
        // the look-at x: 8.6 puts a key to the left of that point, and -9.9 puts one to the right.
        const Rest rest[] = {{0.0f, -1.7f, 14.0f}, {8.6f, -1.8f, 22.0f}, {-9.9f, -1.95f, 22.0f}, {-6.7f, 1.5f, 17.0f}};
        const Rest& r = rest[key];
        MoveCursor(Project({g_pCameraManager->GetLookAt()->x - r.followOffset, r.y, r.z}));
        KeyboardFrame();
        KeyboardFrame();
        Press();
        const char16_t typed = KeyboardFrame();
        Release();
        KeyboardFrame();
        return typed;
    }
};

TEST_F(Text3DKeyboardTest, TheRowsComeFromTheLessonAndStandLeftOfTheLookAtPoint) {
    EXPECT_EQ(std::u16string(Text().GetLine(20)->szText), u"1qwe");
    EXPECT_EQ(std::u16string(Text().GetLine(27)->szText), u"NM");
    const float offsets[] = {5.6f, 5.0f, 4.7f, 4.4f};
    const float ys[] = {2.3f, 1.3f, 0.2f, -0.9f};
    // The pick corners checked below are filled by drawing, so a frame has to run first.
    KeyboardFrame();
    for (int row = 0; row < 4; ++row) {
        const Text3DLine& l = *Text().GetLine(20 + row);
        EXPECT_FLOAT_EQ(l.y, ys[row]);
        EXPECT_FLOAT_EQ(l.z, 14.0f);
        EXPECT_FLOAT_EQ(l.fCentreOffset, offsets[row]);
        // Keys at a fixed pitch from the look-at x minus the row's offset.
        const float lookAt = g_pCameraManager->GetLookAt()->x;
        EXPECT_NEAR(l.pickB[0].x, lookAt - offsets[row], 0.05f);
        EXPECT_NEAR(l.pickB[1].x - l.pickB[0].x, kKeyPitch, 1e-4f);
    }
}

TEST_F(Text3DKeyboardTest, LanguageFiveMovesTheMiddleRows) {
    g_LanguageManager.SetLanguage(5);
    Text().InitKeyboard();
    // The language manager is a global that outlives the fixture, so the language is put back at
    // once, before an expectation can fail.
    g_LanguageManager.SetLanguage(kEditionLanguage);
    EXPECT_FLOAT_EQ(Text().GetLine(21)->fCentreOffset, 6.0f);
    EXPECT_FLOAT_EQ(Text().GetLine(26)->fCentreOffset, 5.7f);
}

TEST_F(Text3DKeyboardTest, RowsWithoutTheirZeroAndEmptyAccentListsAreHandled) {
    for (char16_t& c : g_LessonData.szKeyRows[0]) c = u'q';  // 20 keys, no terminator
    for (char16_t& c : g_LessonData.szAccentList1) c = 0;
    for (char16_t& c : g_LessonData.szAccentList2) c = 0;
    Text().InitKeyboard();
    EXPECT_EQ(Text().GetLine(20)->nLength, kKeyRowWidth);
    Text().OnKeyTyped(u'q');
    EXPECT_EQ(Text().GetAccentState(), -1);
    // A typed 0 equals the first character of both zeroed lists, yet it must not arm an accent.
    Text().OnKeyTyped(0);
    EXPECT_EQ(Text().GetAccentState(), -1);
    KeyboardFrame();  // draws 20 keys without reading past the row
}

// The keys are typed in order, and the other fields describe the state after the last one. The
// accent state is the index of the armed list, 0 or 1, or -1 for none. Line and index are compared
// only when a key is expected to be lit.
struct TypedCase {
    const char* name;
    std::u16string keys;
    bool lit;
    int line, index, accentState;
};

TEST_F(Text3DKeyboardTest, TypingLightsTheKeyAndAnAccentLastsForOneKey) {
    const TypedCase cases[] = {
        {"a plain key", u"w", true, 20, 2, -1},
        {"a key on both row sets lights the shifted one", u"1", true, 24, 0, -1},
        {"an accent key arms its list", u"\u00B4", true, 21, 3, 0},
        {"the second list", u"\u00A8", true, 22, 3, 1},
        {"an accent then a letter", u"\u00B4a", true, 21, 0, -1},
        {"the same accent twice", u"\u00B4\u00B4", true, 21, 3, -1},
        {"one accent replaces the other", u"\u00B4\u00A8", true, 22, 3, 1},
        {"a character on no key ends the accent", u"\u00B4%", false, 21, 3, -1},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Text().EnableKeyboard(true);
        // No frame runs between the keys, so the light cannot time out before it is checked.
        for (char16_t k : c.keys) Text().OnKeyTyped(k);
        EXPECT_EQ(Text().IsKeyHighlight(), c.lit);
        if (c.lit) {
            EXPECT_EQ(Text().GetHighlightedLine(), c.line);
            EXPECT_EQ(Text().GetHighlightedChar(), c.index);
        }
        EXPECT_EQ(Text().GetAccentState(), c.accentState);
    }
}

TEST_F(Text3DKeyboardTest, APressLightsForAThirdOfASecond) {
    Text().OnKeyTyped(u'q');
    ASSERT_TRUE(Text().IsPressAnimationOn());
    for (int i = 0; i < 18; ++i) KeyboardFrame();  // 288 ms
    EXPECT_TRUE(Text().IsKeyHighlight());
    // After 18 frames the key is still lit; two more bring the time to 20 x 16 = 320 ms, and it
    // must be out. What happens at 304 ms is left open.
    KeyboardFrame();
    KeyboardFrame();
    EXPECT_FALSE(Text().IsKeyHighlight());
    EXPECT_FALSE(Text().IsPressAnimationOn());
}

TEST_F(Text3DKeyboardTest, NothingAnswersWhileTheKeyboardIsOff) {
    Text().EnableKeyboard(false);
    Text().OnKeyTyped(u'q');
    EXPECT_FALSE(Text().IsKeyHighlight());
    char16_t c = 0;
    EXPECT_FALSE(Text().OnKeyboardClick(&c));
}

TEST_F(Text3DKeyboardTest, AClickedKeyTypesItsCharacter) {
    KeyboardFrame();
    EXPECT_EQ(ClickKey(20, 2), u'w');
    EXPECT_EQ(ClickKey(23, 1), u'm');
}

TEST_F(Text3DKeyboardTest, AnAccentKeyChangesTheNextClickedKeyOnly) {
    KeyboardFrame();
    EXPECT_EQ(ClickKey(21, 3), 0);  // the accent key types nothing
    EXPECT_EQ(Text().GetAccentState(), 0);
    EXPECT_EQ(ClickKey(21, 0), u'\u00E1');
    EXPECT_EQ(Text().GetAccentState(), -1);
    EXPECT_EQ(ClickKey(21, 0), u'a');
    EXPECT_EQ(ClickKey(22, 3), 0);
    EXPECT_EQ(ClickKey(22, 2), u'\u00FC');
}

TEST_F(Text3DKeyboardTest, HoldingShiftShowsTheShiftedRowsAndAShiftKeyLocksThem) {
    KeyboardFrame();
    g_pInputManager->OnVirtualKey(vk::Shift, true);
    KeyboardFrame();
    EXPECT_EQ(ClickKey(24, 2), u'W');
    g_pInputManager->OnVirtualKey(vk::Shift, false);
    KeyboardFrame();
    EXPECT_EQ(ClickKey(20, 2), u'w');

    EXPECT_EQ(ClickShape(kLeftShiftKey), 0);
    EXPECT_TRUE(Text().IsShiftLock());
    EXPECT_EQ(ClickKey(24, 1), u'Q');
    // Holding Shift clears the lock.
    g_pInputManager->OnVirtualKey(vk::Shift, true);
    KeyboardFrame();
    EXPECT_FALSE(Text().IsShiftLock());
    g_pInputManager->OnVirtualKey(vk::Shift, false);
}

TEST_F(Text3DKeyboardTest, TheSpaceBarTypesASpaceAndEnterPressesReturn) {
    KeyboardFrame();
    EXPECT_EQ(ClickShape(kSpaceBarKey), u' ');
    // Enter stands where the fourth rest place of ClickShape puts it: the look-at x plus 6.7.
    MoveCursor(Project({g_pCameraManager->GetLookAt()->x + 6.7f, 1.5f, 17.0f}));
    KeyboardFrame();
    KeyboardFrame();
    Press();
    // The frame is run by hand because KeyboardFrame would clear the events before the Return
    // press could be checked.
    g_TestClockMs += 16;
    g_pTimer->FrameUpdate();
    g_pInputManager->Update();
    EXPECT_TRUE(g_pInputManager->WasReturnPressed());
    EXPECT_FALSE(g_pInputManager->HasTypedChar());
    g_pInputManager->ClearEvents();
    Release();
}

// A click whose move, press and release all come between two polls, as a quick tap on the keys gives:
// each is judged where the pointer was when it went down, never where the last frame's pointer was.
TEST_F(Text3DKeyboardTest, QuickClicksMovedOntoKeysTypeTheKeysUnderThePointer) {
    KeyboardFrame();
    struct Key {
        int line, index;
    };
    const Key word[] = {{23, 1}, {21, 0}, {23, 0}, {21, 0}, {23, 0}, {21, 0}, {20, 0}, {22, 2}};
    std::u16string typed;
    for (const Key& key : word) {
        MoveCursor(KeyPixel(key.line, key.index));
        Press();
        Release();
        for (int frame = 0; frame < 2; ++frame) {
            if (const char16_t c = KeyboardFrame()) typed += c;
        }
    }
    EXPECT_EQ(typed, u"manana1u");
}

// The Enter key is drawn over the end of the second row: where it covers a key, Enter takes the click.
TEST_F(Text3DKeyboardTest, EnterTakesTheClickOverTheKeyItCovers) {
    WideCopy(g_LessonData.szKeyRows[1], kKeyRowWidth, u"qwertyuiop`+");
    Text().InitKeyboard();
    KeyboardFrame();
    const Text3DLine& row = *Text().GetLine(21);
    const gfx::Vec3* box = Text().GetKeyShape(kEnterKey)->GetWorldBox(0);
    gfx::Vec3 min = box[0], max = box[0];
    for (int i = 1; i < 8; ++i) {
        min = {std::min(min.x, box[i].x), std::min(min.y, box[i].y), std::min(min.z, box[i].z)};
        max = {std::max(max.x, box[i].x), std::max(max.y, box[i].y), std::max(max.z, box[i].z)};
    }
    // Points across Enter's left half, each over a key of the row as well.
    int covered = 0;
    for (float f = 0.05f; f < 0.5f; f += 0.05f) {
        const gfx::Vec3 pixel = Project({min.x + f * (max.x - min.x), (min.y + max.y) / 2, min.z});
        MoveCursor(pixel);
        KeyboardFrame();
        KeyboardFrame();
        if (!row.bHit) continue;
        ++covered;
        MoveCursor(pixel);
        Press();
        Release();
        g_TestClockMs += 16;
        g_pTimer->FrameUpdate();
        g_pInputManager->Update();
        EXPECT_TRUE(g_pInputManager->WasReturnPressed()) << f;
        EXPECT_FALSE(g_pInputManager->HasTypedChar()) << f << " typed " << char(g_pInputManager->GetTypedChar());
        g_pInputManager->ClearEvents();
        KeyboardFrame();
    }
    EXPECT_GT(covered, 0) << "no key of the row lies under Enter";
}

// The space bar has no picture: it is drawn in its white material, lit like the keys, not as a black slab.
TEST_F(Text3DKeyboardTest, TheSpaceBarIsDrawnInItsWhiteMaterial) {
    KeyboardFrame();
    g_TestClockMs += 16;
    BeginTextFrame();
    Text().DrawKeyboard();
    g_pDevice->EndScene();
    std::vector<gfx::Color> pixels;
    ASSERT_TRUE(g_pDevice->ReadFrame(&pixels));
    const gfx::Vec3 middle = Project({g_pCameraManager->GetLookAt()->x, -1.7f, 14.0f});
    const gfx::Color bar = At(pixels, static_cast<int>(middle.x), static_cast<int>(middle.y));
    ASSERT_NE(bar, kBackground) << "the space bar is not where it should be";
    // Grey as the standard ambient light gives white: the three channels equal and bright.
    EXPECT_GE(Red(bar), 100) << std::hex << bar;
    EXPECT_EQ(Red(bar), Green(bar)) << std::hex << bar;
    EXPECT_EQ(Green(bar), Blue(bar)) << std::hex << bar;
}

// --- lines ---------------------------------------------------------------------------------------------

TEST_F(Text3DKeyboardTest, ACentredLineCentresOnTheLookAtPointAndAContinuedOneFollowsTheLast) {
    // SetText resets centring, the cursor, continuation and the colours, so it has to come before
    // the other setters.
    Text().SetText(0, u"uno");
    Text().SetCentred(0, true, 0.0f);
    Text().SetPosition(0, 0, 3.95f, 10);
    Text().SetText(1, u"dos");
    Text().SetPosition(1, 50, 3.95f, 10);
    Text().SetContinuation(1, true);
    g_pCameraManager->FrameMove();
    g_pDevice->BeginScene();
    Text().DrawLine(0);
    // Read between the two draws, because it belongs to the line drawn last.
    const float end = Text().GetLineEndX();
    Text().DrawLine(1);
    g_pDevice->EndScene();
    const float lookAt = g_pCameraManager->GetLookAt()->x;
    EXPECT_NEAR(Text().GetLine(0)->pickB[0].x, lookAt - Text().GetLineWidth(0) / 2, 1e-3f);
    EXPECT_NEAR(Text().GetLine(1)->pickB[0].x, end, 1e-3f);

    // With offset 0 the line starts half its own width left of the look-at point; a non-zero
    // offset replaces that half width.
    Text().SetCentred(0, true, 3.0f);
    Text().DrawLine(0);
    EXPECT_NEAR(Text().GetLine(0)->pickB[0].x, lookAt - 3.0f, 1e-3f);
}

TEST_F(Text3DKeyboardTest, ColourStatesDrawTheirColoursAndTheCursorStandsAfterTheText) {
    Text().SetText(0, u"uuuu");
    Text().SetCentred(0, true, 0.0f);
    Text().SetPosition(0, 0, 3.95f, 6);
    Text().SetCharColour(0, 2, 0);
    // The characters of "uuuu" have indexes 0 to 3, so cursor index 4 is the place just after the
    // last one.
    Text().SetCursor(0, true, 4);
    BeginTextFrame();
    Text().DrawLine(0);
    g_pDevice->EndScene();
    std::vector<gfx::Color> pixels;
    ASSERT_TRUE(g_pDevice->ReadFrame(&pixels));
    const Text3DLine& l = *Text().GetLine(0);
    const gfx::Vec3 middle = Project((l.pickA[1] + l.pickD[1]) * 0.5f);
    const gfx::Color c = At(pixels, static_cast<int>(middle.x), static_cast<int>(middle.y));
    EXPECT_GT(Red(c), Green(c) + 40);
    EXPECT_GT(Red(c), Blue(c) + 40);
    // Index 0 recolours the whole line; another index one character.
    Text().SetCharColour(0, 3, 0);
    // The whole-line call has to come first, as it would overwrite this one. The states end as 3,
    // 3, 1, 3.
    Text().SetCharColour(0, 1, 2);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(l.nColourState[j], j == 2 ? 1 : 3);
}

TEST_F(Text3DKeyboardTest, ThePickTestFindsTheCharacterUnderTheMouse) {
    Text().SetText(5, u"a s");  // letters the lesson has meshes for
    Text().SetPosition(5, -0.5f, 3.95f, 6);
    g_pCameraManager->FrameMove();
    g_pDevice->BeginScene();
    Text().DrawLine(5);
    g_pDevice->EndScene();
    // This refers to the live record. The first draw gives the corners to aim at, and the hit
    // flags are read after the second draw, made with the mouse in place.
    const Text3DLine& l = *Text().GetLine(5);
    MoveCursor(Project((l.pickA[2] + l.pickD[2]) * 0.5f));
    Frame();
    Frame();
    g_pCameraManager->FrameMove();
    Text().DrawLine(5);
    EXPECT_TRUE(Text().IsLineHit(5));
    EXPECT_FALSE(l.bCharHit[0]);
    EXPECT_FALSE(l.bCharHit[1]);  // a space is never hit
    EXPECT_TRUE(l.bCharHit[2]);
}

}  // namespace
