#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "data/globals.h"
#include "data/learner_files.h"
#include "data/lesson_data.h"
#include "data/list_record.h"
#include "data/options_data.h"
#include "data/wide_text.h"
#include "tests/support/file_bytes.h"
#include "tests/support/lesson_fixture.h"
#include "tests/support/temp_install_dir.h"

// Fills a record with reproducible noise, so that a round trip shows every byte is carried over.
template <typename Record>
void FillWithNoise(Record& record, unsigned seed) {
    std::mt19937 noise(seed);
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    for (size_t i = 0; i < sizeof(record); ++i) bytes[i] = static_cast<uint8_t>(noise());
}

using testing_support::AddList;
using testing_support::SetEntry;

// A clean installation folder as the current directory, with the folder table set as at start-up and the
// lesson, lists and options records emptied.
class LearningDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&g_LessonData, 0, sizeof(g_LessonData));
        std::memset(g_ListRecords, 0, sizeof(g_ListRecords));
        std::memset(&g_OptionsData, 0, sizeof(g_OptionsData));
        g_LearnerFiles.Clear();
        g_Globals.SetTextFolder("");
        g_Globals.SetLessonFolder("");
        g_Globals.SetImportFolder("");
        g_Globals.SetOggFolder("");
        g_Globals.SetImportFontFolder("");
        g_Globals.SetFontFolders("");
        g_Globals.InitPaths();
        g_Globals.InvalidateBuiltList();
    }

    static std::string English(int entry) { return WideToUtf8(g_LessonData.szEnglish[entry]); }

    testing_support::TempInstallDir m_dir;
};
