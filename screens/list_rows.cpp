#include "screens/list_rows.h"

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/list_record.h"
#include "data/options_data.h"
#include "data/wide_text.h"

int AddWordToCurrentList(int entry) {
    if (entry < 0 || entry >= g_LessonData.nPhraseCount) return -1;
    ListRecord& list = g_ListRecords[g_Globals.GetCurrentListSlot()];
    if (list.nWordCount >= kMaxListWords) return -1;
    for (int i = 0; i < kMaxListWords; ++i) {
        ListWordRow& row = list.words[i];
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

int AddShapeToCurrentList(const char16_t* mesh, const char16_t* picture) {
    if (!mesh || !picture || WideLength(mesh) >= kModelNameWidth || WideLength(picture) >= kModelNameWidth) return -1;
    ListRecord& list = g_ListRecords[g_Globals.GetCurrentListSlot()];
    if (list.nModelCount >= kMaxListModels) return -1;
    for (int i = 0; i < kMaxListModels; ++i) {
        ListModelRow& row = list.models[i];
        if (row.bUsed != 0) continue;
        row.bUsed = 1;
        WideCopy(row.szMeshName, kModelNameWidth, mesh);
        WideCopy(row.szPictureName, kModelNameWidth, picture);
        ++list.nModelCount;
        return i;
    }
    return -1;
}

bool SetShapeScale(int row, float x, float y, float z) {
    if (row < 0 || row >= kMaxListModels) return false;
    const auto inRange = [](float v) { return v >= kMinShapeScale && v <= kMaxShapeScale; };
    if (!inRange(x) || !inRange(y) || !inRange(z)) return false;
    g_ListRecords[g_Globals.GetCurrentListSlot()].models[row].scale = {x, y, z};
    return true;
}

void SetSideColour(int side, ArgbColour colour) {
    if (side != 0 && side != 1) return;
    ListRecord& list = g_ListRecords[g_Globals.GetCurrentListSlot()];
    list.newWordColour[side] = colour;
    for (ListWordRow& row : list.words) {
        if (row.bUsed == 1) row.colour[side] = colour;
    }
}
