// The learner's files when something other than a readable file stands where one should be.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "data/tests/learning_data_fixture.h"
#include "tests/support/named_pipe.h"
#include "tests/support/unreadable_file.h"

using testing_support::ReadBytes;
using testing_support::SetModificationTime;
using testing_support::WriteBytes;

namespace {

// A lesson of `entries` entries whose first English text is `label`, with lists 0..lists-1 present.
std::vector<uint8_t> MakeLesson(const char* label, int entries, int lists) {
    // Static because of its size, and cleared on each call because it keeps the previous lesson.
    // Equal arguments give equal bytes, which the comparisons with the file need.
    static LessonData lesson;
    std::memset(&lesson, 0, sizeof(lesson));
    lesson.nPhraseCount = entries;
    WideCopy(lesson.szEnglish[0], kEnglishTextWidth, Utf8ToWide(label).c_str());
    // An index of -1 stands for no sound. The lesson has a sound count of 0, so the zeroes left by
    // the memset would point at a row that does not exist.
    for (int i = 0; i < entries; ++i) lesson.phrases[i].nSound[0] = lesson.phrases[i].nSound[1] = -1;
    for (int i = 0; i < lists; ++i) AddList(lesson, i, "");
    std::memcpy(lesson.szTag, "RKW", 4);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&lesson);
    return std::vector<uint8_t>(bytes, bytes + sizeof(lesson));
}

std::vector<uint8_t> MakeList(int words) {
    static ListRecord record;
    InitNewListRecord(record);
    record.nWordCount = words;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(bytes, bytes + sizeof(record));
}

// Two groups that the load treats differently: Empty, CutShort, SparseHuge and Zeroes can be read
// but are no whole record, while Unreadable, Folder, Pipe and LinkToZero cannot be read as a
// regular file at all.
enum class Kind { Empty, CutShort, Unreadable, Folder, Pipe, LinkToZero, SparseHuge, Zeroes };

const char* Name(Kind kind) {
    switch (kind) {
        case Kind::Empty: return "empty";
        case Kind::CutShort: return "cut short";
        case Kind::Unreadable: return "unreadable";
        case Kind::Folder: return "folder";
        case Kind::Pipe: return "named pipe";
        case Kind::LinkToZero: return "link to /dev/zero";
        case Kind::SparseHuge: return "sparse 2 GB";
        case Kind::Zeroes: return "a lesson's size of zeroes";
    }
    return "";
}

// Puts something of `kind` at `path`, from the bytes of a good file where it needs them.
void Place(Kind kind, const std::string& path, const std::vector<uint8_t>& good) {
    // Clears what the last round left. Without this, writing to a pipe could block and writing to
    // a link would go to its target. For a link, remove takes away the link itself, not the
    // device.
    std::filesystem::remove(path);
    switch (kind) {
        case Kind::Empty: WriteBytes(path, std::vector<uint8_t>{}); break;
        case Kind::CutShort: WriteBytes(path, std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)); break;
        case Kind::Unreadable:
            WriteBytes(path, good);
            testing_support::MakeUnreadable(path);
            break;
        case Kind::Folder: std::filesystem::create_directory(path); break;
        case Kind::Pipe: testing_support::MakeNamedPipe(path); break;
        // The device never reports an end of file, so a load that read until the end would not
        // finish.
        case Kind::LinkToZero: std::filesystem::create_symlink("/dev/zero", path); break;
        case Kind::SparseHuge:
            { std::ofstream(path, std::ios::binary); }
            // Sets the length to 2 * 2^30 = 2147483648 bytes without writing them, so on a file
            // system with sparse files it takes up almost no disk space.
            std::filesystem::resize_file(path, 2ull << 30);
            break;
        // The size is exactly right, so only a check of the contents can turn this one down.
        case Kind::Zeroes: WriteBytes(path, std::vector<uint8_t>(good.size(), 0)); break;
    }
}

// What stands at `path` now, to show it was left as it was.
std::string Describe(const std::string& path) {
    // lstat looks at the link itself and opens nothing, so describing a pipe cannot block. The
    // mode includes the file type, so a pipe replaced by a plain file would show even at equal
    // size.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "nothing";
    return std::to_string(st.st_mode) + "/" + std::to_string(st.st_size) + "/" + std::to_string(st.st_mtime);
}

