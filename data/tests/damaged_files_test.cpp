// A learner's file that is there but is no whole record is moved aside, named, and only then replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "data/record_checks.h"
#include "data/tests/learning_data_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/unreadable_file.h"

using testing_support::ReadBytes;
using testing_support::SetModificationTime;
using testing_support::WriteBytes;

namespace {

// Gives the record's memory image, which is what these tests write to and compare with the files.
// It suits only trivially copyable records, as a pointer member would be copied as an address.
template <typename Record>
std::vector<uint8_t> BytesOf(const Record& record) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(bytes, bytes + sizeof(record));
}

// A lesson of `entries` entries, with sounds, whose first English text is `label`; lists 0..lists-1.
std::vector<uint8_t> GoodLesson(const char* label, int entries, int lists) {
    // The record is larger than 100000 bytes, so it is static rather than on the stack. It
    // therefore keeps the last call's contents, and the memset must come before anything is filled
    // in.
    static LessonData lesson;
    std::memset(&lesson, 0, sizeof(lesson));
    lesson.nSoundCount = 2 * entries;
    lesson.nPhraseCount = entries;
    for (int i = 0; i < entries; ++i) {
        SetEntry(lesson, i, "perro", i == 0 ? label : "dog");
        // Entry i owns sounds 2i and 2i+1, which is why the sound count is twice the entry count.
        // With 5 entries the indices run from 0 to 9, and 10 is the first one out of range.
        lesson.phrases[i].nSound[0] = 2 * i;
        lesson.phrases[i].nSound[1] = 2 * i + 1;
    }
    for (int i = 0; i < 2 * entries; ++i) {
        // With the start left at 0 by the memset, an end of 100 gives each sound a range that is
        // not empty. All rows may share the stem "m", since this lesson has to pass as whole.
        lesson.sounds[i].nEndSample = 100;
        std::strcpy(lesson.sounds[i].szFileStem, "m");
    }
    for (int i = 0; i < lists; ++i) AddList(lesson, i, "a list");
    std::memcpy(lesson.szTag, "RKW", 4);
    return BytesOf(lesson);
}

// The static record is set up afresh on each call, so equal word counts give equal bytes. The
// tests rely on that when they compare a saved list file with GoodList(n).
std::vector<uint8_t> GoodList(int words) {
    static ListRecord record;
    InitNewListRecord(record);
    record.nWordCount = words;
    return BytesOf(record);
}

// Builds the image in the live options, so a call also resets g_OptionsData to the defaults with a
// test speed of 1.0.
std::vector<uint8_t> GoodOptions() {
    g_Globals.SetDefaultOptions();
    g_OptionsData.fTestSpeed = 1.0f;
    return BytesOf(g_OptionsData);
}

// The bytes are taken by value, so the caller's good image stays intact and can serve for the next
// damage. They must be at least sizeof(Record) long, because the edit writes through them as a
// Record.
template <typename Record>
std::vector<uint8_t> Edited(std::vector<uint8_t> bytes, const std::function<void(Record&)>& edit) {
    Record& record = *reinterpret_cast<Record*>(bytes.data());
    edit(record);
    return bytes;
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated. Callers pass a
// good file's size, which leaves the contents as the only ground for rejecting it.
std::vector<uint8_t> Noise(size_t size) {
    std::mt19937 noise(7);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(noise());
    return bytes;
}

// Keeps the first half, rounded down, so the start of the record still looks right and only the
// length gives it away.
std::vector<uint8_t> CutShort(const std::vector<uint8_t>& good) {
    return std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2);
}

// The whole good record is still there at the front, so this is caught only if the length must
// match exactly rather than be at least a record.
std::vector<uint8_t> OneLonger(std::vector<uint8_t> good) {
    good.push_back(0);
    return good;
}

// One round of a table-driven test: the name goes into the failure trace, and the bytes are the
// entire contents of the file to be written.
struct Damage {
    const char* name;
    std::vector<uint8_t> bytes;
};

