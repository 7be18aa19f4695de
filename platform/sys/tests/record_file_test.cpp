#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/sys/record_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/named_pipe.h"
#include "tests/support/temp_install_dir.h"

using testing_support::ReadBytes;
using testing_support::TempInstallDir;
using testing_support::WriteBytes;

TEST(RecordFileTest, ReadsAtMostTheCapacity) {
    TempInstallDir dir;
    WriteBytes("f", std::vector<uint8_t>{1, 2, 3, 4, 5});
    uint8_t buffer[8] = {};
    struct Case {
        size_t capacity;
        long expected;
    } cases[] = {{3, 3}, {5, 5}, {8, 5}, {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(sys::ReadRecordFile("f", buffer, c.capacity), c.expected);
    EXPECT_EQ(buffer[4], 5);
    EXPECT_EQ(buffer[5], 0);

    WriteBytes("empty", std::vector<uint8_t>{});
    EXPECT_EQ(sys::ReadRecordFile("empty", buffer, 8), 0);
    EXPECT_EQ(sys::ReadRecordFile("missing", buffer, 8), -1);
    EXPECT_EQ(sys::ReadRecordFile(".", buffer, 8), -1);  // a folder cannot be read as a record
}

TEST(RecordFileTest, WholeFilesAreReadWithinTheirLimit) {
    TempInstallDir dir;
    WriteBytes("four", std::vector<uint8_t>{1, 2, 3, 4});
    WriteBytes("empty", std::vector<uint8_t>{});
    struct Case {
        const char* path;
        size_t limit;
        bool read;
    } cases[] = {{"four", 4, true}, {"four", 100, true}, {"four", 3, false}, {"empty", 100, false},
                 {"missing", 100, false}, {"lists", 100, false}, {"/dev/zero", 100, false}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes{9};
        EXPECT_EQ(sys::ReadWholeFile(c.path, c.limit, bytes), c.read) << c.path << " " << c.limit;
        EXPECT_EQ(bytes, c.read ? std::vector<uint8_t>({1, 2, 3, 4}) : std::vector<uint8_t>{}) << c.path;
    }
}

TEST(RecordFileTest, NamedPipesAreRefusedWithoutWaitingForAWriter) {
    TempInstallDir dir;
    testing_support::MakeNamedPipe("pipe");
    EXPECT_TRUE(testing_support::ReturnsWithoutAWriter("pipe", [] { EXPECT_LT(sys::OpenRegularFile("pipe"), 0); }));
    EXPECT_TRUE(testing_support::ReturnsWithoutAWriter("pipe", [] {
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(sys::ReadWholeFile("pipe", 100, bytes));
    }));
    EXPECT_TRUE(testing_support::ReturnsWithoutAWriter("pipe", [] {
        uint8_t buffer[8];
        EXPECT_EQ(sys::ReadRecordFile("pipe", buffer, sizeof buffer), -1);
    }));
}

TEST(RecordFileTest, WriteReplacesWholeAndKeepsTheMode) {
    TempInstallDir dir;
    WriteBytes("lists/r", std::vector<uint8_t>(100, 9));
    ::chmod("lists/r", 0640);
    const std::vector<uint8_t> data{7, 7, 7};
    ASSERT_TRUE(sys::WriteRecordFile("lists/r", data.data(), data.size()));
    EXPECT_EQ(ReadBytes("lists/r"), data);
    struct stat st {};
    ::stat("lists/r", &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("lists"), {}), 1);  // no temporary left
}

TEST(RecordFileTest, FailedWriteLeavesTheOldFile) {
    TempInstallDir dir;
    const std::vector<uint8_t> data{1};
    EXPECT_FALSE(sys::WriteRecordFile("no-such-folder/r", data.data(), 1));
    std::filesystem::create_directory("folder");
    EXPECT_FALSE(sys::WriteRecordFile("folder", data.data(), 1));  // never replaces a folder
    EXPECT_TRUE(std::filesystem::is_directory("folder"));

    // A device is never replaced by a file.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(sys::WriteRecordFile("/dev/full", data.data(), 1));
    }
}

TEST(RecordFileTest, AWriteCutShortLeavesTheOldFileAndNoTemporary) {
    TempInstallDir dir;
    WriteBytes("lists/r", std::vector<uint8_t>(10, 9));
    const std::vector<uint8_t> data(4096, 7);
    {
        // The disk fills after 100 bytes: writes beyond that fail (EFBIG) as on a full disk.
        testing_support::FileSizeLimit full(100);
        EXPECT_FALSE(sys::WriteRecordFile("lists/r", data.data(), data.size()));
    }
    EXPECT_EQ(ReadBytes("lists/r"), std::vector<uint8_t>(10, 9));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("lists"), {}), 1);
}

TEST(RecordFileTest, ModificationTimesAndRemoval) {
    TempInstallDir dir;
    EXPECT_FALSE(sys::FileModificationTime("x").has_value());
    WriteBytes("x", std::vector<uint8_t>{1});
    testing_support::SetModificationTime("x", 1234);
    ASSERT_TRUE(sys::FileModificationTime("x").has_value());
    EXPECT_EQ(*sys::FileModificationTime("x"), 1234LL * 1000000000LL);
    EXPECT_TRUE(sys::FileExists("x"));
    EXPECT_TRUE(sys::RemoveFile("x"));
    EXPECT_FALSE(sys::FileExists("x"));
    EXPECT_FALSE(sys::RemoveFile("x"));
}
