/*
 * Checks the parts of the list commands that need no window: the text size steps, the file name
 * given to an export and the refusals of the wave export. The step functions and the naming are
 * called directly with plain values. The row and wave tests fill the shared list and lesson
 * records through a fixture first, then call the function that reads them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/tests/learning_data_fixture.h"
#include "shell/list_exports.h"
#include "shell/text_size.h"

namespace {

// Applies the step until it returns its argument unchanged, which is how a limit shows. The start
// size is not in the result, and the cap of 20 ends the loop even if a step never settles.
std::vector<float> Steps(float (*step)(float), float size) {
    std::vector<float> sizes;
    for (int i = 0; i < 20; ++i) {
        const float next = step(size);
        if (next == size) break;
        sizes.push_back(next);
        size = next;
    }
    return sizes;
}

TEST(TextSizeTest, StepsFromTheDefaultToEachLimitInFloats) {
    // Float sums carry their rounding: up from 0.4 the sixth step is 1.0000001 and the last; down, 0.2 is
    // passed as 0.20000002, so one more step reaches 0.10000002.
    const std::vector<float> up = Steps(IncreasedTextSize, 0.4f);
    ASSERT_EQ(up.size(), 6u);
    EXPECT_FLOAT_EQ(up[0], 0.5f);
    EXPECT_FLOAT_EQ(up[5], 1.0f);
    // EXPECT_FLOAT_EQ accepts a few units of rounding, so only this strict comparison shows that
    // the sum lies above 1.0.
    EXPECT_GT(up[5], 1.0f);
    const std::vector<float> down = Steps(DecreasedTextSize, 0.4f);
    ASSERT_EQ(down.size(), 3u);
    EXPECT_FLOAT_EQ(down[0], 0.3f);
    EXPECT_GT(down[1], 0.2f);
    EXPECT_FLOAT_EQ(down[2], 0.1f);
}

TEST(TextSizeTest, TheLimitsAreStrict) {
    // The limit is tested before the step, not after: 0.95 is below 1.0 and takes a whole step to
    // 1.05, while 1.0 itself stays.
    EXPECT_FLOAT_EQ(IncreasedTextSize(0.95f), 1.05f);
    EXPECT_EQ(IncreasedTextSize(1.05f), 1.05f);
    EXPECT_EQ(IncreasedTextSize(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(DecreasedTextSize(0.25f), 0.15f);
    EXPECT_EQ(DecreasedTextSize(0.15f), 0.15f);
    EXPECT_EQ(DecreasedTextSize(0.2f), 0.2f);
}

using TextSizeRowsTest = LearningDataTest;

TEST_F(TextSizeRowsTest, EveryWordRowOfTheCurrentListTakesTheSize) {
    AddList(g_LessonData, 0, "Saludos");
    AddList(g_LessonData, 1, "Casa");
    g_OptionsData.nCurrentList = 1;
    SetAllWordScales(0.7f);
    for (const ListWordRow& row : g_ListRecords[1].words) {
        EXPECT_EQ(row.scale.x, 0.7f);
        EXPECT_EQ(row.scale.z, 0.7f);
    }
    // List 0 is not the current one, so its row keeps a scale of zero.
    EXPECT_EQ(g_ListRecords[0].words[0].scale.x, 0.0f);
}

struct NameCase {
    const char* chosen;
    const char* extension;
    const char* written;
};

TEST(ExportFileNameTest, TheExtensionIsAddedOnlyWhenMissing) {
    // Only the end of the name counts, dot included: mapa.bmp.txt and bmp both gain the extension,
    // while a bare .bmp already has it.
    const NameCase cases[] = {
        {"/home/l/mapa", ".bmp", "/home/l/mapa.bmp"},       {"/home/l/mapa.bmp", ".bmp", "/home/l/mapa.bmp"},
        {"/home/l/MAPA.BMP", ".bmp", "/home/l/MAPA.BMP"},   {"/home/l/mapa.Bmp", ".bmp", "/home/l/mapa.Bmp"},
        {"/home/l/mapa.bmp.txt", ".bmp", "/home/l/mapa.bmp.txt.bmp"}, {"bmp", ".bmp", "bmp.bmp"},
        {".bmp", ".bmp", ".bmp"},
    };
    for (const NameCase& c : cases) EXPECT_EQ(ExportFileName(c.chosen, c.extension), c.written) << c.chosen;
}

using ListWaveTest = LearningDataTest;

TEST_F(ListWaveTest, AListWithoutWordsWritesNoFile) {
    AddList(g_LessonData, 0, "Saludos");
    g_ListRecords[0].bUsed = 1;
    EXPECT_FALSE(SaveCurrentListAsWave("empty.wav"));
    EXPECT_FALSE(testing_support::Exists("empty.wav"));
}

TEST_F(ListWaveTest, AWordWhoseRecordingCannotBeReadIsReportedAsAFailure) {
    AddList(g_LessonData, 0, "Saludos");
    g_LessonData.nPhraseCount = 1;
    g_LessonData.nSoundCount = 1;
    std::strcpy(g_LessonData.sounds[0].szFileStem, "missing");
    // The entry, the sound and its end sample are filled in, leaving the unreadable recording as
    // the reason for the failure.
    g_LessonData.sounds[0].nEndSample = 22050;
    g_ListRecords[0].bUsed = 1;
    g_ListRecords[0].nWordCount = 1;
    g_ListRecords[0].words[0].bUsed = 1;
    g_ListRecords[0].words[0].nEntry = 0;
    EXPECT_FALSE(SaveCurrentListAsWave("words.wav"));
    // A failed export must leave no file behind, not even a partial one.
    EXPECT_FALSE(testing_support::Exists("words.wav"));
}

}  // namespace
