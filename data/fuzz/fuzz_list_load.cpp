// Feeds arbitrary bytes to the list loader as the file of a present list, then walks the loaded rows the
// way the scene builder does.
#include <cstdint>
#include <filesystem>
#include <cstring>
#include <memory>

#include "data/globals.h"
#include "data/learner_files.h"
#include "data/record_checks.h"
#include "data/list_record.h"
#include "data/plain_name.h"
#include "data/wide_text.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

namespace {
// Held globally because the folder is made once and every later input writes its file into it.
std::unique_ptr<testing_support::TempInstallDir> g_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = std::make_unique<testing_support::TempInstallDir>();
    g_Globals.InitPaths();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::memset(&g_LessonData, 0, sizeof(g_LessonData));
    std::memset(&g_ListRecords[3], 0, sizeof(ListRecord));
    g_LessonData.directory.bPresent[3] = 1;
    g_LessonData.directory.nSlot[3] = 3;
    std::strcpy(g_LessonData.directory.szFileNames[3], "3");
    g_LessonData.nPhraseCount = kMaxPhrases;  // every entry of a shipped list stands
    testing_support::WriteBytes("lists/3", data, size);

    g_Globals.LoadLists();
    // What is in use is a whole list, the file's or a new empty one; a damaged file was moved aside.
    if (!FindListDamage(g_ListRecords[3]).empty()) __builtin_trap();
    std::filesystem::remove("lists/3.damaged");
    g_LearnerFiles.Clear();

    const ListRecord& record = g_ListRecords[3];
    size_t total = 0;
    for (int i = 0; i < record.nWordCount; ++i) {
        const ListWordRow& row = record.words[i];
        if (row.bUsed == 1 && row.nEntry >= 0 && row.nEntry < g_LessonData.nPhraseCount) {
            total += WideLength(g_LessonData.szEnglish[row.nEntry]);
        }
    }
    for (int i = 0; i < record.nModelCount; ++i) {
        const ListModelRow& row = record.models[i];
        total += IsPlainFileName(row.szMeshName, kModelNameWidth - 1) ? WideLength(row.szMeshName) : 0;
        total += IsPlainFileName(row.szPictureName, kModelNameWidth - 1) ? WideLength(row.szPictureName) : 0;
    }
    return total == static_cast<size_t>(-1) ? 1 : 0;
}