class LearnersFilesTest : public LearningDataTest {
protected:
    // The shared way to load in these tests: file permissions apply, and a load that blocks on
    // m_pipe counts as a failure instead of stopping the run.
    void Load() {
        testing_support::WithoutFileOverride asUser;
        // Nothing here may wait on a pipe: a faulty load would hang, so it is freed after a while and fails.
        EXPECT_TRUE(testing_support::ReturnsWithoutAWriter(m_pipe, [] { g_Globals.LoadLessonAndLists(); }));
    }
    // The path at which Load expects a pipe. A test that puts one elsewhere must set this before
    // it calls Load, or a blocked load would not be freed.
    std::string m_pipe = "text/savedlsn";
};

// A newer time makes the master the candidate in each round, yet none of these kinds may displace
// a whole working copy, neither in memory nor on disk.
TEST_F(LearnersFilesTest, ANewerMasterThatCannotBeReadLeavesTheWorkingCopy) {
    for (Kind kind : {Kind::Empty, Kind::CutShort, Kind::Unreadable, Kind::Folder, Kind::Pipe, Kind::LinkToZero,
                      Kind::SparseHuge, Kind::Zeroes}) {
        SCOPED_TRACE(Name(kind));
        g_LearnerFiles.Clear();
        // Without this the last round's lists would still be in memory, and the check of list 11
        // could pass with nothing loaded.
        std::memset(g_ListRecords, 0, sizeof(g_ListRecords));
        const std::vector<uint8_t> working = MakeLesson("working", 965, 12);
        WriteBytes("text/savedlsn", working);
        SetModificationTime("text/savedlsn", 1000);
        // List i has i + 1 words, so the last of the twelve, list 11, must come back with 12.
        for (int i = 0; i < 12; ++i) WriteBytes("lists/" + std::to_string(i), MakeList(i + 1));
        Place(kind, "text/lesson", MakeLesson("master", 3, 1));
        // Setting a time by path normally follows a link, which here would reach the device rather
        // than the link.
        if (kind != Kind::LinkToZero) SetModificationTime("text/lesson", 2000);
        m_pipe = "text/lesson";

        Load();
        EXPECT_EQ(g_LessonData.nPhraseCount, 965);
        EXPECT_EQ(English(0), "working");
        EXPECT_EQ(g_LessonData.directory.nListCount, 12);
        EXPECT_EQ(g_ListRecords[11].nWordCount, 12);
        EXPECT_EQ(ReadBytes("text/savedlsn"), working);
        std::filesystem::permissions("text/lesson", std::filesystem::perms::owner_all);
    }
}

TEST_F(LearnersFilesTest, AWorkingCopyThatCannotBeReadIsNeverWrittenOver) {
    // Only the kinds that cannot be read are here. Their contents may be good, so they are left in
    // place, whereas readable but damaged copies are moved aside.
    for (Kind kind : {Kind::Unreadable, Kind::Folder, Kind::Pipe, Kind::LinkToZero}) {
        SCOPED_TRACE(Name(kind));
        g_LearnerFiles.Clear();
        Place(kind, "text/savedlsn", MakeLesson("working", 5, 1));
        WriteBytes("text/lesson", MakeLesson("master", 3, 1));
        SetModificationTime("text/lesson", 4000000000);  // newer than anything
        // Taken before the load, so the comparison at the end covers the load and the refused save
        // together.
        const std::string before = Describe("text/savedlsn");

        Load();
        // The session works on the master; the learner's file is told about and left as it was.
        EXPECT_EQ(English(0), "master");
        ASSERT_EQ(g_LearnerFiles.Unreadable().size(), 1u);
        EXPECT_EQ(g_LearnerFiles.Unreadable()[0].path, "text/savedlsn");
        EXPECT_FALSE(g_LearnerFiles.Unreadable()[0].reason.empty());
        {
            testing_support::WithoutFileOverride asUser;
            // The master is in memory under the learner's path now. Saving it would replace work
            // that could not be read, so the save is refused and noted.
            EXPECT_FALSE(g_Globals.SaveLesson());
        }
        EXPECT_EQ(Describe("text/savedlsn"), before);
        ASSERT_EQ(g_LearnerFiles.FailedSaves().size(), 1u);
        EXPECT_EQ(g_LearnerFiles.FailedSaves()[0].path, "text/savedlsn");
        std::filesystem::permissions("text/savedlsn", std::filesystem::perms::owner_all);
    }
}

