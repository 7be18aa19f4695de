/*
 * Checks the global state's path builders, its text conversions, its choice of speech side and its
 * starting values. Most tests work on the shared g_Globals; the one for the starting values makes
 * an object of its own. Path builders return pointers into buffers that they share, so a result
 * holds only until the next call that uses the same buffer. That is why each path is compared
 * before the next one is asked for.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/tests/learning_data_fixture.h"

using GlobalsPathsTest = LearningDataTest;

TEST_F(GlobalsPathsTest, BuildersGiveTheFolderTablePaths) {
    // The same name is set for both fonts, so the expected paths differ only by folder: text/ for
    // the first and import/ for the second.
    g_Globals.SetFontFile1("vera.ttf");
    g_Globals.SetFontFile2("vera.ttf");
    struct Case {
        // A pointer to a member function, so that one loop can call every builder through the .*
        // operator.
        const char* (CGlobals::*builder)();
        const char* expected;
    } cases[] = {
        {&CGlobals::GetLessonPath, "text/lesson"},
        {&CGlobals::GetMasterLessonPath, "text/lesson"},
        {&CGlobals::GetSavedLessonPath, "text/savedlsn"},
        {&CGlobals::GetScorePath, "text/score.twb"},
        {&CGlobals::GetHelpPath, "common/help"},
        {&CGlobals::GetListsFolder, "lists/"},
        {&CGlobals::GetMeshDataFolder, "common/meshdata/"},
        {&CGlobals::GetPicturesMask, "common/pictures/*.*"},
        {&CGlobals::GetPicturesFolder, "common/pictures/"},
        {&CGlobals::GetPicturesPath, "common/pictures/"},
        {&CGlobals::GetDemoPath, "common/demo"},
        {&CGlobals::GetFontPath1, "text/vera.ttf"},
        {&CGlobals::GetFontPath2, "import/vera.ttf"},
        {&CGlobals::GetFontFileStem, "text/font"},
        {&CGlobals::GetModelsMask, "tavelion/models/*.x"},
        {&CGlobals::GetModelsFolder, "tavelion/models/"},
        {&CGlobals::GetImportLessonPath, "import/lesson.txt"},
        {&CGlobals::GetImportHelpPath, "import/help.txt"},
        {&CGlobals::GetMeshDataMask, "common/meshdata/*.x"},
        {&CGlobals::GetMeshFolder, "text/mesh/"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ((g_Globals.*c.builder)(), c.expected);
    }
}

TEST_F(GlobalsPathsTest, BuildersSharingABufferOverwriteEachOther) {
    const char* lesson = g_Globals.GetLessonPath();
    const char* saved = g_Globals.GetSavedLessonPath();
    // Compares the addresses, not the text: both calls returned the same buffer, so the earlier
    // pointer now reads as the later path.
    EXPECT_EQ(lesson, saved);
    EXPECT_STREQ(lesson, "text/savedlsn");

    // The font builders use the other buffer and leave buffer A alone.
    g_Globals.GetFontFileStem();
    EXPECT_STREQ(saved, "text/savedlsn");
}

TEST_F(GlobalsPathsTest, UserNameNeverReachesTheScoreFileName) {
    g_Globals.SetUserName(u"../../etc/passwd");
    EXPECT_STREQ(g_Globals.GetScorePath(), "text/score.twb");
}

TEST_F(GlobalsPathsTest, WideningAndNarrowingAreLatin1ByteMaps) {
    // Bytes from 0x80 up are negative where char is signed. Widened without going through an
    // unsigned byte, 0xE9 would become 0xFFE9 instead of 0x00E9.
    const char latin1[] = {'a', static_cast<char>(0xE9), static_cast<char>(0xFF), 0};
    const char16_t* wide = g_Globals.ToWide(latin1);
    EXPECT_EQ(wide[0], u'a');
    EXPECT_EQ(wide[1], char16_t(0x00E9));
    EXPECT_EQ(wide[2], char16_t(0x00FF));
    EXPECT_EQ(wide[3], 0);

    const char16_t text[] = {u'n', 0x00F1, 0x2019, 0};
    const char* narrow = g_Globals.ToNarrow(text);
    EXPECT_EQ(static_cast<unsigned char>(narrow[1]), 0xF1);
    EXPECT_EQ(static_cast<unsigned char>(narrow[2]), 0x19);  // the low byte only
    EXPECT_EQ(narrow[3], 0);
}

TEST_F(GlobalsPathsTest, ConversionsTruncateToTheirScratchBuffers) {
    std::string longText(2000, 'x');
    // Of 2000 characters 767 remain, which with the terminator fill 768 places; the narrow side
    // keeps 255, or 256 with its own. Longer text is cut without any error.
    EXPECT_EQ(WideLength(g_Globals.ToWide(longText.c_str())), 767u);
    std::u16string longWide(2000, u'y');
    EXPECT_EQ(std::strlen(g_Globals.ToNarrow(longWide.c_str())), 255u);
}

TEST_F(GlobalsPathsTest, SpeechSideFollowsTheVoiceOptions) {
    struct Case {
        uint8_t alternate;
        uint8_t voice;
        int expected[4];
    } cases[] = {
        {0, 1, {0, 0, 0, 0}},
        {0, 0, {1, 1, 1, 1}},
        {0, 2, {1, 1, 1, 1}},
        {1, 1, {1, 0, 1, 0}},  // alternation starts with the second recording
        {1, 0, {1, 0, 1, 0}},  // the voice byte does not matter while alternating
    };
    for (const Case& c : cases) {
        // The object keeps its place in the alternation from case to case. Four calls are an even
        // number, so the fourth case ends where it began and the fifth starts with side 1 again.
        g_OptionsData.bAlternateVoices = c.alternate;
        g_OptionsData.bVoice = c.voice;
        for (int expected : c.expected) EXPECT_EQ(g_Globals.GetSpeechSide(), expected);
    }
}

TEST_F(GlobalsPathsTest, ConstructorStartsWithEmptyGalleryAndNoBuiltList) {
    // A separate object is needed because other tests change g_Globals, which would hide what the
    // constructor sets.
    static CGlobals fresh;
    EXPECT_EQ(fresh.GetSampleRate(), 22050);
    EXPECT_EQ(fresh.GetBytesPerSecond(), 88200);
    EXPECT_EQ(fresh.GetBuiltListSlot(), -1);
    EXPECT_EQ(fresh.m_nGalleryCount, 0);
    for (int id : fresh.m_nGalleryIds) EXPECT_EQ(id, -1);
    EXPECT_FALSE(fresh.IsDemoPlayback());
    EXPECT_FALSE(fresh.GetGenerateGlyphMeshes());
}

// Spare fields of the global state keep what was set.
TEST_F(GlobalsPathsTest, SpareFieldsKeepTheirValues) {
    g_Globals.SetReserved(17);
    g_Globals.SetSpareValue(-4);
    EXPECT_EQ(g_Globals.GetReserved(), 17);
    EXPECT_EQ(g_Globals.GetSpareValue(), -4);
}
