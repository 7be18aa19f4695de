/*
 * Runs the take cache against real files in a temporary folder: stored samples come back
 * unchanged, a change to any part of the key misses, and damaged files are refused. The fixture's
 * tests start by storing one take, which also creates the folder, and then load it under other
 * keys or overwrite its file by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"
#include "tools/lesson/speech_cache.h"

namespace {

using lesson_tool::SpeechCache;
using lesson_tool::Voice;

const Voice kMale{"es-419+m3", 150};
// Holds both ends of the 16-bit range and small negative values, so a lost sign or swapped bytes
// would show.
const std::vector<int16_t> kTake = {0, 1, -1, 32767, -32768, 300, -300};

class SpeechCacheTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared: the path needs the directory and the
    // cache needs the path, so keep this order.
    testing_support::TempInstallDir m_dir;
    std::string m_folder = m_dir.Path() + "/takes";  // made by the first Store
    SpeechCache m_cache{m_folder, "synthesiser 1.51"};
};

TEST_F(SpeechCacheTest, GivesBackTheStoredSamplesExactly) {
    ASSERT_TRUE(m_cache.Store(kMale, "perro", kTake));
    std::vector<int16_t> got;
    ASSERT_TRUE(m_cache.Load(kMale, "perro", got));
    EXPECT_EQ(got, kTake);
    // A second cache over the same folder, as the next build opens it.
    const SpeechCache next(m_folder, "synthesiser 1.51");
    got.clear();
    ASSERT_TRUE(next.Load(kMale, "perro", got));
    EXPECT_EQ(got, kTake);
}

TEST_F(SpeechCacheTest, MissesWhenAnythingThatShapesTheTakeDiffers) {
    ASSERT_TRUE(m_cache.Store(kMale, "perro", kTake));
    std::vector<int16_t> got;
    EXPECT_FALSE(m_cache.Load(kMale, "perra", got));
    EXPECT_FALSE(m_cache.Load(Voice{"es-419+f3", 150}, "perro", got));
    EXPECT_FALSE(m_cache.Load(Voice{"es-419+m3", 151}, "perro", got));
    EXPECT_FALSE(SpeechCache(m_folder, "synthesiser 1.52").Load(kMale, "perro", got));
    // Load resizes the vector only once the key has matched, so four misses leave it empty.
    EXPECT_TRUE(got.empty());
}

TEST_F(SpeechCacheTest, RefusesDamagedFilesAndFilesOfAnotherKey) {
    ASSERT_TRUE(m_cache.Store(kMale, "perro", kTake));
    const std::string path = m_cache.PathOf(m_cache.Key(kMale, "perro"));
    const std::vector<uint8_t> good = testing_support::ReadBytes(path);
    // The key is 49 bytes here, so the file is 4 + 49 + 14 = 67 bytes.
    ASSERT_EQ(good.size(), 4 + m_cache.Key(kMale, "perro").size() + 2 * kTake.size());

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> oddLength = good;
    oddLength.pop_back();
    // Ten bytes hold the length and only six bytes of the key.
    std::vector<uint8_t> cutKey(good.begin(), good.begin() + 10);
    std::vector<uint8_t> otherKey = good;
    // Key byte 7 is the first letter of the version, after "take 1" and its line break. The length
    // still fits, so only the comparison of the keys can refuse this file.
    otherKey[4 + 7] ^= 1;  // as if two keys shared one hash
    std::vector<uint8_t> longKey = good;
    // The length now reads 255, more than the 67 bytes of the whole file.
    longKey[0] = 0xFF;
    const Case cases[] = {{"odd length", oddLength}, {"cut in the key", cutKey}, {"another key", otherKey},
                          {"key longer than the file", longKey}, {"empty", {}}};
    for (const Case& c : cases) {
        testing_support::WriteBytes(path, c.bytes);
        std::vector<int16_t> got;
        EXPECT_FALSE(m_cache.Load(kMale, "perro", got)) << c.name;
    }
}

TEST(SpeechCacheWithoutFolder, KeepsNothing) {
    const SpeechCache none("", "synthesiser 1.51");
    std::vector<int16_t> got;
    EXPECT_FALSE(none.Store(kMale, "perro", kTake));
    EXPECT_FALSE(none.Load(kMale, "perro", got));
}

}  // namespace
