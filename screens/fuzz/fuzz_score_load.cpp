// Feeds arbitrary bytes to the start's look at text/score.twb and then to the exit's save over it: a damaged
// file is moved aside with every byte, a whole or longer one is written over only in the block's bytes, and
// the file after the exit holds the block with its one new record.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "data/learner_files.h"
#include "screens/score_block.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

namespace {
std::unique_ptr<testing_support::TempInstallDir> g_dir;
constexpr char kPath[] = "text/score.twb";
constexpr char kDamaged[] = "text/score.twb.damaged";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = std::make_unique<testing_support::TempInstallDir>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testing_support::WriteBytes(kPath, data, size);
    g_LearnerFiles.Clear();
    std::memset(&g_ScoreData, 0, sizeof(g_ScoreData));  // as the static block starts

    CheckScoreFile(kPath);
    const bool damaged = testing_support::Exists(kDamaged);
    if (damaged != !g_LearnerFiles.Damaged().empty()) __builtin_trap();
    if (damaged && testing_support::ReadBytes(kDamaged) != std::vector<uint8_t>(data, data + size)) __builtin_trap();
    if (!damaged && size > 0 && size < sizeof(ScoreData)) __builtin_trap();  // a cut-short file never stays

    if (!SaveScoreBlock(kPath, 1234)) __builtin_trap();
    const std::vector<uint8_t> after = testing_support::ReadBytes(kPath);
    const size_t expected = damaged || size < sizeof(ScoreData) ? sizeof(ScoreData) : size;
    if (after.size() != expected || std::memcmp(after.data(), &g_ScoreData, sizeof(ScoreData)) != 0) __builtin_trap();
    if (g_ScoreData.nCount != 1 || g_ScoreData.records[0].nTimeStamp != 1234) __builtin_trap();
    if (after.size() > sizeof(ScoreData) &&
        std::memcmp(after.data() + sizeof(ScoreData), data + sizeof(ScoreData), after.size() - sizeof(ScoreData)) != 0) {
        __builtin_trap();
    }
    std::filesystem::remove(kDamaged);
    return 0;
}