// Every way a lesson can fail to be one, from a good one.
std::vector<Damage> LessonDamage() {
    // The edits below lean on these numbers. Five entries make 10 sounds, so index 10 is one too
    // far; two lists make a count of 3 wrong; and list 1 renamed "0" collides with list 0.
    const std::vector<uint8_t> good = GoodLesson("working", 5, 2);
    // Apart from the first three, each case has the right size and a single changed field, so one
    // check has to catch it. English text 7 and present flag 9 lie beyond the five entries and two
    // lists in use, so the checks must cover unused rows too.
    return {
        {"cut short", CutShort(good)},
        {"one byte longer", OneLonger(good)},
        {"random bytes", Noise(good.size())},
        {"sound count out of bounds", Edited<LessonData>(good, [](LessonData& l) { l.nSoundCount = 2002; })},
        {"entry count out of bounds", Edited<LessonData>(good, [](LessonData& l) { l.nPhraseCount = -1; })},
        {"English text unterminated",
         Edited<LessonData>(good, [](LessonData& l) { std::fill(std::begin(l.szEnglish[7]), std::end(l.szEnglish[7]), u'x'); })},
        {"sound stem unterminated",
         Edited<LessonData>(good, [](LessonData& l) { std::memset(l.sounds[3].szFileStem, 'a', kSoundStemWidth); })},
        {"sound index out of range", Edited<LessonData>(good, [](LessonData& l) { l.phrases[4].nSound[1] = 10; })},
        {"sound row without a range", Edited<LessonData>(good, [](LessonData& l) { l.sounds[2].nEndSample = -5; })},
        {"list count disagrees", Edited<LessonData>(good, [](LessonData& l) { l.directory.nListCount = 3; })},
        {"list slot out of range", Edited<LessonData>(good, [](LessonData& l) { l.directory.nSlot[1] = 100; })},
        {"two lists share a file",
         Edited<LessonData>(good, [](LessonData& l) { std::strcpy(l.directory.szFileNames[1], "0"); })},
        {"list file name not plain",
         Edited<LessonData>(good, [](LessonData& l) { std::strcpy(l.directory.szFileNames[0], "../x"); })},
        {"present flag neither 0 nor 1", Edited<LessonData>(good, [](LessonData& l) { l.directory.bPresent[9] = 2; })},
    };
}

// The same scheme for a list of four words. The first three cases spoil the file as a whole; the
// others change one field of a record of the right size, such as a word count of 51 or a cleared
// used mark.
std::vector<Damage> ListDamage() {
    const std::vector<uint8_t> good = GoodList(4);
    return {
        {"cut short", CutShort(good)},
        {"one byte longer", OneLonger(good)},
        {"random bytes", Noise(good.size())},
        {"word count out of bounds", Edited<ListRecord>(good, [](ListRecord& r) { r.nWordCount = 51; })},
        {"shape count out of bounds", Edited<ListRecord>(good, [](ListRecord& r) { r.nModelCount = -2; })},
        {"mesh name unterminated",
         Edited<ListRecord>(good, [](ListRecord& r) { std::fill(std::begin(r.models[3].szMeshName), std::end(r.models[3].szMeshName), u'c'); })},
        {"not marked as a list", Edited<ListRecord>(good, [](ListRecord& r) { r.bUsed = 0; })},
    };
}

// Besides the wrong lengths and the noise, the tag is the only field spoiled here; no case depends
// on the range of an option's value.
std::vector<Damage> OptionsDamage() {
    const std::vector<uint8_t> good = GoodOptions();
    return {
        {"cut short", CutShort(good)},
        {"one byte longer", OneLonger(good)},
        {"random bytes", Noise(good.size())},
        {"without its tag", Edited<OptionsData>(good, [](OptionsData& o) { o.szTag[0] = 'X'; })},
    };
}

