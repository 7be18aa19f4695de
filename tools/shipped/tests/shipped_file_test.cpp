#include "tools/shipped/shipped_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(ShippedFile, IsWrittenWholeIntoItsFolderAndReadableByEveryone) {
    testing_support::TempInstallDir dir;
    const std::string path = dir.Path() + "/tavelion/models/cube.x";  // a folder that does not exist yet
    const std::string text = "xof 0303txt 0032\n";
    // The record writer makes new files for the learner only; shipped files must not stay that way.
    ASSERT_TRUE(shipped::WriteShippedFile(path, text.data(), text.size()));
    EXPECT_EQ(ModeOf(path), 0644u);
    const std::vector<uint8_t> back = testing_support::ReadBytes(path);
    EXPECT_EQ(std::string(back.begin(), back.end()), text);

    // A second build replaces the file whole and leaves no temporary beside it.
    ::chmod(path.c_str(), 0600);
    ASSERT_TRUE(shipped::WriteShippedFile(path, "ab", 2));
    EXPECT_EQ(testing_support::ReadBytes(path).size(), 2u);
    EXPECT_EQ(ModeOf(path), 0644u);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path() + "/tavelion/models")) {
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(ShippedFile, AFailedWriteIsReported) {
    testing_support::TempInstallDir dir;
    std::filesystem::create_directories(dir.Path() + "/text/lesson");  // a folder where the file should go
    EXPECT_FALSE(shipped::WriteShippedFile(dir.Path() + "/text/lesson", "x", 1));
    testing_support::WriteBytes(dir.Path() + "/plain", "x", 1);  // a file where a folder should be
    EXPECT_FALSE(shipped::WriteShippedFile(dir.Path() + "/plain/inside", "x", 1));
}

TEST(ShippedFile, AFileWhoseBytesAreUnchangedIsLeftUntouched) {
    testing_support::TempInstallDir dir;
    const std::string path = dir.Path() + "/text/lesson";
    ASSERT_TRUE(shipped::WriteShippedFile(path, "master", 6));
    testing_support::SetModificationTime(path, 1000);
    struct stat before {};
    ::stat(path.c_str(), &before);
    ASSERT_TRUE(shipped::WriteShippedFile(path, "master", 6));
    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_EQ(after.st_mtime, 1000);
    EXPECT_EQ(after.st_ino, before.st_ino);  // not even replaced by a copy of itself
    ASSERT_TRUE(shipped::WriteShippedFile(path, "master 2", 8));
    ::stat(path.c_str(), &after);
    EXPECT_GT(after.st_mtime, 1000);
}

TEST(ShippedFile, AStartingFileNeverWritesOverTheLearnersCopy) {
    testing_support::TempInstallDir dir;
    const std::string path = dir.Path() + "/lists/0";
    ASSERT_TRUE(shipped::WriteStartingFile(path, "start", 5));
    EXPECT_EQ(ModeOf(path), 0644u);
    testing_support::WriteBytes(path, "edited by him", 13);
    ASSERT_TRUE(shipped::WriteStartingFile(path, "start", 5));
    const std::vector<uint8_t> back = testing_support::ReadBytes(path);
    EXPECT_EQ(std::string(back.begin(), back.end()), "edited by him");
    std::filesystem::create_directory(dir.Path() + "/lists/1");
    EXPECT_FALSE(shipped::WriteStartingFile(dir.Path() + "/lists/1", "start", 5));
}

}  // namespace
