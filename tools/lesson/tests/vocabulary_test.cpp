/*
 * Feeds small source files to the vocabulary reader and checks the entries it gives or the
 * messages it leaves. The fixture writes the files into a temporary folder, and a test passes
 * either the folder's sorted listing or a single path. The error checks look for the file name and
 * line number as well as the reason, so the form of the messages is part of what is tested.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_install_dir.h"
#include "tools/lesson/text_source.h"
#include "tools/lesson/vocabulary.h"

namespace {

class VocabularyTest : public ::testing::Test {
protected:
    // The stream closes at the end of its statement, so the file is complete when its path is
    // returned. Writing the same name again replaces the file.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir.Path() + "/" + name, std::ios::binary) << text;
        return dir.Path() + "/" + name;
    }
    testing_support::TempInstallDir dir;
};

TEST_F(VocabularyTest, ReadsEntriesInFileThenLineOrder) {
    // Written before a.txt, so the order of creation differs from the order of names that the
    // entries must follow.
    Write("b.txt", "# later file\nel perro | the dog\n");
    // Covers a Windows line ending, an empty line, an indented comment and spaces around an entry.
    // Two entries remain, and b.txt supplies the third.
    Write("a.txt", "hola | hello\r\n\n   # comment\n  ¿Qué tal? | How is it going?  \n");
    Write("notes.md", "ignored | not a source\n");
    std::vector<lesson_tool::VocabularyEntry> entries;
    std::vector<std::string> errors;
    ASSERT_TRUE(lesson_tool::ReadVocabulary(lesson_tool::ListSourceFiles(dir.Path()), entries, errors))
        << (errors.empty() ? "" : errors[0]);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].english, u"hello");
    EXPECT_EQ(entries[1].foreign, u"\u00BFQu\u00E9 tal?");
    // The entry keeps the Spanish text twice, decoded and as the UTF-8 bytes of the file.
    EXPECT_EQ(entries[1].foreignUtf8, "¿Qué tal?");
    EXPECT_EQ(entries[2].foreign, u"el perro");
}

TEST_F(VocabularyTest, ReportsEveryBadLine) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // Each line should leave exactly one message. The last one loses its leading space to trimming
    // and becomes "| empty Spanish", which no longer contains a bar with a space on both sides, so
    // the reason is "expected" and not "empty text".
    const Case cases[] = {
        {"sin barra", "expected"},
        {"a | b | c", "expected"},
        {"el euro € | the euro", "outside"},
        {"it’s | curly apostrophe", "outside"},
        {"\xC3 | broken UTF-8", "outside"},
        {"tab\there | control character", "outside"},
        {" | empty Spanish", "expected"},
    };
    for (const Case& c : cases) {
        const std::string path = Write("one.txt", std::string(c.line) + "\n");
        std::vector<lesson_tool::VocabularyEntry> entries;
        std::vector<std::string> errors;
        EXPECT_FALSE(lesson_tool::ReadVocabulary({path}, entries, errors)) << c.line;
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << c.line << ": " << errors[0];
        EXPECT_NE(errors[0].find("one.txt:1"), std::string::npos) << errors[0];
    }
}

TEST_F(VocabularyTest, RefusesRepeatsAndTextsTooLongForTheirFields) {
    // The longest texts that are accepted. The next two lines add one letter to one side and put a
    // new, short text on the other, so only the length is wrong.
    const std::string spanish75(75, 'a'), english81(81, 'b');
    const std::string path = Write("v.txt", spanish75 + " | " + english81 + "\n" +             // fits
                                                spanish75 + "a | other\n" +                    // Spanish 76
                                                "otro | " + english81 + "b\n" +               // English 82
                                                "la casa | the house\nla casa | the home\n" +  // Spanish repeated
                                                "el hogar | the house\n");                    // English repeated
    std::vector<lesson_tool::VocabularyEntry> entries;
    std::vector<std::string> errors;
    EXPECT_FALSE(lesson_tool::ReadVocabulary({path}, entries, errors));
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("v.txt:2: Spanish text too long"), std::string::npos);
    EXPECT_NE(errors[1].find("v.txt:3: English text too long"), std::string::npos);
    EXPECT_NE(errors[2].find("v.txt:5: Spanish text repeats v.txt:4"), std::string::npos);
    EXPECT_NE(errors[3].find("v.txt:6: English text repeats v.txt:4"), std::string::npos);
}

}  // namespace
