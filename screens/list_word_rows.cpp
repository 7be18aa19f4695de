/*
 * Claims a free word row in the current list and fills in its colours, scale and lesson entry.
 */
#include "screens/list_word_rows.h"

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/list_record.h"
#include "data/options_data.h"

int AddWordToCurrentList(int entry) {
    if (entry < 0 || entry >= g_LessonData.nPhraseCount) return -1;
    ListRecord& list = g_ListRecords[g_Globals.GetCurrentListSlot()];
    if (list.nWordCount >= kMaxListWords) return -1;
    for (int i = 0; i < kMaxListWords; ++i) {
        ListWordRow& row = list.words[i];
        // Takes the lowest free row, not the one after the last: with rows 0 and 2 used, the word
        // goes into row 1.
        if (row.bUsed != 0) continue;
        row.colour[0] = list.newWordColour[0];
        row.colour[1] = list.newWordColour[1];
        const float size = g_OptionsData.fTextSize;
        row.scale = {size, size, size};
        row.bUsed = 1;
        row.nEntry = entry;
        ++list.nWordCount;
        return i;
    }
    return -1;
}
