/*
 * Tests the chunk Writer and Reader on tiny files in a temporary folder and on byte arrays built
 * in memory. The writer tests look at the raw bytes, at what remains under the target name after a
 * failed or abandoned write, and at file modes. The reader tests give it sizes larger than the
 * source, lists too short for a form type, and paths that are not regular files.
 */
#include "platform/riff/riff_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/named_pipe.h"
#include "tests/support/temp_install_dir.h"

using riff::FourCC;

namespace {

TEST(RiffFileTest, WriterFixesSizesAndPadsOddChunks) {
    testing_support::TempInstallDir dir;
    riff::Writer w;
    ASSERT_TRUE(w.Create("a.riff"));
    ASSERT_TRUE(w.BeginRiff(FourCC("TEST")));
    ASSERT_TRUE(w.BeginChunk(FourCC("odd ")));
    ASSERT_TRUE(w.Write("abc", 3));
    ASSERT_TRUE(w.EndChunk());
    ASSERT_TRUE(w.BeginChunk(FourCC("next")));
    ASSERT_TRUE(w.Write("wxyz", 4));
    EXPECT_FALSE(testing_support::Exists("a.riff"));  // nothing under the final name until Close
    // The "next" and RIFF chunks are still open here; Close ends both and fills in their sizes.
    ASSERT_TRUE(w.Close());
    const std::vector<uint8_t> f = testing_support::ReadBytes("a.riff");
    // 12 bytes of RIFF header and form type, 8 + 4 for "odd " with its pad, and 8 + 4 for "next":
    // 36 in all, so the RIFF size is 28.
    ASSERT_EQ(f.size(), 12u + 8 + 4 + 8 + 4);
    EXPECT_EQ(riff::GetLe32(&f[4]), f.size() - 8);
    // The first sub-chunk starts at 12, so its size is at 16 and its data at 20 to 22. The size
    // stays 3, without the pad at 23.
    EXPECT_EQ(riff::GetLe32(&f[16]), 3u);
    EXPECT_EQ(f[23], 0);  // pad byte

    riff::Reader r;
    ASSERT_TRUE(r.Open("a.riff"));
    riff::Chunk top, next;
    ASSERT_TRUE(r.ReadRiff(FourCC("TEST"), top));
    // Works only if the reader steps over the pad: the data at 20 plus 3 plus 1 leads to the
    // header at 24.
    ASSERT_TRUE(r.FindChunk(top, FourCC("next"), next));
    char text[4];
    ASSERT_EQ(r.ReadAt(next.dataOffset, text, 4), 4u);
    EXPECT_EQ(std::string(text, 4), "wxyz");
    riff::Chunk none;
    EXPECT_FALSE(r.FindChunk(top, FourCC("gone"), none));
    // The outer chunk is sound, but a different form type is asked for.
    EXPECT_FALSE(r.ReadRiff(FourCC("WAVE"), top));
}

TEST(RiffFileTest, LyingSizesAreCutToTheSource) {
    // RIFF claims 1000 bytes and its data chunk 5000; the source holds 8 bytes of data.
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0xE8, 3, 0, 0, 'W', 'A', 'V', 'E',
                              'd', 'a', 't', 'a', 0x88, 0x13, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    riff::Reader r;
    r.OpenMemory(b.data(), b.size());
    riff::Chunk top, data;
    ASSERT_TRUE(r.ReadRiff(FourCC("WAVE"), top));
    // The array has 28 bytes, so the outer chunk is cut from 1000 to 20.
    EXPECT_EQ(top.size, b.size() - 8);
    ASSERT_TRUE(r.FindChunk(top, FourCC("data"), data));
    EXPECT_EQ(data.declaredSize, 5000u);
    EXPECT_EQ(data.size, 8u);
    uint8_t out[16];
    // A read that runs past the end returns what is there; one that starts past the end, as below,
    // returns 0.
    EXPECT_EQ(r.ReadAt(data.dataOffset, out, 16), 8u);
    EXPECT_EQ(r.ReadAt(1000, out, 16), 0u);
}

TEST(RiffFileTest, ListChunksCarryTheirFormTypeWhenTheyHoldOne) {
    struct Case {
        std::vector<uint8_t> list;  // the LIST chunk as it follows the RIFF header
        uint32_t form;
    } cases[] = {
        {{'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'}, FourCC("INFO")},
        {{'L', 'I', 'S', 'T', 2, 0, 0, 0, 'I', 'N'}, 0},     // too short for a form type
        {{'L', 'I', 'S', 'T', 40, 0, 0, 0, 'I', 'N'}, 0},    // claims more, the file ends
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
        b.insert(b.end(), c.list.begin(), c.list.end());
        // The outer size is set to the true length, so any cut of the list comes from its own
        // header. In the third case 40 is cut to 2, too few for a form type.
        riff::PutLe32(&b[4], static_cast<uint32_t>(b.size() - 8));
        riff::Reader r;
        r.OpenMemory(b.data(), b.size());
        riff::Chunk top, list;
        ASSERT_TRUE(r.ReadRiff(FourCC("WAVE"), top));
        ASSERT_TRUE(r.FindChunk(top, FourCC("LIST"), list));
        EXPECT_EQ(list.form, c.form) << c.list.size();
    }
}

TEST(RiffFileTest, DiscardedWriteLeavesTheOldFile) {
    testing_support::TempInstallDir dir;
    testing_support::WriteBytes("keep.wav", std::vector<uint8_t>{9, 9});
    {
        riff::Writer w;
        ASSERT_TRUE(w.Create("keep.wav"));
        // The result does not matter here; what counts is that the destructor drops the temporary
        // and leaves the target alone.
        w.BeginRiff(FourCC("WAVE"));
    }  // destroyed unfinished
    EXPECT_EQ(testing_support::ReadBytes("keep.wav"), (std::vector<uint8_t>{9, 9}));
    riff::Writer w;
    // The temporary goes beside the target, so a missing folder already makes Create fail. The
    // same writer is used again below, since Create clears the earlier failure.
    EXPECT_FALSE(w.Create("no/such/dir/x.wav"));

    // A disk that fills in the middle: every call may still look fine, but Close must report it.
    ASSERT_TRUE(w.Create("keep.wav"));
    {
        testing_support::FileSizeLimit full(1000);
        w.BeginRiff(FourCC("WAVE"));
        w.BeginChunk(FourCC("data"));
        // 65536 bytes are far over the limit of 1000, while the 20 bytes of headers before them
        // fit.
        const std::vector<uint8_t> sound(64 * 1024, 1);
        w.Write(sound.data(), sound.size());
        EXPECT_FALSE(w.Close());
    }
    EXPECT_EQ(testing_support::ReadBytes("keep.wav"), (std::vector<uint8_t>{9, 9}));
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        // Searching backwards from position 0 tests just the start of the name. The dot after
        // "keep.wav" lets the target itself pass.
        EXPECT_EQ(entry.path().filename().string().rfind("keep.wav.", 0), std::string::npos) << "temporary left";
    }
}

