// Checks the content the build put into the installation folder, read the way the program reads it.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/list_record.h"
#include "data/plain_name.h"
#include "data/record_checks.h"
#include "data/wide_text.h"
#include "platform/mesh/x_mesh.h"

namespace fs = std::filesystem;

namespace {

const fs::path kApp = TAVELION_APP_DIR;

// Loads the lesson once for the whole suite and shares it between the tests, which only read it.
// The working directory is changed just for the load, so the tests build their paths from kApp
// instead.
class ShippedContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The program's own loader, from the installation folder as the current directory.
        previous = fs::current_path();
        fs::current_path(kApp);
        g_Globals.SetLessonFolder("");
        g_Globals.InitPaths();
        loaded = g_Globals.LoadLesson(g_Globals.GetLessonPath());
        lesson = std::make_unique<LessonData>(g_LessonData);
        fs::current_path(previous);
    }
    static void TearDownTestSuite() { lesson.reset(); }
    // A failed load is reported here, so that each test stops with the folder's name before its
    // body uses the lesson.
    void SetUp() override { ASSERT_TRUE(loaded) << "no lesson in " << kApp; }

    static inline fs::path previous;
    static inline bool loaded = false;
    static inline std::unique_ptr<LessonData> lesson;
};

// The outcome of decoding one sound row. Worker threads fill it in and the test's own thread does
// the checking afterwards. An empty problem means that each step succeeded; a later problem
// replaces an earlier one.
struct Decoded {
    int64_t frames = 0;
    int peak = 0;
    std::string problem;
};

// Decodes a sound row exactly as the speech decoder does: raw seek to the stream position, sample-exact
// seek to the start, then reads cut at (end - start) frames.
Decoded DecodeRow(const SoundEntry& row) {
    Decoded d;
    const fs::path path = kApp / "ogg" / (std::string(row.szFileStem) + ".ogg");
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        d.problem = "no file " + path.string();
        return d;
    }
    OggVorbis_File vf;
    if (ov_open(file, &vf, nullptr, 0) < 0) {
        // When ov_open fails the file still belongs to the caller; after a success ov_clear closes
        // it.
        std::fclose(file);
        d.problem = "not an Ogg Vorbis stream";
        return d;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels != 2 || info->rate != 22050) d.problem = "not 22050 Hz stereo";
    if (ov_raw_seek(&vf, row.nStreamPosition) != 0) d.problem = "raw seek failed";
    if (ov_pcm_seek(&vf, row.nStartSample) != 0) d.problem = "exact seek failed";
    // A frame is four bytes, two channels of 16 bits, so one second of 22050 frames asks for 88200
    // bytes.
    const int64_t wanted = (row.nEndSample - row.nStartSample) * 4;
    int64_t total = 0;
    char buffer[8192];
    int section = 0;
    while (total < wanted) {
        // The arguments ask for little-endian, 16-bit, signed samples. One call may return less
        // than the buffer holds, hence the loop.
        const long n = ov_read(&vf, buffer, sizeof(buffer), 0, 2, 1, &section);
        // The stream ended early: total stays below wanted, and the caller sees it as a wrong
        // frame count.
        if (n == 0) break;
        // A negative result reports a gap or damaged data; nothing is counted for it and reading
        // goes on.
        if (n < 0) continue;
        // The last read can run past the row's end. With 10000 bytes wanted and 8192 already
        // counted, a read of 4096 uses only 1808, so sound beyond the range affects neither the
        // peak nor the frame count.
        const long used = long(std::min<int64_t>(n, wanted - total));
        const auto* samples = reinterpret_cast<const int16_t*>(buffer);
        for (long i = 0; i < used / 2; ++i) d.peak = std::max(d.peak, std::abs(int(samples[i])));
        total += used;
    }
    d.frames = total / 4;
    ov_clear(&vf);  // closes the file
    return d;
}

