/*
 * Checks how a word list is read against a vocabulary, and how the lesson record is filled from
 * texts, sound rows and lists. The list tests write a source to a temporary file and pass it to
 * ReadListSource; its generated lines are spelled like the generated vocabulary, so line i names
 * entry i. The lesson tests call the Fill functions on a LessonData in memory and read its fields
 * back. Refusals must return false, and where a message is searched, a fragment of its wording
 * matters too.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "tests/support/temp_install_dir.h"
#include "tools/lesson/lesson_builder.h"
#include "tools/lesson/list_layout.h"

namespace {

// The two letters come from i % 26 and i / 26: entry 0 ends in aa, entry 11 in la, entry 27 in bb.
// Foreign texts stay distinct up to n = 676; the English text is the same throughout and cannot
// tell entries apart.
std::vector<lesson_tool::VocabularyEntry> Vocabulary(int n) {
    std::vector<lesson_tool::VocabularyEntry> v;
    for (int i = 0; i < n; ++i) {
        const std::u16string word = u"palabra " + std::u16string(1, char16_t(u'a' + i % 26)) +
                                    std::u16string(1, char16_t(u'a' + i / 26));
        v.push_back({word, u"word", ""});
    }
    return v;
}

class ListSourceTest : public ::testing::Test {
protected:
    std::string Write(const std::string& text) {
        const std::string path = dir.Path() + "/list.txt";
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the path is returned. A later call in the same test overwrites the file.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string Words(int n) {
        std::string s;
        // Change this formula and the one in Vocabulary together, or good lists would fail as
        // unknown words.
        for (int i = 0; i < n; ++i) s += "palabra " + std::string(1, char('a' + i % 26)) + char('a' + i / 26) + "\n";
        return s;
    }
    testing_support::TempInstallDir dir;
    // Sixty entries cover the longest list used here, 31 words, so that case breaks the length
    // rule alone.
    std::vector<lesson_tool::VocabularyEntry> vocabulary = Vocabulary(60);
};

TEST_F(ListSourceTest, FindsEachWordInTheVocabulary) {
    lesson_tool::ListSource list;
    std::vector<std::string> errors;
    ASSERT_TRUE(lesson_tool::ReadListSource(Write("# c\nname: Colores\n" + Words(12)), vocabulary, list, errors));
    EXPECT_EQ(list.name, u"Colores");
    ASSERT_EQ(list.entries.size(), 12u);
    EXPECT_EQ(list.entries[11], 11);
}

TEST_F(ListSourceTest, RefusesBadSources) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Each source breaks one rule and keeps the others: the unknown and the repeated word follow
    // 11 good lines, making 12, while 9 and 31 lie just outside the range.
    const Case cases[] = {
        {"no name", Words(12), "name"},
        {"unknown word", "name: L\n" + Words(11) + "gato\n", "not in the vocabulary"},
        {"word twice", "name: L\n" + Words(11) + "palabra aa\n", "listed twice"},
        {"too few", "name: L\n" + Words(9), "10 to 30"},
        {"too many", "name: L\n" + Words(31), "10 to 30"},
    };
    for (const Case& c : cases) {
        lesson_tool::ListSource list;
        std::vector<std::string> errors;
        EXPECT_FALSE(lesson_tool::ReadListSource(Write(c.text), vocabulary, list, errors)) << c.what;
        ASSERT_FALSE(errors.empty()) << c.what;
        // Only the first error is searched, so the broken rule has to be reported ahead of any
        // other message.
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << c.what << ": " << errors[0];
    }
}

TEST(LessonBuilder, GivesEntryIRowsIAndNPlusIAndFillsTheDirectory) {
    auto lesson = std::make_unique<LessonData>();
    const auto vocabulary = Vocabulary(3);
    lesson_tool::FillTexts(vocabulary, *lesson);
    EXPECT_EQ(lesson->nPhraseCount, 3);
    EXPECT_EQ(std::u16string(lesson->phrases[2].szText), vocabulary[2].foreign);

    std::vector<lesson_tool::SoundRow> rows;
    // With 3 entries, entry 1 owns rows 1 and 4, one of each voice. The numbers grow with r, so a
    // row put in the wrong place shows: row 4 must read 400, 450 and 40.
    for (int r = 0; r < 6; ++r) rows.push_back({r < 3 ? "male_1" : "female_1", 100 * r, 100 * r + 50, 10 * r});
    std::string error;
    ASSERT_TRUE(lesson_tool::FillSounds(rows, 3, *lesson, error)) << error;
    EXPECT_EQ(lesson->nSoundCount, 6);
    EXPECT_EQ(lesson->phrases[1].nSound[0], 1);
    EXPECT_EQ(lesson->phrases[1].nSound[1], 4);
    EXPECT_STREQ(lesson->sounds[4].szFileStem, "female_1");
    EXPECT_EQ(lesson->sounds[4].nStartSample, 400);
    EXPECT_EQ(lesson->sounds[4].nEndSample, 450);
    EXPECT_EQ(lesson->sounds[4].nStreamPosition, 40);

    rows[0].stem = std::string(32, 'x');  // no room for its terminator
    EXPECT_FALSE(lesson_tool::FillSounds(rows, 3, *lesson, error));
    rows.pop_back();
    EXPECT_FALSE(lesson_tool::FillSounds(rows, 3, *lesson, error));

    ASSERT_TRUE(lesson_tool::FillDirectory({{u"Uno", {}}, {u"Dos", {}}}, *lesson, error)) << error;
    EXPECT_EQ(lesson->directory.nListCount, 2);
    // Names and slots follow the list's index from 0, so the second list gets 1 for both.
    EXPECT_STREQ(lesson->directory.szFileNames[1], "1");
    EXPECT_EQ(lesson->directory.nSlot[1], 1);
    EXPECT_EQ(lesson->directory.bPresent[2], 0);
    EXPECT_EQ(std::u16string(lesson->directory.szNames[1]), u"Dos");
}

TEST(LessonBuilder, RefusesMoreListsThanTheDirectoryHolds) {
    auto lesson = std::make_unique<LessonData>();
    std::string error;
    const std::vector<lesson_tool::ListSource> full(kMaxLists, {u"L", {}});
    ASSERT_TRUE(lesson_tool::FillDirectory(full, *lesson, error)) << error;
    EXPECT_EQ(lesson->directory.nListCount, kMaxLists);
    EXPECT_STREQ(lesson->directory.szFileNames[kMaxLists - 1], "99");

    // One more would have the tool write list files for entries the directory does not have.
    const std::vector<lesson_tool::ListSource> over(kMaxLists + 1, {u"L", {}});
    EXPECT_FALSE(lesson_tool::FillDirectory(over, *lesson, error));
    EXPECT_NE(error.find("at most 100"), std::string::npos) << error;
    // The record still held the full directory from the accepted call above, so these zeros show
    // that a refusal empties it.
    EXPECT_EQ(lesson->directory.nListCount, 0);
    EXPECT_EQ(lesson->directory.bPresent[0], 0);
}

TEST(LessonBuilder, CountsDistinctCharactersOverTextsRowsAccentsAndMarks) {
    auto lesson = std::make_unique<LessonData>();
    lesson_tool::FillTexts({{u"ab a", u"ba", ""}}, *lesson);
    const size_t withKeyboard = lesson_tool::CountDistinctCharacters(*lesson);
    // Letters a and b are on the keyboard too; the texts add nothing new but the count covers the marks.
    auto keyboardOnly = std::make_unique<LessonData>();
    lesson_tool::FillTexts({}, *keyboardOnly);
    EXPECT_EQ(lesson_tool::CountDistinctCharacters(*keyboardOnly), withKeyboard);
    // Replaces the first a of the text; another a remains, so the count can only rise by the new
    // character.
    lesson->phrases[0].szText[0] = u'\u00E5';  // on no key
    EXPECT_EQ(lesson_tool::CountDistinctCharacters(*lesson), withKeyboard + 1);
}

}  // namespace
