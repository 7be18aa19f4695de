/*
 * Runs the bounded readers and the whole-file writer against real files, folders, named pipes,
 * links and devices, each test in its own temporary folder. Reads are checked for their result and
 * for not waiting on a pipe; failed writes are checked for what they leave behind and for the
 * reason they give.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/sys/record_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/named_pipe.h"
#include "tests/support/temp_install_dir.h"
#include "tests/support/unreadable_file.h"

using testing_support::ReadBytes;
using testing_support::TempInstallDir;
using testing_support::WriteBytes;

TEST(RecordFileTest, ReadsAtMostTheCapacity) {
    TempInstallDir dir;
    WriteBytes("f", std::vector<uint8_t>{1, 2, 3, 4, 5});
    uint8_t buffer[8] = {};
    // A capacity of 0 reads nothing and still succeeds, since the file itself could be opened.
    struct Case {
        size_t capacity;
        long expected;
    } cases[] = {{3, 3}, {5, 5}, {8, 5}, {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(sys::ReadRecordFile("f", buffer, c.capacity), c.expected);
    // The file has five bytes, so even the read with capacity 8 fills indexes 0 to 4 and leaves
    // the zero at index 5 alone.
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
    // The limit is inclusive: 4 accepts the four-byte file and 3 refuses it. /dev/zero, which has
    // no end, is refused for its type and not for its size.
    struct Case {
        const char* path;
        size_t limit;
        bool read;
    } cases[] = {{"four", 4, true}, {"four", 100, true}, {"four", 3, false}, {"empty", 100, false},
                 {"missing", 100, false}, {"lists", 100, false}, {"/dev/zero", 100, false}};
    for (const Case& c : cases) {
        // Starts with a stale byte, to show that a refused read empties the vector too.
        std::vector<uint8_t> bytes{9};
        EXPECT_EQ(sys::ReadWholeFile(c.path, c.limit, bytes), c.read) << c.path << " " << c.limit;
        EXPECT_EQ(bytes, c.read ? std::vector<uint8_t>({1, 2, 3, 4}) : std::vector<uint8_t>{}) << c.path;
    }
}

TEST(RecordFileTest, NamedPipesAreRefusedWithoutWaitingForAWriter) {
    TempInstallDir dir;
    testing_support::MakeNamedPipe("pipe");
    // An ordinary open would wait here for a writer. All three entry points go through
    // OpenRegularFile, which refuses the pipe by its type before opening it.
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
    // The old file is much longer than the three new bytes, so any leftover content would show.
    // Its mode becomes 0640, not the 0600 of a new file, so a lost mode would show as well.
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
    // The temporary has to stand beside the target, so a missing parent folder fails the write; it
    // is not created on the way.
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
    // The ten old bytes must be back, not the first 100 new ones, and the single directory entry
    // shows that the temporary is gone.
    EXPECT_EQ(ReadBytes("lists/r"), std::vector<uint8_t>(10, 9));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("lists"), {}), 1);
}

TEST(RecordFileTest, ModificationTimesAndRemoval) {
    TempInstallDir dir;
    EXPECT_FALSE(sys::FileModificationTime("x").has_value());
    WriteBytes("x", std::vector<uint8_t>{1});
    testing_support::SetModificationTime("x", 1234);
    ASSERT_TRUE(sys::FileModificationTime("x").has_value());
    // Set in seconds and read in nanoseconds: 1234 becomes 1234000000000.
    EXPECT_EQ(*sys::FileModificationTime("x"), 1234LL * 1000000000LL);
    EXPECT_TRUE(sys::FileExists("x"));
    EXPECT_TRUE(sys::RemoveFile("x"));
    EXPECT_FALSE(sys::FileExists("x"));
    // Removing a file that is already gone counts as a failure.
    EXPECT_FALSE(sys::RemoveFile("x"));
}

// What can stand where a record should be, and what a bounded read makes of it.
TEST(RecordFileTest, ReadsTellAMissingFileFromOneThatCannotBeRead) {
    TempInstallDir dir;
    WriteBytes("four", std::vector<uint8_t>{1, 2, 3, 4});
    WriteBytes("secret", std::vector<uint8_t>{1, 2, 3, 4});
    testing_support::MakeUnreadable("secret");
    testing_support::MakeNamedPipe("pipe");
    std::filesystem::create_symlink("/dev/zero", "zero");
    std::filesystem::create_symlink("nowhere", "dangling");
    {
        std::ofstream sparse("huge", std::ios::binary);
    }
    // The size is far over the limit of 1000 used below, so the file is refused before the vector
    // grows to hold it.
    std::filesystem::resize_file("huge", 2ull << 30);  // 2 GB without a byte on disk
    // Links are followed: the dangling one ends at nothing and counts as missing, while "zero"
    // ends at a device and is refused.
    struct Case {
        const char* path;
        sys::ReadOutcome outcome;
        long count;
    } cases[] = {
        {"four", sys::ReadOutcome::Read, 4},        {"missing", sys::ReadOutcome::Missing, -1},
        {"dangling", sys::ReadOutcome::Missing, -1}, {"lists", sys::ReadOutcome::Refused, -1},
        {"pipe", sys::ReadOutcome::Refused, -1},     {"zero", sys::ReadOutcome::Refused, -1},
        {"secret", sys::ReadOutcome::Refused, -1},   {"huge", sys::ReadOutcome::Refused, -1},
    };
    // A superuser can read a file whatever its permission bits, which would turn the "secret" case
    // into a successful read.
    testing_support::WithoutFileOverride asUser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<uint8_t> bytes{9};
        sys::ReadResult whole;
        EXPECT_TRUE(testing_support::ReturnsWithoutAWriter("pipe", [&] { whole = sys::ReadFileBytes(c.path, 1000, bytes); }));
        EXPECT_EQ(whole.outcome, c.outcome);
        EXPECT_EQ(whole.count, c.count);
        // Only a refusal carries a reason; a missing file is told by its outcome alone.
        EXPECT_EQ(whole.reason.empty(), c.outcome != sys::ReadOutcome::Refused);
        // A count of -1 is raised to 0 here, so the stale byte must be gone after a missing or
        // refused file.
        EXPECT_EQ(bytes.size(), static_cast<size_t>(std::max(c.count, 0L)));
    }
    // A record read takes only what fits its buffer, so a huge file is read at once, not refused.
    uint8_t buffer[16];
    const sys::ReadResult huge = sys::ReadRecord("huge", buffer, sizeof buffer);
    EXPECT_EQ(huge.outcome, sys::ReadOutcome::Read);
    // The count is the buffer's size, not the file's, so a caller cannot tell from it that more
    // bytes follow.
    EXPECT_EQ(huge.count, 16);
    EXPECT_EQ(sys::ReadRecord("secret", buffer, sizeof buffer).outcome, sys::ReadOutcome::Refused);
    EXPECT_EQ(sys::ReadRecord("zero", buffer, sizeof buffer).reason, "it is not a regular file");
    EXPECT_EQ(sys::ReadRecord("lists", buffer, sizeof buffer).reason, "it is a folder");
}

TEST(RecordFileTest, StreamsAreOpenedOnlyForRegularFilesWithinTheirBound) {
    TempInstallDir dir;
    WriteBytes("four", std::vector<uint8_t>{1, 2, 3, 4});
    testing_support::MakeNamedPipe("pipe");
    std::filesystem::create_symlink("/dev/zero", "zero");
    // A bound equal to the file's size is accepted; one byte less is refused below.
    FILE* file = sys::OpenRegularStream("four", 4);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fgetc(file), 1);
    // Closing the stream also closes the descriptor it was made from.
    std::fclose(file);
    EXPECT_EQ(sys::OpenRegularStream("four", 3), nullptr);
    EXPECT_EQ(sys::OpenRegularStream("zero", 1000), nullptr);
    EXPECT_TRUE(testing_support::ReturnsWithoutAWriter("pipe", [] { EXPECT_EQ(sys::OpenRegularStream("pipe", 1000), nullptr); }));
}

TEST(RecordFileTest, AFailedWriteSaysWhy) {
    TempInstallDir dir;
    std::filesystem::create_directory("folder");
    std::string reason;
    EXPECT_FALSE(sys::WriteRecordFile("folder", "x", 1, &reason));
    EXPECT_EQ(reason, "it is a folder");
    // The same string is passed again, so each failure has to replace the reason of the one
    // before.
    EXPECT_FALSE(sys::WriteRecordFile("no-such-folder/r", "x", 1, &reason));
    EXPECT_EQ(reason, "No such file or directory");
    {
        testing_support::FileSizeLimit full(100);
        const std::vector<uint8_t> data(4096, 7);
        EXPECT_FALSE(sys::WriteRecordFile("r", data.data(), data.size(), &reason));
    }
    // This is the system's own text for EFBIG, passed on from the failed write.
    EXPECT_EQ(reason, "File too large");
}
