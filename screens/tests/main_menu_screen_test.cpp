/*
 * Takes the main menu through the screens' life: files are put under text and lists, CreateScreens
 * loads them, DestroyScreens saves, and the bytes on disk are compared. The score block is checked
 * at fixed offsets: 8812 bytes, the count at 4, a time stamp at 48. Some checks call
 * SaveScoreBlock or LoadScoreBlock directly, without any screens. The rule behind the failure
 * cases is that trouble with the score file must not cost the learner the lesson or the lists.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/sys/record_file.h"
#include "rlib/camera_manager.h"
#include "screens/falling_words_screen.h"
#include "screens/main_menu_screen.h"
#include "screens/score_block.h"
#include "screens/tests/screen_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/lesson_fixture.h"
#include "tests/support/named_pipe.h"
#include "tests/support/unreadable_file.h"

namespace {

using testing_support::Exists;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Uses memcpy because an offset into a byte vector need not be aligned for an int32_t. The range
// is not checked here, so callers assert the vector's size first.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t value;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

class MainMenuTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // This global outlives a test, and loading a missing file leaves its time stamps as they
        // were, so values from one test could reach the next.
        std::memset(&g_ScoreData, 0, sizeof(g_ScoreData));
    }

    // A working lesson with two present lists, and the file of the first one.
    void WriteLearnersData() { testing_support::WriteLessonWithLists("text/savedlsn", {0, 4}); }
};

TEST_F(MainMenuTest, ConstructionLoadsTheLessonAndTheListsAndEnteringOpensTheListWindow) {
    WriteLearnersData();
    // Somewhere else, panning at the edges: entering brings the camera back to its saved view.
    g_pCameraManager->InitCamera(0.7f, 3.95f, 1.0f);
    g_pCameraManager->SetPanLimits(0, 0.0f, 0.0f);
    // Creating the screens also enters the main menu, so the camera has to be moved away before
    // this call for the checks below to show a return.
    g_Globals.CreateScreens();
    EXPECT_EQ(g_LessonData.nPhraseCount, 1);
    EXPECT_EQ(g_ListRecords[0].nWordCount, 1);
    EXPECT_EQ(g_ListRecords[4].bUsed, 1);  // a present list without a file becomes an empty list
    EXPECT_EQ(g_pCurrentScreen, g_pMainMenuScreen);
    EXPECT_EQ(g_RunState.nHelpTopic, kHelpMainMenu);
    EXPECT_TRUE(m_frame.listWindowOpen);
    EXPECT_NEAR(g_pCameraManager->GetPanFraction(), 0.01f, 1e-5f);
    EXPECT_FLOAT_EQ(g_pCameraManager->GetEye()->y, 1.95f);
    EXPECT_FALSE(g_pCameraManager->IsEdgePanningOn());
}

TEST_F(MainMenuTest, DestructionWritesTheScoreBlockTheWorkingLessonAndEveryPresentList) {
    WriteLearnersData();
    g_Globals.CreateScreens();
    // Changed in memory only. List 4 has no file yet, so the 3 read back from lists/4 can come
    // only from the exit.
    g_ListRecords[4].nWordCount = 3;
    const int64_t before = std::time(nullptr);
    g_Globals.DestroyScreens();
    const int64_t after = std::time(nullptr);

    EXPECT_EQ(g_pMainMenuScreen, nullptr);
    EXPECT_EQ(g_pCurrentScreen, nullptr);
    EXPECT_EQ(ReadBytes("text/savedlsn").size(), sizeof(LessonData));
    EXPECT_EQ(ReadBytes("lists/0").size(), sizeof(ListRecord));
    const std::vector<uint8_t> list4 = ReadBytes("lists/4");
    ASSERT_EQ(list4.size(), sizeof(ListRecord));
    EXPECT_EQ(Int32At(list4, offsetof(ListRecord, nWordCount)), 3);

    const std::vector<uint8_t> score = ReadBytes("text/score.twb");
    ASSERT_EQ(score.size(), 8812u);
    EXPECT_EQ(Int32At(score, 4), 1);
    const int32_t stamp = Int32At(score, 8 + 40);
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    // Bytes 4 to 7 (the count) and 48 to 51 (the stamp) were checked above. The rest must be zero,
    // the tag places included: the block the exit writes carries no RKW.
    for (size_t i = 0; i < score.size(); ++i) {
        if (i >= 4 && i < 8) continue;
        if (i >= 48 && i < 52) continue;
        ASSERT_EQ(score[i], 0) << "byte " << i;
    }
}

TEST_F(MainMenuTest, ALongerScoreFileKeepsItsBytesBeyondTheBlock) {
    std::vector<uint8_t> old(9000, 0xAB);
    WriteBytes("text/score.twb", old);
    ASSERT_TRUE(SaveScoreBlock("text/score.twb", 1234));
    const std::vector<uint8_t> score = ReadBytes("text/score.twb");
    ASSERT_EQ(score.size(), 9000u);
    EXPECT_EQ(Int32At(score, 48), 1234);
    // The save rewrites bytes 0 to 8811, so 8812 is the first of the 188 old bytes that must
    // survive.
    EXPECT_EQ(score[8811], 0);
    EXPECT_EQ(score[8812], 0xAB);
    EXPECT_EQ(score[8999], 0xAB);
}

TEST_F(MainMenuTest, AScoreFileThatCannotBeWrittenStillLetsTheLessonAndListsBeSaved) {
    WriteLearnersData();
    std::filesystem::create_directory("text/score.twb");  // a folder in its place cannot be replaced
    g_Globals.CreateScreens();
    // Removed once it has been loaded, so that finding it again below proves the exit wrote it.
    std::filesystem::remove("text/savedlsn");
    EXPECT_FALSE(g_pMainMenuScreen->SaveUserScore());
    g_Globals.DestroyScreens();
    EXPECT_TRUE(Exists("text/savedlsn"));
    EXPECT_EQ(ReadBytes("lists/4").size(), sizeof(ListRecord));
}

TEST_F(MainMenuTest, LoadingTheScoreBlockSetsBothTags) {
    g_ScoreData.nCount = 7;
    g_ScoreData.records[3].nValues[2] = 9;
    g_ScoreData.records[3].nTimeStamp = 55;
    ASSERT_TRUE(LoadScoreBlock("text/score.twb"));  // missing: counts and values cleared
    EXPECT_EQ(g_ScoreData.nCount, 0);
    EXPECT_EQ(g_ScoreData.records[3].nValues[2], 0);
    EXPECT_EQ(g_ScoreData.records[3].nTimeStamp, 55);
    EXPECT_STREQ(g_ScoreData.szTag, "RKW");
    EXPECT_STREQ(g_ScoreData.szTrailerTag, "RKW");

    // The tag places are zero in this file, as in one written at exit, so the RKW found afterwards
    // is set by loading and not read from the file.
    std::vector<uint8_t> stored(8812, 0);
    stored[4] = 2;
    WriteBytes("text/score.twb", stored);
    ASSERT_TRUE(LoadScoreBlock("text/score.twb"));
    EXPECT_EQ(g_ScoreData.nCount, 2);
    EXPECT_STREQ(g_ScoreData.szTag, "RKW");
}

// A score file that is no whole score block is moved aside at start, before the exit writes a new one.
TEST_F(MainMenuTest, ADamagedScoreFileIsMovedAsideAtStartAndAWholeOrLongerOneStays) {
    std::vector<uint8_t> whole(8812, 0);
    // Four bytes take in the terminating zero as well; the second tag fills the block's end, 8808
    // + 4 = 8812.
    std::memcpy(whole.data(), "RKW", 4);
    std::memcpy(whole.data() + 8808, "RKW", 4);
    whole[4] = 3;
    std::vector<uint8_t> longer = whole;
    longer.resize(9000, 0xAB);
    std::vector<uint8_t> noTag = whole;
    noTag[0] = 'X';
    std::vector<uint8_t> badCount = whole;
    badCount[4] = 201;
    // Zero bytes in place of the tags must be accepted, or every start would set aside the file
    // the previous exit wrote; a wrong letter, as in noTag, is damage.
    std::vector<uint8_t> asTheExitWritesIt(8812, 0);
    asTheExitWritesIt[4] = 1;
    asTheExitWritesIt[48] = 0x55;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool damaged;
    } cases[] = {
        {"whole", whole, false},
        {"as the exit writes it", asTheExitWritesIt, false},
        {"longer", longer, false},
        {"cut short", std::vector<uint8_t>(whole.begin(), whole.begin() + 100), true},
        {"without its tag", noTag, true},
        {"count outside the table", badCount, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_LearnerFiles.Clear();
        // A file left by an earlier case would make the check for a moved file pass or fail
        // wrongly.
        std::filesystem::remove("text/score.twb.damaged");
        WriteLearnersData();
        WriteBytes("text/score.twb", c.bytes);
        g_Globals.CreateScreens();
        EXPECT_EQ(Exists("text/score.twb.damaged"), c.damaged);
        EXPECT_EQ(g_LearnerFiles.Damaged().size(), c.damaged ? 1u : 0u);
        if (c.damaged) {
            EXPECT_EQ(ReadBytes("text/score.twb.damaged"), c.bytes);
        }
        g_Globals.DestroyScreens();
        // After a damaged file was moved away the exit starts afresh with 8812 bytes, even where
        // the old one had 100; an accepted file keeps its length, so the longer one still has
        // 9000.
        EXPECT_EQ(ReadBytes("text/score.twb").size(), c.damaged ? 8812u : c.bytes.size());
    }
}

// What may stand at text/score.twb instead of a score file. The exit must neither wait on it, nor read it
// without end, nor write over it, and the lesson and lists must still be saved after it.
TEST_F(MainMenuTest, AScoreFileThatIsNoScoreFileIsLeftAloneAndTheLearnersWorkIsStillSaved) {
    struct Case {
        const char* name;
        void (*place)();
    } cases[] = {
        {"named pipe", [] { testing_support::MakeNamedPipe("text/score.twb"); }},
        {"link to /dev/zero", [] { std::filesystem::create_symlink("/dev/zero", "text/score.twb"); }},
        {"sparse 2 GB file",
         [] {
             { std::ofstream("text/score.twb", std::ios::binary); }
             std::filesystem::resize_file("text/score.twb", 2ull << 30);
         }},
        {"unreadable file",
         [] {
             WriteBytes("text/score.twb", std::vector<uint8_t>(8812, 3));
             testing_support::MakeUnreadable("text/score.twb");
         }},
        {"folder", [] { std::filesystem::create_directory("text/score.twb"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_LearnerFiles.Clear();
        // remove_all also takes a folder with its contents, and for a link removes the link
        // itself, not /dev/zero behind it.
        std::filesystem::remove_all("text/score.twb");
        std::filesystem::remove("text/savedlsn");
        std::filesystem::remove("lists/4");
        WriteLearnersData();
        c.place();
        struct stat before {};
        // lstat describes the link itself where stat would follow it to the device, so a link
        // replaced by a regular file shows up in the comparison after the exit.
        ASSERT_EQ(::lstat("text/score.twb", &before), 0);
        {
            testing_support::WithoutFileOverride asUser;
            g_Globals.CreateScreens();
        }
        std::filesystem::remove("text/savedlsn");
        {
            testing_support::WithoutFileOverride asUser;
            // A blocking open of a pipe for reading waits for a writer, and /dev/zero never ends,
            // so the exit runs through a helper whose result says whether it came back.
            EXPECT_TRUE(testing_support::ReturnsWithoutAWriter("text/score.twb", [] { g_Globals.DestroyScreens(); }));
        }
        struct stat after {};
        ASSERT_EQ(::lstat("text/score.twb", &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        // The same inode means that no new file was renamed into this place, which mode and size
        // alone could miss.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(ReadBytes("text/savedlsn").size(), sizeof(LessonData));
        EXPECT_EQ(ReadBytes("lists/4").size(), sizeof(ListRecord));
        ASSERT_EQ(g_LearnerFiles.FailedSaves().size(), 1u);
        EXPECT_EQ(g_LearnerFiles.FailedSaves()[0].path, "text/score.twb");
        std::filesystem::permissions("text/score.twb", std::filesystem::perms::owner_all);
    }
}

}  // namespace

namespace {

TEST_F(ScreenTest, TheFallingWordsScreenIsCreatedAndDestroyedWithTheOthers) {
    g_Globals.CreateScreens();
    // Asserted, not expected, because the next line goes through the pointer.
    ASSERT_NE(dynamic_cast<CFallingWordsScreen*>(g_pFallingWordsScreen), nullptr);
    EXPECT_EQ(g_pFallingWordsScreen->GetId(), kFallingWordsScreenId);
    g_Globals.DestroyScreens();
    EXPECT_EQ(g_pFallingWordsScreen, nullptr);
}

}  // namespace