class DamagedFilesTest : public LearningDataTest {
protected:
    // The file is gone from its name to NAME.damaged with every byte, and it is named once as damaged.
    static void ExpectMovedAside(const std::string& path, const std::vector<uint8_t>& bytes) {
        EXPECT_EQ(ReadBytes(path + ".damaged"), bytes);
        // ASSERT leaves only this helper, not the calling test, but it keeps the indexing below
        // off an empty list. The count is 1 only if the test called Reset after any earlier
        // damage.
        ASSERT_EQ(g_LearnerFiles.Damaged().size(), 1u);
        EXPECT_EQ(g_LearnerFiles.Damaged()[0].path, path);
        EXPECT_NE(g_LearnerFiles.Damaged()[0].reason.find("kept as " + path + ".damaged"), std::string::npos)
            << g_LearnerFiles.Damaged()[0].reason;
    }
    // Run between rounds. With the old copy gone the next one gets the plain .damaged name again
    // instead of a numbered one, and with the notes cleared the count starts from zero.
    static void Reset(const std::string& path) {
        std::filesystem::remove(path + ".damaged");
        g_LearnerFiles.Clear();
    }
};

// Each round goes through the whole path: the copy is rejected, renamed and noted, and then the
// master is both loaded and written out as the new working copy.
TEST_F(DamagedFilesTest, ADamagedWorkingCopyIsMovedAsideAndReplacedByTheMaster) {
    const std::vector<uint8_t> master = GoodLesson("master", 3, 1);
    WriteBytes("text/lesson", master);
    SetModificationTime("text/lesson", 1000);  // older than the copy: only the damage lets it in
    for (const Damage& damage : LessonDamage()) {
        SCOPED_TRACE(damage.name);
        Reset("text/savedlsn");
        WriteBytes("text/savedlsn", damage.bytes);
        g_Globals.LoadLessonAndLists();
        ExpectMovedAside("text/savedlsn", damage.bytes);
        EXPECT_EQ(English(0), "master");
        EXPECT_EQ(ReadBytes("text/savedlsn"), master);
    }
}

// The counterpart to the damage cases: a whole copy newer than the master is used as it is, with
// nothing noted.
TEST_F(DamagedFilesTest, AWholeWorkingCopyStaysAndAnEmptyOneIsReplacedWithoutACopy) {
    const std::vector<uint8_t> working = GoodLesson("working", 5, 2);
    WriteBytes("text/lesson", GoodLesson("master", 3, 1));
    SetModificationTime("text/lesson", 1000);
    WriteBytes("text/savedlsn", working);
    g_Globals.LoadLessonAndLists();
    EXPECT_EQ(English(0), "working");
    EXPECT_TRUE(g_LearnerFiles.Damaged().empty());

    // An empty file holds no work to keep, so it is replaced without a .damaged copy and without a
    // note.
    WriteBytes("text/savedlsn", std::vector<uint8_t>{});
    g_Globals.LoadLessonAndLists();
    EXPECT_EQ(English(0), "master");
    EXPECT_FALSE(testing_support::Exists("text/savedlsn.damaged"));
    EXPECT_TRUE(g_LearnerFiles.Damaged().empty());
}

// The plain name and "-2" are both taken, so the new copy must go to "-3". The one-byte contents
// of the first two would show at once if either had been replaced.
TEST_F(DamagedFilesTest, DamagedCopiesAreNeverWrittenOver) {
    WriteBytes("text/lesson", GoodLesson("master", 3, 1));
    WriteBytes("text/savedlsn.damaged", std::vector<uint8_t>{1});
    WriteBytes("text/savedlsn.damaged-2", std::vector<uint8_t>{2});
    const std::vector<uint8_t> third = CutShort(GoodLesson("working", 5, 2));
    WriteBytes("text/savedlsn", third);
    g_Globals.LoadLessonAndLists();
    EXPECT_EQ(ReadBytes("text/savedlsn.damaged"), std::vector<uint8_t>{1});
    EXPECT_EQ(ReadBytes("text/savedlsn.damaged-2"), std::vector<uint8_t>{2});
    EXPECT_EQ(ReadBytes("text/savedlsn.damaged-3"), third);
}

