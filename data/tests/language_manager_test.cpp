/*
 * Checks which keyboard layout belongs to a language id and which one the program's key input uses
 * at a given moment. The active layout is global state that g_LanguageManager switches, so the
 * fixture sets the edition's language before each test. The tests recognise the layout by its name
 * and by what one key types.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/language_manager.h"
#include "data/globals.h"
#include "data/wide_text.h"

namespace {

constexpr uint32_t kKeyRightOfL = 47;  // "ñ" on the Spanish keyboard, ";" on the UK one

// Takes the text from the press, then sends the release so that the key is not left held down for
// the next call.
std::u16string TypeKeyRightOfL() {
    std::u16string text = keyboard::TranslateKey(kKeyRightOfL, keyboard::KeyDirection::Pressed, u'?').text;
    keyboard::TranslateKey(kKeyRightOfL, keyboard::KeyDirection::Released, 0);
    return text;
}

std::string ActiveLayoutName() {
    return keyboard::ActiveLayout() ? keyboard::ActiveLayout()->Name() : "none";
}

class LanguageManagerTest : public ::testing::Test {
protected:
    void SetUp() override { g_LanguageManager.SetLanguage(kEditionLanguage); }
};

}  // namespace

TEST_F(LanguageManagerTest, EachLanguageIdHasItsKeyboard) {
    struct Case {
        int32_t id;
        const char* layout;
    };
    // Ids 2, 3 and 4 share one layout, and -1 still gets a name, "gb", rather than null.
    for (const Case& c : {Case{0, "gb"}, Case{2, "es"}, Case{3, "es"}, Case{4, "es"}, Case{5, "ca"},
                          Case{9, "ru"}, Case{10, "cz"}, Case{11, "gb"}, Case{-1, "gb"}}) {
        EXPECT_STREQ(CLanguageManager::KeyboardLayoutName(c.id), c.layout) << c.id;
    }
}

TEST_F(LanguageManagerTest, TheEditionsLayoutIsActiveForTheProgramsInput) {
    EXPECT_EQ(g_LanguageManager.GetLanguage(), kEditionLanguage);
    ASSERT_NE(g_LanguageManager.GetKeyboardLayout(), nullptr);
    EXPECT_EQ(keyboard::ActiveLayout(), g_LanguageManager.GetKeyboardLayout());
    EXPECT_EQ(TypeKeyRightOfL(), u"ñ");
}

TEST_F(LanguageManagerTest, LoadingAnotherLayoutKeepsTheLanguage) {
    // With id 11 the active layout is "gb" while GetLanguage still gives the edition's language;
    // the two may differ until RestoreKeyboardLayout.
    for (int32_t id : {4, 11, -1}) {
        g_LanguageManager.LoadKeyboardLayoutFor(id);
        EXPECT_EQ(ActiveLayoutName(), CLanguageManager::KeyboardLayoutName(id)) << id;
        EXPECT_EQ(g_LanguageManager.GetLanguage(), kEditionLanguage);
    }
    g_LanguageManager.RestoreKeyboardLayout();
    EXPECT_EQ(ActiveLayoutName(), "es");
}

TEST_F(LanguageManagerTest, TheListWindowTypesWithTheUkLayoutAndRestoresTheEditions) {
    {
        // The object holds the other layout for as long as it lives, so the inner braces decide
        // when the edition's layout returns.
        ListWindowKeyboardLayout listWindow;
        EXPECT_EQ(ActiveLayoutName(), "gb");
        EXPECT_EQ(TypeKeyRightOfL(), u";");
    }
    EXPECT_EQ(ActiveLayoutName(), "es");
    EXPECT_EQ(TypeKeyRightOfL(), u"ñ");
    // A second opening works the same way.
    {
        ListWindowKeyboardLayout listWindow;
        EXPECT_EQ(TypeKeyRightOfL(), u";");
    }
    EXPECT_EQ(TypeKeyRightOfL(), u"ñ");
}

TEST_F(LanguageManagerTest, FolderAndListTitleAreKept) {
    // This fixture does not set up the folder table, which the lesson path checked at the end
    // needs.
    g_Globals.InitPaths();
    g_LanguageManager.SetLanguageFolder("spanishla");
    g_LanguageManager.SetListTitle(u"Words & phrases");
    EXPECT_STREQ(g_LanguageManager.GetLanguageFolder(), "spanishla");
    EXPECT_EQ(WideToUtf8(g_LanguageManager.GetListTitle()), "Words & phrases");

    // 300 characters do not fit, so the first kLanguageFolderWidth - 1 are kept and the last place
    // goes to the terminator.
    const std::string longName(300, 'x');
    g_LanguageManager.SetLanguageFolder(longName.c_str());
    EXPECT_EQ(std::string(g_LanguageManager.GetLanguageFolder()), longName.substr(0, kLanguageFolderWidth - 1));
    EXPECT_STREQ(g_Globals.GetLessonPath(), "text/lesson");  // the folder setters keep their fixed folders
}
