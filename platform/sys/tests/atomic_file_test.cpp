/*
 * Checks when AtomicFile makes new content visible, which mode the result gets, what a failed or
 * abandoned write leaves behind, and which leftover temporaries a cleanup removes. Each test makes
 * its own TempInstallDir and uses relative paths, then judges the outcome by modes, folder
 * listings and the bytes read back.
 */
#include "platform/sys/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_install_dir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Gives 0 when stat fails. The modes expected below all differ from 0, so a missing file cannot
// pass for a right one.
mode_t ModeOf(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 ? (st.st_mode & 07777) : 0;
}

std::vector<std::string> NamesIn(const char* folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    // A directory iterator gives its entries in no set order, so only a sorted list can be
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFileTest, NewFilesAreTheOwnersAndReplacedOnesKeepTheirMode) {
    testing_support::TempInstallDir dir;
    sys::AtomicFile file;
    ASSERT_TRUE(file.Create("new"));
    ASSERT_TRUE(file.Write("abcd", 4));
    ASSERT_TRUE(file.Write("ef", 2));
    // Overwrites offsets 1 and 2 of "abcdef"; the patch lies inside what is already written, so
    // the size stays 6.
    ASSERT_TRUE(file.WriteAt(1, "XY", 2));
    EXPECT_EQ(file.Size(), 6u);
    EXPECT_FALSE(testing_support::Exists("new"));  // nothing is there until the commit
    ASSERT_TRUE(file.Commit());
    const std::vector<uint8_t> back = ReadBytes("new");
    EXPECT_EQ(std::string(back.begin(), back.end()), "aXYdef");
    EXPECT_EQ(ModeOf("new"), 0600u);

    ::chmod("new", 0644);
    // The same object serves a second time after its commit, now with an existing target whose
    // 0644 must win over the 0600 of a new file.
    ASSERT_TRUE(file.Create("new"));
    ASSERT_TRUE(file.Write("z", 1));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadBytes("new"), std::vector<uint8_t>{'z'});
    EXPECT_EQ(ModeOf("new"), 0644u);
    // Comparing the full list also shows that neither commit left a temporary behind.
    EXPECT_EQ(NamesIn("."), (std::vector<std::string>{"common", "import", "lists", "new", "ogg", "tavelion", "text"}));
}

TEST(AtomicFileTest, AReplacedFileKeepsItsModeWithReadAndWriteForItsOwner) {
    testing_support::TempInstallDir dir;
    // The expected mode is the old one with owner read and write added: 0444 | 0600 is 0644, while
    // 0604 has both bits already and stays.
    const struct {
        mode_t before, after;
    } cases[] = {{0000, 0600}, {0400, 0600}, {0200, 0600}, {0444, 0644}, {0640, 0640}, {0755, 0755}, {0604, 0604}};
    for (const auto& c : cases) {
        // Printed in decimal, so a failure for 0444 is labelled 292.
        SCOPED_TRACE(c.before);
        WriteBytes("text/r", std::vector<uint8_t>{1});
        ASSERT_EQ(::chmod("text/r", c.before), 0);
        sys::AtomicFile file;
        ASSERT_TRUE(file.Create("text/r"));
        ASSERT_TRUE(file.Write("z", 1));
        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(ModeOf("text/r"), c.after);
    }
}

TEST(AtomicFileTest, AFullDiskLeavesTheOldFileNoTemporaryAndAReason) {
    testing_support::TempInstallDir dir;
    WriteBytes("text/r", std::vector<uint8_t>(10, 9));
    sys::AtomicFile file;
    {
        testing_support::FileSizeLimit full(100);
        ASSERT_TRUE(file.Create("text/r"));
        EXPECT_FALSE(file.Write(std::vector<uint8_t>(4096, 1).data(), 4096));
        // Commit has to refuse after a failed write, or a cut-off file would replace the ten old
        // bytes.
        EXPECT_FALSE(file.Commit());
    }
    // This is the system's text for EFBIG, the error of a write beyond the process's file size
    // limit; the failed Commit must not replace it.
    EXPECT_EQ(file.Reason(), "File too large");
    EXPECT_EQ(ReadBytes("text/r"), std::vector<uint8_t>(10, 9));
    EXPECT_EQ(NamesIn("text"), std::vector<std::string>{"r"});
}

TEST(AtomicFileTest, AnUncommittedFileIsDiscarded) {
    testing_support::TempInstallDir dir;
    {
        sys::AtomicFile file;
        ASSERT_TRUE(file.Create("text/r"));
        ASSERT_TRUE(file.Write("a", 1));
        // A temporary of our own name stands beside the target meanwhile.
        const std::vector<std::string> names = NamesIn("text");
        // The one entry is the temporary, since the target does not exist before a commit.
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(sys::IsTemporaryName(names[0])) << names[0];
    }
    EXPECT_TRUE(NamesIn("text").empty());
}

TEST(AtomicFileTest, OnlyOurOwnTemporariesAreRemoved) {
    testing_support::TempInstallDir dir;
    // Ours means a nonempty stem, the marker and exactly six letters or digits: "Ab12C" is one
    // short, "ab_12c" has an underscore, and a name that begins with the marker has no stem.
    struct Case {
        const char* name;
        bool ours;
    } cases[] = {
        {"savedlsn.tavelion-part-Ab12Cd", true}, {".tavelion-part-000000", false},
        {"savedlsn", false},                     {"savedlsn.tavelion-part-Ab12C", false},
        {"savedlsn.tavelion-part-Ab12Cd~", false}, {"notes.tavelion-part-ab_12c", false},
        {"savedlsn.XXXXXX", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sys::IsTemporaryName(c.name), c.ours) << c.name;
        WriteBytes(std::string("text/") + c.name, "x", 1);
    }
    // A folder or a link with our name is not a temporary we made.
    std::filesystem::create_directory("text/folder.tavelion-part-aaaaaa");
    std::filesystem::create_symlink("../lists", "text/link.tavelion-part-bbbbbb");
    // One of the seven files qualifies; the folder and the link match by name but not by kind.
    EXPECT_EQ(sys::RemoveTemporaries("text"), 1);
    for (const Case& c : cases) {
        EXPECT_EQ(testing_support::Exists(std::string("text/") + c.name), !c.ours) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory("text/folder.tavelion-part-aaaaaa"));
    EXPECT_TRUE(std::filesystem::is_symlink("text/link.tavelion-part-bbbbbb"));
    EXPECT_EQ(sys::RemoveTemporaries("no-such-folder"), 0);
}

}  // namespace