TEST_F(ShippedContent, LessonHoldsTheVocabularyWithinItsLimits) {
    // The file is the bare image of the struct, so a changed field or array width shows up here as
    // a different size.
    EXPECT_EQ(fs::file_size(kApp / "text" / "lesson"), sizeof(LessonData));
    const int n = lesson->nPhraseCount;
    EXPECT_GE(n, 800);
    EXPECT_LE(n, 1000);
    int phrases = 0;
    std::set<std::u16string> foreign, english;
    for (int i = 0; i < n; ++i) {
        const char16_t* f = lesson->phrases[i].szText;
        const char16_t* e = lesson->szEnglish[i];
        ASSERT_GT(WideLength(f), 0u) << i;
        ASSERT_GT(WideLength(e), 0u) << i;
        EXPECT_LE(WideLength(f), 75u) << i;
        EXPECT_LE(WideLength(e), 81u) << i;
        for (const char16_t* t : {f, e}) {
            for (; *t; ++t) EXPECT_TRUE(*t >= 0x20 && *t <= 0xFE) << "entry " << i;
        }
        // The sets compare exact text: spellings that differ only in case count as different
        // entries.
        EXPECT_TRUE(foreign.insert(f).second) << "Spanish text repeated: " << WideToUtf8(f);
        EXPECT_TRUE(english.insert(e).second) << "English text repeated: " << WideToUtf8(e);
        const std::u16string text(f);
        // A phrase is counted by its foreign text: at least two spaces and a sentence mark. "¿Qué
        // es esto?" counts, while "¿Cómo estás?" has a single space and does not.
        if (std::count(text.begin(), text.end(), u' ') >= 2 &&
            text.find_first_of(u".?!") != std::u16string::npos) {
            ++phrases;
        }
    }
    EXPECT_GE(phrases, 150);
}

TEST_F(ShippedContent, KeyboardRowsAndAccentListsAreTerminatedAndAccentKeysLieOnARow) {
    std::u16string keys;
    for (int k = 0; k < 4; ++k) {
        for (const char16_t* row : {lesson->szKeyRows[k], lesson->szShiftKeyRows[k]}) {
            // The search is bounded by the row's width, so a row without a terminator gives
            // kKeyRowWidth as its length and the search never leaves the array.
            const size_t length = std::find(row, row + kKeyRowWidth, u'\0') - row;
            EXPECT_LE(length, 19u);
            EXPECT_GE(length, 10u);
            keys.append(row, length);
        }
    }
    for (const char16_t* list : {lesson->szAccentList1, lesson->szAccentList2}) {
        const size_t length = std::find(list, list + kKeyRowWidth, u'\0') - list;
        ASSERT_LE(length, 19u);
        ASSERT_GE(length, 3u);
        // A list of length 5 is one key followed by two pairs; an even length would leave a pair
        // incomplete.
        EXPECT_EQ(length % 2, 1u);  // the key, then pairs
        EXPECT_NE(keys.find(list[0]), std::u16string::npos) << "accent key on no row";
        // Indexes 1, 3, 5 and so on are the first letters of the pairs. Only these are looked up
        // on the key rows, not the second letter of a pair.
        for (size_t i = 1; i < length; i += 2) {
            EXPECT_NE(keys.find(list[i]), std::u16string::npos) << "accented letter on no key";
        }
    }
}