TEST_F(LearnersFilesTest, AHugeSparseWorkingCopyIsReadOnlyAsFarAsALessonAndMovedAside) {
    // The good bytes may be empty, since this kind does not use them.
    Place(Kind::SparseHuge, "text/savedlsn", {});
    WriteBytes("text/lesson", MakeLesson("master", 3, 1));
    Load();
    // Longer than a lesson: kept whole under another name, and the master takes over.
    EXPECT_EQ(English(0), "master");
    EXPECT_EQ(ReadBytes("text/savedlsn").size(), sizeof(LessonData));
    // The full length shows that the file was kept whole and not cut to the part that was read.
    EXPECT_EQ(std::filesystem::file_size("text/savedlsn.damaged"), 2ull << 30);
}

// One good list among two that cannot be read: the save must still write the good one while it
// refuses the others and returns false.
TEST_F(LearnersFilesTest, AListFileThatCannotBeReadIsNeverWrittenOver) {
    WriteBytes("text/savedlsn", MakeLesson("working", 5, 3));
    WriteBytes("lists/0", MakeList(4));
    Place(Kind::Unreadable, "lists/1", MakeList(7));
    Place(Kind::Pipe, "lists/2", {});
    m_pipe = "lists/2";
    Load();
    EXPECT_EQ(g_ListRecords[0].nWordCount, 4);
    EXPECT_EQ(g_ListRecords[1].bUsed, 1);  // an empty list for this session
    EXPECT_EQ(g_LearnerFiles.Unreadable().size(), 2u);
    // Changed from 4 to 6 so that the file shows whether list 0 was really written.
    g_ListRecords[0].nWordCount = 6;
    {
        testing_support::WithoutFileOverride asUser;
        EXPECT_FALSE(g_Globals.SaveLists());
    }
    EXPECT_EQ(ReadBytes("lists/0"), [] {
        auto bytes = MakeList(6);
        return bytes;
    }());
    // The owner's access has to come back before the test itself can read the file and compare it.
    std::filesystem::permissions("lists/1", std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadBytes("lists/1"), MakeList(7));
    EXPECT_TRUE(std::filesystem::is_fifo("lists/2"));
    EXPECT_EQ(g_LearnerFiles.FailedSaves().size(), 2u);
}

TEST_F(LearnersFilesTest, UnreadableOptionsGiveTheDefaultsAndAreNotWrittenOver) {
    WriteBytes("options.txt", std::vector<uint8_t>(92, 1));
    testing_support::MakeUnreadable("options.txt");
    testing_support::WithoutFileOverride asUser;
    // The load has to come first: it is what notes the file as unreadable, and the save is refused
    // on that ground, as the reason checked below shows.
    EXPECT_FALSE(g_Globals.LoadOptions());
    EXPECT_FALSE(g_Globals.SaveOptions());
    ASSERT_EQ(g_LearnerFiles.FailedSaves().size(), 1u);
    EXPECT_NE(g_LearnerFiles.FailedSaves()[0].reason.find("could not be read"), std::string::npos);
    EXPECT_EQ(CLearnerFiles::Describe(g_LearnerFiles.Unreadable()), "options.txt: Permission denied\n");
}

TEST_F(LearnersFilesTest, FailedSavesNameTheFileAndTheReason) {
    // With the folder gone, opening the list file for writing fails with the system's own message,
    // which must reach the learner's notes unchanged.
    std::filesystem::remove_all("lists");
    // A present flag and a file name are enough to make SaveLists try the slot.
    g_LessonData.directory.bPresent[0] = 1;
    std::strcpy(g_LessonData.directory.szFileNames[0], "0");
    EXPECT_FALSE(g_Globals.SaveLists());
    EXPECT_EQ(CLearnerFiles::Describe(g_LearnerFiles.FailedSaves()), "lists/0: No such file or directory\n");
    // A second failure of the same file replaces the first rather than repeating it.
    EXPECT_FALSE(g_Globals.SaveLists());
    EXPECT_EQ(g_LearnerFiles.FailedSaves().size(), 1u);
}

}  // namespace
