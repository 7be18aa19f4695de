/*
 * Checks which names pass as plain file names, giving the narrow and the wide form the same cases.
 * The length limit is inclusive: at 9, nine characters pass and ten do not.
 */
#include <gtest/gtest.h>

#include "data/plain_name.h"

TEST(PlainNameTest, OnlyPlainBoundedNamesPass) {
    struct Case {
        const char* name;
        bool plain;
    } cases[] = {
        {"0", true},      {"99", true},          {"cube.x", true},   {"perro.jpg", true},
        {"..x", true},    {"", false},           {".", false},       {"..", false},
        {"../x", false},  {"a/b", false},        {"a\\b", false},    {"/etc", false},
        {"tab\tx", false}, {"new\nline", false}, {"123456789", true}, {"1234567890", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPlainFileName(c.name, 9), c.plain) << c.name;
        const std::u16string wide(c.name, c.name + std::char_traits<char>::length(c.name));
        EXPECT_EQ(IsPlainFileName(wide.c_str(), 9), c.plain) << c.name;
    }
    // Delete is refused like the tab and newline above, while a letter outside ASCII passes.
    EXPECT_FALSE(IsPlainFileName(u"del\u007F", 64));
    EXPECT_TRUE(IsPlainFileName(u"señal.jpg", 64));
}