TEST_F(ShippedContent, EveryEntryHasTwoRecordingsThatDecodeToTheirExactRange) {
    const int n = lesson->nPhraseCount;
    // Together with the range and uniqueness checks below, this proves that the rows and
    // recordings match one to one: 800 entries would need 1600 rows, each used exactly once.
    ASSERT_EQ(lesson->nSoundCount, 2 * n);
    std::set<int> used;
    for (int i = 0; i < n; ++i) {
        for (int voice = 0; voice < 2; ++voice) {
            const int s = lesson->phrases[i].nSound[voice];
            ASSERT_GE(s, 0) << i;
            ASSERT_LT(s, lesson->nSoundCount) << i;
            EXPECT_TRUE(used.insert(s).second) << "sound row shared: " << s;
        }
    }
    for (int r = 0; r < lesson->nSoundCount; ++r) {
        const SoundEntry& row = lesson->sounds[r];
        // The stem is checked before it becomes part of a path. These are assertions, so decoding
        // starts only when each row names an existing file and a range that is not empty.
        ASSERT_TRUE(IsPlainFileName(row.szFileStem, 31)) << r;
        ASSERT_TRUE(fs::exists(kApp / "ogg" / (std::string(row.szFileStem) + ".ogg"))) << row.szFileStem;
        ASSERT_LE(row.nStreamPosition, fs::file_size(kApp / "ogg" / (std::string(row.szFileStem) + ".ogg")));
        ASSERT_LT(row.nStartSample, row.nEndSample) << r;
        ASSERT_GE(row.nStreamPosition, 0) << r;
    }

    // Every row decoded, spread over the cores.
    std::vector<Decoded> results(size_t(lesson->nSoundCount));
    std::atomic<int> next{0};
    auto worker = [&] {
        // The atomic counter gives each row to exactly one thread, and a thread writes only to
        // that row's element. The vector has its full size beforehand and never moves, so no lock
        // is needed.
        for (int r = next++; r < lesson->nSoundCount; r = next++) results[size_t(r)] = DecodeRow(lesson->sounds[r]);
    };
    std::vector<std::thread> threads;
    // hardware_concurrency may return 0 when the number is unknown; the lower bound of two still
    // gets the work done.
    for (unsigned t = 0; t < std::max(2u, std::thread::hardware_concurrency()); ++t) threads.emplace_back(worker);
    // The results may be read only after every thread has been joined.
    for (std::thread& t : threads) t.join();

    for (int r = 0; r < lesson->nSoundCount; ++r) {
        const SoundEntry& row = lesson->sounds[r];
        const Decoded& d = results[size_t(r)];
        const int64_t frames = row.nEndSample - row.nStartSample;
        const std::string what = std::string(row.szFileStem) + " row " + std::to_string(r);
        EXPECT_TRUE(d.problem.empty()) << what << ": " << d.problem;
        EXPECT_EQ(d.frames, frames) << what;
        // The peak is the largest absolute sample of either channel, on a scale that reaches
        // 32768.
        EXPECT_GT(d.peak, 1000) << what << " is silent";
        // At 22050 frames a second, the limits of 0.3 and 5 seconds are 6615 and 110250 frames.
        EXPECT_GE(frames, int64_t(0.3 * 22050)) << what;
        EXPECT_LE(frames, int64_t(5 * 22050)) << what;
    }
}