// When the rename fails, the damaged bytes exist nowhere else. The session may then run on the
// master in memory, but the path must stay closed to saving.
TEST_F(DamagedFilesTest, ADamagedFileThatCannotBeMovedIsKeptAndNeverWrittenOver) {
    WriteBytes("text/lesson", GoodLesson("master", 3, 1));
    const std::vector<uint8_t> damaged = CutShort(GoodLesson("working", 5, 2));
    WriteBytes("text/savedlsn", damaged);
    // Renaming needs write permission on the folder, not on the file. With 0500 the copy can still
    // be read and found damaged, but not moved.
    ASSERT_EQ(::chmod("text", 0500), 0);
    {
        // A superuser is not held back by permission bits, so the calls that must be refused run
        // inside this scope. The folder's rights are restored after it ends.
        testing_support::WithoutFileOverride asUser;
        g_Globals.LoadLessonAndLists();
        EXPECT_FALSE(g_Globals.SaveLesson());
    }
    ::chmod("text", 0700);
    EXPECT_EQ(English(0), "master");
    EXPECT_EQ(ReadBytes("text/savedlsn"), damaged);
    // A copy that could not be moved is listed as unreadable rather than damaged, with its own
    // reason.
    ASSERT_EQ(g_LearnerFiles.Unreadable().size(), 1u);
    EXPECT_NE(g_LearnerFiles.Unreadable()[0].reason.find("could not be moved aside"), std::string::npos);
}

TEST_F(DamagedFilesTest, ADamagedListIsMovedAsideAndBecomesAnEmptyList) {
    WriteBytes("text/savedlsn", GoodLesson("working", 5, 2));
    WriteBytes("lists/0", GoodList(3));
    for (const Damage& damage : ListDamage()) {
        SCOPED_TRACE(damage.name);
        Reset("lists/1");
        // Clears the records of the last round, so the values checked below can only come from
        // this load.
        std::memset(g_ListRecords, 0, sizeof(g_ListRecords));
        WriteBytes("lists/1", damage.bytes);
        g_Globals.LoadLessonAndLists();
        ExpectMovedAside("lists/1", damage.bytes);
        // List 0 keeps its three words: damage to one list file does not spread to the others.
        EXPECT_EQ(g_ListRecords[0].nWordCount, 3);
        EXPECT_EQ(g_ListRecords[1].bUsed, 1);
        EXPECT_EQ(g_ListRecords[1].nWordCount, 0);
        // With the damaged file out of the way its name is free, so the save may write the empty
        // list there. Compare the file that could not be moved, where saving is refused.
        EXPECT_TRUE(g_Globals.SaveLessonAndLists());
        EXPECT_EQ(ReadBytes("lists/1"), GoodList(0));
    }
}

// Options have no master to fall back on. A damaged file makes the load return false, and the load
// itself writes no new file in its place.
TEST_F(DamagedFilesTest, DamagedOptionsAreMovedAsideAndGiveTheDefaults) {
    for (const Damage& damage : OptionsDamage()) {
        SCOPED_TRACE(damage.name);
        Reset("options.txt");
        WriteBytes("options.txt", damage.bytes);
        EXPECT_FALSE(g_Globals.LoadOptions());
        ExpectMovedAside("options.txt", damage.bytes);
        EXPECT_FALSE(testing_support::Exists("options.txt"));
    }
    Reset("options.txt");
    WriteBytes("options.txt", GoodOptions());
    EXPECT_TRUE(g_Globals.LoadOptions());
    EXPECT_EQ(g_OptionsData.fTestSpeed, 1.0f);
    EXPECT_TRUE(g_LearnerFiles.Damaged().empty());
}

