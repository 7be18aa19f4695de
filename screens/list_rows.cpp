#include "screens/list_rows.h"

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/list_record.h"
#include "data/options_data.h"
#include "data/wide_text.h"
#include "mindmap/object_manager.h"

namespace {

ListRecord& CurrentList() { return g_ListRecords[g_Globals.GetCurrentListSlot()]; }

void ShowPlainly(CObjectManager& objects, int id) {
    for (int side = 0; side < 2; ++side) {
        objects.ShowObjectText(id, true, side);
        objects.SetObjectAngles(id, 0, 0, 0, side);
    }
    objects.SetSpinYaw(id, false, 0);
    objects.SetSpinPitch(id, false, 0);
    objects.SetSpinRoll(id, false, 0);
    objects.HighlightObject(id, false);
}

}  // namespace

int AddWordToCurrentList(int entry) {
    if (entry < 0 || entry >= g_LessonData.nPhraseCount) return -1;
    ListRecord& list = CurrentList();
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
    ListRecord& list = CurrentList();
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

int CreateWordObjectForRow(int row) {
    if (!g_pObjectManager || row < 0 || row >= kMaxListWords) return -1;
    ListWordRow& word = CurrentList().words[row];
    const int entry = word.nEntry;
    if (word.bUsed != 1 || entry < 0 || entry >= g_LessonData.nPhraseCount) return -1;
    CObjectManager& objects = *g_pObjectManager;
    const PhraseEntry& phrase = g_LessonData.phrases[entry];
    const int id = objects.CreateWordObject(SceneObjectRow::Of(word), phrase.szText, g_LessonData.szEnglish[entry]);
    if (id < 0) return -1;
    ShowPlainly(objects, id);
    objects.SetObjectSound(id, phrase.nSound[0], 0);
    objects.SetObjectSound(id, phrase.nSound[1], 1);
    return id;
}

int CreateShapeObjectForRow(int row) {
    if (!g_pObjectManager || row < 0 || row >= kMaxListModels) return -1;
    ListModelRow& model = CurrentList().models[row];
    if (model.bUsed != 1) return -1;
    CObjectManager& objects = *g_pObjectManager;
    const int id = objects.CreateShapeObject(SceneObjectRow::Of(model), model.szMeshName, model.szPictureName);
    if (id < 0) return -1;
    const Float3 scale = model.scale;
    for (int side = 0; side < 2; ++side) objects.SetObjectScale(id, scale.x, scale.y, scale.z, side);
    ShowPlainly(objects, id);
    objects.SetObjectSound(id, -1, 0);
    objects.SetObjectSound(id, -1, 1);
    return id;
}

void SetSideColour(int side, ArgbColour colour) {
    if (side != 0 && side != 1) return;
    ListRecord& list = CurrentList();
    list.newWordColour[side] = colour;
    for (ListWordRow& row : list.words) {
        if (row.bUsed == 1) row.colour[side] = colour;
    }
}