TEST_F(ShippedContent, LetterMeshesAreNumberedByFirstAppearanceAndLoad) {
    // The order the program hands out glyph numbers in: English then foreign text of each entry, the key
    // rows plain then shifted, the accent lists, then "_*"; the space never.
    std::vector<char16_t> order;
    // One flag for each possible char16_t value, so any character can index the array without a
    // range check.
    std::array<bool, 65536> seen{};
    // Appends each character on its first appearance and skips it afterwards. It stops at the
    // terminator or at the width, whichever comes first, so full fields are handled too. The order
    // of the calls below decides the numbers.
    auto walk = [&](const char16_t* text, size_t width) {
        for (size_t i = 0; i < width && text[i]; ++i) {
            if (text[i] != u' ' && !seen[text[i]]) {
                seen[text[i]] = true;
                order.push_back(text[i]);
            }
        }
    };
    for (int i = 0; i < lesson->nPhraseCount; ++i) {
        walk(lesson->szEnglish[i], kEnglishTextWidth);
        walk(lesson->phrases[i].szText, kPhraseTextWidth);
    }
    for (int k = 0; k < 4; ++k) {
        walk(lesson->szKeyRows[k], kKeyRowWidth);
        walk(lesson->szShiftKeyRows[k], kKeyRowWidth);
    }
    walk(lesson->szAccentList1, kKeyRowWidth);
    walk(lesson->szAccentList2, kKeyRowWidth);
    walk(u"_*", 2);
    ASSERT_LE(order.size(), 254u);
    ASSERT_TRUE(seen[u'A']) << "the space glyph is derived from A";

    // The position in the order is the file's number. If the first English text were "dog",
    // font.0, font.1 and font.2 would have to be named glyph_0064, glyph_006F and glyph_0067.
    for (size_t n = 0; n < order.size(); ++n) {
        std::string error;
        const auto glyph = mesh::ReadXFile((kApp / "text" / ("font." + std::to_string(n))).string(), &error);
        ASSERT_TRUE(glyph) << "font." << n << ": " << error;
        char expected[16];
        std::snprintf(expected, sizeof(expected), "glyph_%04X", unsigned(order[n]));
        EXPECT_EQ(glyph->name, expected) << "font." << n;
        EXPECT_TRUE(glyph->hasNormals) << "font." << n;
        EXPECT_GT(glyph->TriangleCount(), 0u);
        const mesh::Bounds b = mesh::ComputeBounds(*glyph);
        // Each glyph must be 0.2 deep, with its far z limit at zero; the tolerance allows for
        // rounding in the file.
        EXPECT_NEAR(b.min[2], -0.2f, 1e-4);
        EXPECT_NEAR(b.max[2], 0.0f, 1e-4);
    }
    // The number after the last glyph must be free, which catches a file left over from a longer
    // character set.
    EXPECT_FALSE(fs::exists(kApp / "text" / ("font." + std::to_string(order.size()))));
    // Only the sizes of the two font files are compared, not their bytes.
    EXPECT_EQ(fs::file_size(kApp / "text" / "vera.ttf"), fs::file_size(kApp / "import" / "vera.ttf"));
}

TEST_F(ShippedContent, EveryListOfTheDirectoryHasItsFileAndWordsOfTheLesson) {
    const ListDirectory& dir = lesson->directory;
    int present = 0;
    for (int i = 0; i < kMaxLists; ++i) {
        if (!dir.bPresent[i]) continue;
        ++present;
        // Slot and file name both repeat the directory index: entry 3 must have slot 3 and the
        // file "3".
        EXPECT_EQ(dir.nSlot[i], i);
        char name[16];
        std::snprintf(name, sizeof(name), "%d", i);
        EXPECT_STREQ(dir.szFileNames[i], name);
        EXPECT_GT(WideLength(dir.szNames[i]), 0u);
        const fs::path path = kApp / "lists" / dir.szFileNames[i];
        ASSERT_TRUE(fs::exists(path)) << path;
        // The size is asserted first, because the read below would accept a longer file and ignore
        // its tail.
        ASSERT_EQ(fs::file_size(path), sizeof(ListRecord)) << path;

        auto record = std::make_unique<ListRecord>();
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_TRUE(f);
        ASSERT_EQ(std::fread(record.get(), sizeof(ListRecord), 1, f), 1u);
        std::fclose(f);
        EXPECT_EQ(record->bUsed, 1);
        EXPECT_GE(record->nWordCount, 10);
        EXPECT_LE(record->nWordCount, 30);
        EXPECT_EQ(record->newWordColour[0], kNewListColour0);
        EXPECT_EQ(record->newWordColour[1], kNewListColour1);
        for (int w = 0; w < record->nWordCount; ++w) {
            const ListWordRow& row = record->words[w];
            EXPECT_EQ(row.bUsed, 1);
            // Entry numbers index the lesson's phrases, so the valid range is 0 to nPhraseCount -
            // 1.
            EXPECT_GE(row.nEntry, 0);
            EXPECT_LT(row.nEntry, lesson->nPhraseCount);
            EXPECT_FLOAT_EQ(row.scale.x, kDefaultWordScale);
            EXPECT_GE(row.position.x, -1000.0f);
            EXPECT_LE(row.position.x, 1000.0f);
        }
    }
    // The stored count must agree with the flags, since present was counted from the flags alone.
    EXPECT_EQ(present, dir.nListCount);
    EXPECT_GE(present, 8);
}

