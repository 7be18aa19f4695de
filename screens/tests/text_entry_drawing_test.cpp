// The Spell words entry box drawn with the shipped letter meshes over the on-screen keyboard on the headless
// device: however long the typed answer, its letters stay inside the view and above the keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/wide_text.h"
#include "rlib/input_manager.h"
#include "rlib/virtual_keys.h"
#include "rlib/timer.h"
#include "screens/tests/shipped_letters_fixture.h"
#include "screens/text_entry_box.h"

namespace {

using namespace shipped_letters;

// Where a frame drew anything, in pixels; right below left when nothing was drawn.
struct Bounds {
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
};

Bounds DrawnBounds(const std::vector<gfx::Color>& pixels) {
    Bounds b;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (Distance(pixels[static_cast<size_t>(y) * kWidth + x], kBackground) <= 24) continue;
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
        }
    }
    return b;
}

class TextEntryDrawingTest : public ShippedLettersTest {
protected:
    void SetUp() override {
        ShippedLettersTest::SetUp();
        if (HasFatalFailure()) return;
        // The key rows; the four key shapes need the installed models, and the top row stands above them.
        g_pText3DManager->InitManager();
        g_pText3DManager->InitKeyboard();
        g_pText3DManager->EnableKeyboard(true);
    }

    // The answer typed into an empty box key by key, as the learner types it; the cursor ends after it.
    void Type(CTextEntryBox& box, const std::u16string& answer) {
        TextEntryTemplate empty{};
        empty.nMaxLength = kEntryMaxLength;
        box.Init(kSpellWordsScreenId, empty);
        box.Activate();
        const auto frame = [&] {
            g_pTimer->FrameUpdate();
            g_pInputManager->Update();
            box.HandleKeys();
            g_pInputManager->ClearEvents();
        };
        for (char16_t c : answer) {
            g_pInputManager->OnChar(c);
            frame();
        }
        // Left and Right again: the cursor stands at the end and shows, whatever its blink phase.
        for (uint8_t key : {vk::Left, vk::Right}) {
            g_pInputManager->OnVirtualKey(key, true);
            frame();
            g_pInputManager->OnVirtualKey(key, false);
            frame();
        }
        ASSERT_TRUE(box.IsCursorShown());
        ASSERT_EQ(box.GetCursor(), box.GetLength());
    }
};

TEST_F(TextEntryDrawingTest, ALongAnswerStaysInsideTheViewAndAboveTheKeyboard) {
    const Bounds keyboard = DrawnBounds(DrawFrame([] { g_pText3DManager->DrawKeyboard(); }));
    ASSERT_GT(keyboard.bottom, keyboard.top) << "the keyboard is drawn";
    const std::u16string sentence = u"Me gusta leer y caminar por la playa con mi familia todos los fines de semana";
    const std::u16string answers[] = {
        u"hola",
        sentence,
        sentence + u" del año",
        // Words longer than a row: thirty letters without a space, and more of them.
        std::u16string(30, u'm') + u" " + std::u16string(54, u'W'),
    };
    for (const std::u16string& answer : answers) {
        SCOPED_TRACE(WideToUtf8(answer.c_str()));
        CTextEntryBox box;
        Type(box, answer);
        ASSERT_EQ(std::u16string(box.GetText()), answer.substr(0, static_cast<size_t>(kEntryMaxLength - 2)));
        const Bounds drawn = DrawnBounds(DrawFrame([&] { box.Render(); }));
        ASSERT_GE(drawn.right, drawn.left) << "the answer is drawn";
        EXPECT_GT(drawn.left, 0);
        EXPECT_LT(drawn.right, kWidth - 1) << "the answer runs off the right edge";
        EXPECT_GT(drawn.top, 0);
        EXPECT_LT(drawn.bottom, keyboard.top) << "the answer runs onto the keyboard";
    }
}

}  // namespace
