// Feeds arbitrary bytes to the lesson loader as the working copy, then runs everything that reads the
// loaded block: the word index, the current-list choice and the list loading of its directory.
#include <cstdint>
#include <filesystem>
#include <cstring>
#include <memory>

#include "data/globals.h"
#include "data/learner_files.h"
#include "data/record_checks.h"
#include "data/list_record.h"
#include "data/options_data.h"
#include "data/wide_text.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

namespace {
std::unique_ptr<testing_support::TempInstallDir> g_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = std::make_unique<testing_support::TempInstallDir>();
    g_Globals.SetLessonFolder("");
    g_Globals.InitPaths();
    testing_support::WriteBytes("lists/0", std::vector<uint8_t>(100, 1));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testing_support::WriteBytes("text/savedlsn", data, size);
    std::memset(g_ListRecords, 0, sizeof(g_ListRecords));
    g_Globals.LoadLessonAndLists();
    // Without a master the block is either a whole working copy or empty: never a damaged one in use.
    if (!FindLessonDamage(g_LessonData).empty()) __builtin_trap();
    // A damaged copy was moved aside; the next input finds the name free again.
    std::filesystem::remove("text/savedlsn.damaged");
    std::filesystem::remove("lists/0.damaged");
    g_LearnerFiles.Clear();

    const LessonData& lesson = g_LessonData;
    size_t total = 0;
    for (int i = 0; i < lesson.nPhraseCount; ++i) {
        total += WideLength(lesson.phrases[i].szText) + WideLength(lesson.szEnglish[i]);
        total += static_cast<size_t>(g_Globals.GetSortedWordIndex(i));
        for (int32_t sound : lesson.phrases[i].nSound) {
            if (sound != -1) total += std::strlen(lesson.sounds[sound].szFileStem);
        }
    }
    for (int i = 0; i < kMaxLists; ++i) total += std::strlen(lesson.directory.szFileNames[i]);
    g_OptionsData.nCurrentList = static_cast<int32_t>(size) - 50;
    const int slot = g_Globals.GetCurrentListSlot();
    total += g_ListRecords[slot].bUsed;
    return total == static_cast<size_t>(-1) ? 1 : 0;
}
