/*
 * Checks the way of a lesson from disk into g_LessonData and back. It covers the choice between
 * the master text/lesson and the working copy text/savedlsn, files that are missing, short, too
 * long or damaged, and the save. MakeLessonFile supplies the bytes of a valid block; the tests
 * write them under one of the two names, set the modification times, load, and compare the global
 * record or the resulting file. The load corrects values outside their ranges, so only a valid
 * block can be expected back byte for byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <vector>

#include "data/tests/learning_data_fixture.h"

using testing_support::Exists;
using testing_support::ReadBytes;
using testing_support::SetModificationTime;
using testing_support::WriteBytes;

namespace {

// A lesson block with `entries` entries whose English texts start with `label`, valid in every count and
// index, and with noise in the reserved fields so that a round trip shows they are carried over.
std::vector<uint8_t> MakeLessonFile(const char* label, int entries) {
    static LessonData lesson;
    // The record is static and would otherwise keep entries of a longer lesson built before.
    std::memset(&lesson, 0, sizeof(lesson));
    // The fixed seed gives the same noise on each call, so equal arguments build equal files.
    std::mt19937 noise(7);
    // Two sound rows belong to each entry: entry 3 names rows 6 and 7. Only the even rows are
    // filled in; the odd ones stay zero.
    lesson.nSoundCount = entries * 2;
    for (int i = 0; i < entries; ++i) {
        // The stem changes after each hundred entries, so entry 250 gets "speech2".
        std::snprintf(lesson.sounds[2 * i].szFileStem, kSoundStemWidth, "speech%d", i / 100);
        lesson.sounds[2 * i].nStartSample = i * 1000;
        lesson.sounds[2 * i].nEndSample = i * 1000 + 900;
        lesson.sounds[2 * i].nUnused = static_cast<int64_t>(noise());
        lesson.phrases[i].nSound[0] = 2 * i;
        // The highest index used is 2 * entries - 1, just below nSoundCount, so the load has no
        // cause to reset it.
        lesson.phrases[i].nSound[1] = 2 * i + 1;
        lesson.phrases[i].nReserved = static_cast<int32_t>(noise());
        const std::u16string english = Utf8ToWide(std::string(label) + " " + std::to_string(i));
        WideCopy(lesson.szEnglish[i], kEnglishTextWidth, english.c_str());
        WideCopy(lesson.phrases[i].szText, kPhraseTextWidth, u"hola");
    }
    lesson.nPhraseCount = entries;
    lesson.nReserved1 = static_cast<int32_t>(noise());
    lesson.nReserved2 = static_cast<int32_t>(noise());
    WideCopy(lesson.szKeyRows[0], kKeyRowWidth, u"qwertyuiop");
    lesson.directory.bPresent[0] = 1;
    lesson.directory.nSlot[0] = 0;
    std::strcpy(lesson.directory.szFileNames[0], "0");
    // Has to agree with the one row marked present, because the load counts the rows again and a
    // different number would spoil the byte comparison.
    lesson.directory.nListCount = 1;
    for (uint8_t& b : lesson.directory.reserved) b = static_cast<uint8_t>(noise());
    std::memcpy(lesson.szTag, "RKW", 4);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&lesson);
    return std::vector<uint8_t>(bytes, bytes + sizeof(lesson));
}

}  // namespace

using LessonFilesTest = LearningDataTest;

TEST_F(LessonFilesTest, NewerMasterReplacesTheWorkingCopy) {
    enum Loaded { kNone, kMaster, kSaved };
    struct Case {
        const char* name;
        int64_t masterTime;  // 0: no master file
        int64_t savedTime;   // 0: no working copy
        Loaded expected;
    } cases[] = {
        {"master newer", 2000, 1000, kMaster},
        {"same age", 1000, 1000, kSaved},
        {"copy newer", 1000, 2000, kSaved},
        {"only master", 1000, 0, kMaster},
        {"only copy", 0, 1000, kSaved},
        {"neither", 0, 0, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A round can leave both files behind, even a working copy the test did not write itself,
        // so each case starts without them.
        std::filesystem::remove("text/lesson");
        std::filesystem::remove("text/savedlsn");
        if (c.masterTime) {
            WriteBytes("text/lesson", MakeLessonFile("master", 3));
            // Set after the write, which stamps the file with the current time.
            SetModificationTime("text/lesson", c.masterTime);
        }
        if (c.savedTime) {
            WriteBytes("text/savedlsn", MakeLessonFile("saved", 5));
            SetModificationTime("text/savedlsn", c.savedTime);
        }

        g_Globals.LoadLessonAndLists();

        switch (c.expected) {
            // The label and the entry count, 3 for the master and 5 for the copy, tell which file
            // was loaded.
            case kMaster:
                EXPECT_EQ(English(0), "master 0");
                EXPECT_EQ(g_LessonData.nPhraseCount, 3);
                // The working copy was written from the master.
                EXPECT_EQ(ReadBytes("text/savedlsn"), ReadBytes("text/lesson"));
                break;
            case kSaved:
                EXPECT_EQ(English(0), "saved 0");
                EXPECT_EQ(g_LessonData.nPhraseCount, 5);
                break;
            case kNone:
                EXPECT_EQ(g_LessonData.nPhraseCount, 0);
                EXPECT_STREQ(g_LessonData.szTag, "RKW");
                // An empty block is not written as if it were a lesson.
                EXPECT_FALSE(Exists("text/savedlsn"));
                break;
        }
    }
}

TEST_F(LessonFilesTest, EmptyWorkingCopyGivesWayToAnOlderMaster) {
    // Written at an exit while no master was installed; a master arrives later with an older time.
    static LessonData empty;
    std::memcpy(empty.szTag, "RKW", 4);
    WriteBytes("text/savedlsn", &empty, sizeof(empty));
    // By time alone this copy would win, 5000 against 1000. Its entry count of 0 is what sends the
    // load to the master.
    SetModificationTime("text/savedlsn", 5000);
    WriteBytes("text/lesson", MakeLessonFile("master", 4));
    SetModificationTime("text/lesson", 1000);

    g_Globals.LoadLessonAndLists();
    EXPECT_EQ(g_LessonData.nPhraseCount, 4);
    EXPECT_EQ(English(3), "master 3");
}

TEST_F(LessonFilesTest, ShortEmptyAndOversizedFiles) {
    const std::vector<uint8_t> full = MakeLessonFile("word", 10);
    struct Case {
        const char* name;
        size_t size;  // bytes of `full` written; past its end the file is padded with 0xAB
        bool loads;
    } cases[] = {
        {"1000 bytes", 1000, true},
        {"one byte", 1, true},
        {"empty", 0, false},
        {"whole", full.size(), true},
        {"longer than a lesson", full.size() + 5000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For 1000 bytes this is the front part of the lesson and the resize below changes
        // nothing; for the longest case it is the whole lesson and the resize appends 5000 bytes
        // of 0xAB, which the load must ignore.
        std::vector<uint8_t> bytes(full.begin(), full.begin() + std::min(c.size, full.size()));
        bytes.resize(c.size, 0xAB);
        WriteBytes("text/lesson", bytes);

        // Only the empty file counts as not loaded; a single byte is enough for true.
        EXPECT_EQ(g_Globals.LoadLesson("text/lesson"), c.loads);

        const auto* block = reinterpret_cast<const uint8_t*>(&g_LessonData);
        // The part that can come from the file: 1000 for the first case, the size of the record
        // for the longest.
        const size_t read = std::min(c.size, sizeof(LessonData));
        EXPECT_EQ(std::memcmp(block, full.data(), std::min<size_t>(read, 128064)), 0);
        // Everything after the end of a short file reads as zero, apart from the tag.
        if (read < sizeof(LessonData)) {
            // For the 1000-byte file this runs from byte 1000 up to the tag, where a lesson loaded
            // earlier would show if the record were not cleared. ASSERT stops at the first wrong
            // byte instead of reporting thousands.
            for (size_t i = read; i < offsetof(LessonData, szTag); ++i) ASSERT_EQ(block[i], 0) << i;
            EXPECT_STREQ(g_LessonData.szTag, "RKW");
        }
    }
}

TEST_F(LessonFilesTest, MissingFileLeavesAnEmptyTaggedBlock) {
    // A leftover count shows that a failed load empties the record rather than keeping the former
    // lesson.
    g_LessonData.nPhraseCount = 12;
    EXPECT_FALSE(g_Globals.LoadLesson("text/nothing-here"));
    EXPECT_EQ(g_LessonData.nPhraseCount, 0);
    EXPECT_STREQ(g_LessonData.szTag, "RKW");
}

TEST_F(LessonFilesTest, RoundTripIsByteExact) {
    const std::vector<uint8_t> original = MakeLessonFile("entry", 1000);
    WriteBytes("text/lesson", original);
    ASSERT_TRUE(g_Globals.LoadLesson("text/lesson"));
    ASSERT_TRUE(g_Globals.SaveLesson());
    // Equality also proves that the corrections made by the load leave valid values and the
    // reserved fields alone.
    EXPECT_EQ(ReadBytes("text/savedlsn"), original);
}

TEST_F(LessonFilesTest, SaveReplacesTheWholeFileAndLeavesNoTemporary) {
    // An old, longer file must not keep a stale tail after the save.
    WriteBytes("text/savedlsn", std::vector<uint8_t>(sizeof(LessonData) + 777, 0xEE));
    std::memcpy(g_LessonData.szTag, "RKW", 4);
    ASSERT_TRUE(g_Globals.SaveLesson());
    EXPECT_EQ(ReadBytes("text/savedlsn").size(), sizeof(LessonData));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("text")) ++files;
    // The one file is text/savedlsn itself, so whatever else the save creates in this folder must
    // be gone when it returns.
    EXPECT_EQ(files, 1);
}

TEST_F(LessonFilesTest, NewWorkingCopyIsPrivateToItsOwner) {
    ASSERT_TRUE(g_Globals.SaveLesson());
    struct stat st {};
    ASSERT_EQ(::stat("text/savedlsn", &st), 0);
    // The mask drops the file type and leaves the rights: 0600 lets the owner read and write, and
    // gives group and others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(LessonFilesTest, SaveIntoAMissingFolderReportsFailure) {
    std::filesystem::remove_all("text");
    EXPECT_FALSE(g_Globals.SaveLesson());
}

TEST_F(LessonFilesTest, GarbageCountsAndTextsAreBroughtInsideTheirCapacities) {
    static LessonData garbage;
    // Texts become runs of 0x41 with no end, and the sound indices become 0x41414141, far beyond
    // the table.
    std::memset(&garbage, 0x41, sizeof(garbage));  // no terminator anywhere
    // One count lies above its capacity and the next below zero; they are brought to kMaxPhrases
    // and 0.
    garbage.nPhraseCount = 5000;
    garbage.nSoundCount = -3;
    // 500 and -1 are no slots, so rows 4 and 5 fall back to their own numbers. The 9 in row 6 is
    // valid and stays, although it differs from the row.
    garbage.directory.nSlot[4] = 500;
    garbage.directory.nSlot[5] = -1;
    garbage.directory.nSlot[6] = 9;
    // Only rows 4 and 6 are marked present below, so the load has to replace 77 with 2.
    garbage.directory.nListCount = 77;
    std::memset(garbage.directory.bPresent, 0, sizeof(garbage.directory.bPresent));
    garbage.directory.bPresent[4] = 1;
    garbage.directory.bPresent[6] = 1;
    WriteBytes("text/lesson", &garbage, sizeof(garbage));

    // Damaged contents do not make the load fail; it corrects them and still returns true.
    ASSERT_TRUE(g_Globals.LoadLesson("text/lesson"));
    const LessonData& l = g_LessonData;
    EXPECT_EQ(l.nPhraseCount, kMaxPhrases);
    EXPECT_EQ(l.nSoundCount, 0);
    EXPECT_EQ(l.directory.nSlot[4], 4);
    EXPECT_EQ(l.directory.nSlot[5], 5);
    EXPECT_EQ(l.directory.nSlot[6], 9);
    EXPECT_EQ(l.directory.nListCount, 2);
    // A text without a terminator gives up its last character for one, leaving the field's width
    // less one.
    EXPECT_EQ(WideLength(l.szEnglish[999]), size_t(kEnglishTextWidth - 1));
    EXPECT_EQ(WideLength(l.phrases[0].szText), size_t(kPhraseTextWidth - 1));
    EXPECT_EQ(std::strlen(l.sounds[2000].szFileStem), size_t(kSoundStemWidth - 1));
    EXPECT_EQ(std::strlen(l.directory.szFileNames[99]), size_t(kListFileNameWidth - 1));
    EXPECT_EQ(WideLength(l.szAccentList2), size_t(kKeyRowWidth - 1));
    // No sound row is in use, so no entry may name one.
    EXPECT_EQ(l.phrases[0].nSound[0], -1);
    EXPECT_EQ(l.phrases[999].nSound[1], -1);
}