// The roles are turned round: the copy is whole and the master, stamped 2000 against 1000, is
// newer but damaged. Being newer is not enough, or a bad master would wipe out the learner's work.
TEST_F(DamagedFilesTest, ANewerMasterReplacesTheCopyOnlyWhenItPassesTheCopysChecks) {
    const std::vector<uint8_t> working = GoodLesson("working", 5, 2);
    for (const Damage& damage : LessonDamage()) {
        SCOPED_TRACE(damage.name);
        // Copy and master are both written and stamped again in each round, so no case depends on
        // what the last one left behind.
        WriteBytes("text/savedlsn", working);
        SetModificationTime("text/savedlsn", 1000);
        WriteBytes("text/lesson", damage.bytes);
        SetModificationTime("text/lesson", 2000);
        g_Globals.LoadLessonAndLists();
        EXPECT_EQ(English(0), "working");
        EXPECT_EQ(ReadBytes("text/savedlsn"), working);
    }
    // A whole newer master still takes over.
    const std::vector<uint8_t> master = GoodLesson("master", 3, 1);
    WriteBytes("text/lesson", master);
    SetModificationTime("text/lesson", 2000);
    g_Globals.LoadLessonAndLists();
    EXPECT_EQ(English(0), "master");
    EXPECT_EQ(ReadBytes("text/savedlsn"), master);
}

// The exit's save when only part of it can be written: the working copy's directory and the list files
// on disk name the same lists.
class ListDirectorySaveTest : public LearningDataTest {
protected:
    // Leaves disk and session different on purpose. The disk names lists 0 and 1, while the
    // session holds 0 and 2, so the tests can tell from the names alone which directory was saved.
    void SetUp() override {
        LearningDataTest::SetUp();
        WriteBytes("text/savedlsn", GoodLesson("working", 5, 2));
        WriteBytes("lists/0", GoodList(1));
        WriteBytes("lists/1", GoodList(2));
        g_Globals.LoadLessonAndLists();
        // The session adds list 2 and deletes list 1 (whose file the program keeps, as it always has).
        AddList(g_LessonData, 2, "new");
        InitNewListRecord(g_ListRecords[2]);
        // Five words set the new list apart from lists 0 and 1, which have one and two.
        g_ListRecords[2].nWordCount = 5;
        // The flag and the count must change together, since a count that disagrees with the flags
        // marks the lesson as damaged. Here it goes from 2 to 3 with the new list and back to 2.
        g_LessonData.directory.bPresent[1] = 0;
        --g_LessonData.directory.nListCount;
    }
    // Reads the names from the file, not from g_LessonData, because the session's directory can
    // rightly differ from the saved one after a partial save.
    static std::vector<std::string> NamedLists() {
        static LessonData lesson;
        const std::vector<uint8_t> bytes = ReadBytes("text/savedlsn");
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. As the
        // test therefore goes on after a wrong size, the copy below takes the smaller of the two
        // lengths.
        EXPECT_EQ(bytes.size(), sizeof(lesson));
        std::memcpy(&lesson, bytes.data(), std::min(bytes.size(), sizeof(lesson)));
        std::vector<std::string> named;
        for (int i = 0; i < kMaxLists; ++i) {
            if (lesson.directory.bPresent[i] == 1) named.emplace_back(lesson.directory.szFileNames[i]);
        }
        EXPECT_TRUE(FindLessonDamage(lesson).empty());
        return named;
    }
};

// The list files fit under the limit but the lesson does not. The old directory stays on disk, so
// the new lists/2 has to go again, or a file would be left that no directory names.
TEST_F(ListDirectorySaveTest, AWorkingCopyThatCannotBeSavedTakesTheNewListFilesBack) {
    {
        // Room for a list, not for the working copy: a disk that fills up half-way through the exit.
        testing_support::FileSizeLimit full(100000);
        EXPECT_FALSE(g_Globals.SaveLessonAndLists());
    }
    EXPECT_EQ(NamedLists(), (std::vector<std::string>{"0", "1"}));
    EXPECT_FALSE(testing_support::Exists("lists/2"));
    // Deleting list 1 in the session leaves its file alone, so the old directory, which still
    // names it, finds its two words.
    EXPECT_EQ(ReadBytes("lists/1"), GoodList(2));
    EXPECT_EQ(g_LearnerFiles.FailedSaves().size(), 1u);
}