// The program moves aside a working copy or list that fails these checks, and a master that fails them
// never replaces a copy: what ships must pass them as it lies on disk, before any loader tidies it.
TEST_F(ShippedContent, TheLessonAndEveryListPassTheChecksOfALearnersCopy) {
    auto raw = std::make_unique<LessonData>();
    FILE* f = std::fopen((kApp / "text" / "lesson").c_str(), "rb");
    ASSERT_TRUE(f);
    ASSERT_EQ(std::fread(raw.get(), sizeof(LessonData), 1, f), 1u);
    std::fclose(f);
    // Comparing with an empty string makes a failure print the text that the check returned.
    EXPECT_EQ(FindLessonDamage(*raw), "");
    for (int i = 0; i < kMaxLists; ++i) {
        // Only a flag of exactly 1 selects a list here, while the directory test above accepts any
        // value but zero.
        if (raw->directory.bPresent[i] != 1) continue;
        auto record = std::make_unique<ListRecord>();
        const fs::path path = kApp / "lists" / raw->directory.szFileNames[i];
        FILE* list = std::fopen(path.c_str(), "rb");
        ASSERT_TRUE(list) << path;
        ASSERT_EQ(std::fread(record.get(), sizeof(ListRecord), 1, list), 1u) << path;
        std::fclose(list);
        EXPECT_EQ(FindListDamage(*record), "") << path;
    }
}

TEST_F(ShippedContent, ModelFilesLoadWithNormalsAndAMaterial) {
    for (const char* name : {"cube.x", "pictureframe.x"}) {
        std::string error;
        const auto model = mesh::ReadXFile((kApp / "tavelion" / "models" / name).string(), &error);
        ASSERT_TRUE(model) << name << ": " << error;
        EXPECT_TRUE(model->hasNormals) << name;
        EXPECT_EQ(model->materials.size(), 1u) << name;
        const mesh::Bounds b = mesh::ComputeBounds(*model);
        // A lower bound on the width catches a model that is flat or far too small, without fixing
        // its exact size.
        EXPECT_GT(b.max[0] - b.min[0], 0.5f) << name;
    }
}

// The sizes the screens are laid out for. The on-screen keyboard's key scales assume a cube one unit wide
// (loaded five times larger): a two-unit cube drew the space bar over the bottom key row. The list editor
// scales a dropped picture by its height over its width, which keeps its proportions only on a square
// front.
TEST_F(ShippedContent, TheKeyCubeIsOneUnitAndThePictureFrameHasASquareFront) {
    std::string error;
    const auto cube = mesh::ReadXFile((kApp / "tavelion" / "models" / "cube.x").string(), &error);
    ASSERT_TRUE(cube) << error;
    const mesh::Bounds c = mesh::ComputeBounds(*cube);
    // The extents are measured, not the corners, so the cube may lie anywhere around its origin.
    for (int axis = 0; axis < 3; ++axis) EXPECT_FLOAT_EQ(c.max[axis] - c.min[axis], 1.0f) << axis;

    const auto frame = mesh::ReadXFile((kApp / "tavelion" / "models" / "pictureframe.x").string(), &error);
    ASSERT_TRUE(frame) << error;
    const mesh::Bounds f = mesh::ComputeBounds(*frame);
    // Only width and height have to agree; the frame's depth is left open.
    EXPECT_FLOAT_EQ(f.max[0] - f.min[0], f.max[1] - f.min[1]);
}

}  // namespace
