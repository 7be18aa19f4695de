/*
 * Pins down the wide-text helpers with tables of UTF-8 literals. The clean-up cases go through
 * Apply, which converts to UTF-16, edits in place and converts back, so they rely on both
 * conversions; the round-trip test checks those conversions directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/wide_text.h"

namespace {

// The in-place operations move the terminator but not the string's size, so the result is read
// through c_str() up to its first zero unit.
std::string Apply(void (*operation)(char16_t*), const char* utf8) {
    std::u16string text = Utf8ToWide(utf8);
    operation(text.data());
    return WideToUtf8(text.c_str());
}

}  // namespace

TEST(WideTextTest, CleanUpOperations) {
    struct Case {
        void (*operation)(char16_t*);
        const char* input;
        const char* expected;
    } cases[] = {
        {RemovePunctuation, "¿Dónde está el baño?", "Dónde está el baño"},
        {RemovePunctuation, "¡Hola! Don't, self-made. It’s", "Hola Dont selfmade Its"},
        {RemovePunctuation, "", ""},
        {RemoveCommasAndQuestionMarks, "Sí, ¿verdad?", "Sí ¿verdad"},
        {RemoveSpaces, " buenos  días ", "buenosdías"},
        {TrimTrailingWhitespace, "   ", " "},
        {TrimTrailingWhitespace, "hola \t\r\n", "hola"},
        {TrimTrailingWhitespace, "\n", "\n"},
        {TrimTrailingWhitespace, "", ""},
        {TrimTrailingWhitespace, "a b", "a b"},
    };
    for (const Case& c : cases) EXPECT_EQ(Apply(c.operation, c.input), c.expected) << c.input;
}

// "_" (0x5F) sorts before "a" (0x61), and "Z" folds to 0x7A, above "[" (0x5B). The last pair shows
// that × (0xD7) is not folded: adding 32 would make it equal to ÷ (0xF7).
TEST(WideTextTest, CaseInsensitiveComparison) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"apple", "APPLE", 0}, {"Ápple", "ápple", 0}, {"a", "B", -1},   {"b", "A", 1},
        {"ab", "a", 1},        {"", "", 0},            {"_", "a", -1},  {"Z", "[", 1},
        {"Ñ", "ñ", 0},         {"×", "÷", -1},
    };
    for (const Case& c : cases) {
        const int r = WideCompareNoCase(Utf8ToWide(c.a).c_str(), Utf8ToWide(c.b).c_str());
        // The comparison returns a difference of units, so only its sign is checked.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(WideTextTest, CopyAlwaysTerminatesWithinTheField) {
    // Five units hold four characters and the terminator.
    char16_t field[5];
    WideCopy(field, 5, u"abcdefgh");
    EXPECT_EQ(std::u16string(field), u"abcd");
    WideCopy(field, 5, u"ab");
    EXPECT_EQ(std::u16string(field), u"ab");
}

TEST(WideTextTest, Utf8RoundTrip) {
    const char* texts[] = {"", "hola", "¿Cómo estás?", "año ñandú ü", "emoji 🙂", "中文"};
    for (const char* text : texts) EXPECT_EQ(WideToUtf8(Utf8ToWide(text).c_str()), text);
    // Broken sequences become the replacement character rather than being dropped silently.
    EXPECT_EQ(Utf8ToWide("\xC3"), u"\uFFFD");
    // The literal is split because "\xFFb" would be read as one longer hex escape.
    EXPECT_EQ(Utf8ToWide("a\xFF" "b"), u"a\uFFFDb");
}