// The opposite half fails: the working copy is saved but the list files are not. Its directory
// drops list 1, deleted in the session, and leaves out list 2, which has no file.
TEST_F(ListDirectorySaveTest, ANewListWhoseFileCannotBeWrittenIsNotNamed) {
    ASSERT_EQ(::chmod("lists", 0500), 0);
    {
        testing_support::WithoutFileOverride asUser;
        EXPECT_FALSE(g_Globals.SaveLessonAndLists());
    }
    ::chmod("lists", 0700);
    // List 0's old file is still there and still named; the new list never reached the disk.
    EXPECT_EQ(NamedLists(), std::vector<std::string>{"0"});
    EXPECT_FALSE(testing_support::Exists("lists/2"));
    EXPECT_EQ(ReadBytes("lists/0"), GoodList(1));
    EXPECT_EQ(g_LessonData.directory.bPresent[2], 1);  // the session still has it
}

TEST_F(ListDirectorySaveTest, AWholeSaveNamesEveryListItWrote) {
    EXPECT_TRUE(g_Globals.SaveLessonAndLists());
    EXPECT_EQ(NamedLists(), (std::vector<std::string>{"0", "2"}));
    EXPECT_EQ(ReadBytes("lists/2"), GoodList(5));
    // A second failing save after a whole one takes back nothing the saved copy names.
    {
        // The first save made list 2 part of the directory on disk. This failure must therefore
        // leave lists/2 alone, although the same failure removes it when the list was never saved.
        testing_support::FileSizeLimit full(100000);
        EXPECT_FALSE(g_Globals.SaveLessonAndLists());
    }
    EXPECT_EQ(NamedLists(), (std::vector<std::string>{"0", "2"}));
    EXPECT_EQ(ReadBytes("lists/2"), GoodList(5));
}

TEST_F(DamagedFilesTest, AFolderThatCannotTakeTheWorkIsFoundAtStart) {
    EXPECT_TRUE(FindUnwritableFolders().empty());
    ASSERT_EQ(::chmod("lists", 0500), 0);
    {
        testing_support::WithoutFileOverride asUser;
        const std::vector<LearnerFileProblem> problems = FindUnwritableFolders();
        // Only lists/ was closed, so the other folders must not be reported. ASSERT guards the
        // indexing that follows.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].path, "lists/");
        EXPECT_EQ(problems[0].reason, "Permission denied");
    }
    ::chmod("lists", 0700);
    // A folder that takes less than the whole working copy cannot take the work, however little is missing.
    for (const size_t limit : {size_t(1000), size_t(100000), sizeof(LessonData) - 1}) {
        testing_support::FileSizeLimit full(limit);
        // All three folders are tried and named in this order, even though the first has already
        // failed.
        EXPECT_EQ(CLearnerFiles::Describe(FindUnwritableFolders()), "./: File too large\ntext/: File too large\nlists/: File too large\n")
            << limit;
    }
    {
        // Together with the limit of one byte less above, this pins the boundary: room for exactly
        // one lesson is enough.
        testing_support::FileSizeLimit enough(sizeof(LessonData));
        EXPECT_TRUE(FindUnwritableFolders().empty());
    }
    // The test writes leave nothing behind.
    for (const char* folder : {".", "text", "lists"}) {
        // Looks at the real folders after both failed and successful trials, so a trial file left
        // by either kind would be found.
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            EXPECT_EQ(entry.path().filename().string().find("write-test"), std::string::npos) << entry.path();
        }
    }
}

}  // namespace