TEST(RiffFileTest, OnlyRegularFilesOpen) {
    testing_support::TempInstallDir dir;
    testing_support::MakeNamedPipe("pipe.wav");
    riff::Reader r;
    // Opening a pipe for reading can block until something opens it for writing, so the helper
    // checks that the call comes back without that.
    EXPECT_TRUE(testing_support::ReturnsWithoutAWriter("pipe.wav", [&r] { EXPECT_FALSE(r.Open("pipe.wav")); }));
    EXPECT_FALSE(r.Open("common"));  // a folder
    EXPECT_FALSE(r.Open("missing.wav"));
    // After the refused opens the reader holds no source, and it can still open a proper file.
    EXPECT_FALSE(r.IsOpen());
    testing_support::WriteBytes("four.wav", std::vector<uint8_t>{1, 2, 3, 4});
    ASSERT_TRUE(r.Open("four.wav"));
    EXPECT_EQ(r.Length(), 4u);
}

}  // namespace

namespace {

// The voice recording and the exports are the learner's own, like every other file the program writes.
TEST(RiffFileTest, NewFilesAreTheLearnersOwnAndReplacedOnesKeepTheirMode) {
    testing_support::TempInstallDir dir;
    auto write = [](const char* path) {
        riff::Writer w;
        // "abc" goes straight into the RIFF chunk after its form type; Close ends the chunk and
        // adds the pad.
        return w.Create(path) && w.BeginRiff(riff::FourCC("WAVE")) && w.Write("abc", 3) && w.Close();
    };
    auto modeOf = [](const char* path) {
        struct stat st {};
        // The mask removes the file type and keeps the permission bits. A missing file gives 0,
        // which matches neither expected mode.
        return ::stat(path, &st) == 0 ? (st.st_mode & 07777) : 0u;
    };
    ASSERT_TRUE(write("tmp.wav"));
    EXPECT_EQ(modeOf("tmp.wav"), 0600u);
    ::chmod("tmp.wav", 0640);
    // The replacement is a new file renamed over the old one, so 0640 survives only because Create
    // copies the mode.
    ASSERT_TRUE(write("tmp.wav"));
    EXPECT_EQ(modeOf("tmp.wav"), 0640u);
    // A failure says why.
    std::filesystem::create_directory("folder.wav");
    riff::Writer w;
    // Refused at Create, before any data is written, rather than at the rename in Close.
    EXPECT_FALSE(w.Create("folder.wav"));
    EXPECT_EQ(w.Reason(), "it is a folder");
}

}  // namespace
