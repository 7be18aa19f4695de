// The scene of the current list: a word object for every used word row, then a shape for every used model
// row, rebuilt whenever the current list changes.
#include <cmath>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/list_record.h"
#include "mindmap/object_manager.h"

namespace {

constexpr float kPositionLimit = 1.0e6f;  // far beyond the scene; a row out there is damaged

bool IsUsablePosition(const Float3& p) {
    for (float v : {p.x, p.y, p.z}) {
        if (!std::isfinite(v) || std::fabs(v) > kPositionLimit) return false;
    }
    return true;
}

}  // namespace

bool CGlobals::BuildListScene() {
    if (g_LessonData.nPhraseCount <= 0) return false;
    const int slot = GetCurrentListSlot();
    if (slot == m_nBuiltListSlot) return true;
    if (!g_pObjectManager) return false;
    m_nBuiltListSlot = slot;
    CObjectManager& objects = *g_pObjectManager;
    objects.DeleteAll();
    ListRecord& list = g_ListRecords[slot];
    const int phrases = g_LessonData.nPhraseCount < kMaxPhrases ? g_LessonData.nPhraseCount : kMaxPhrases;

    // Rows that would place an object nowhere or name no lesson entry are left out; the rows stay as they are.
    for (ListWordRow& row : list.words) {
        if (row.bUsed != 1 || row.nEntry < 0 || row.nEntry >= phrases || !IsUsablePosition(row.position)) continue;
        const PhraseEntry& entry = g_LessonData.phrases[row.nEntry];
        const int id = objects.CreateWordObject(SceneObjectRow::Of(row), entry.szText,
                                                g_LessonData.szEnglish[row.nEntry]);
        if (id < 0) break;
        const Float3 scale = row.scale;
        for (int side = 0; side < 2; ++side) {
            objects.SetObjectScale(id, scale.x, scale.y, scale.z, side);
            objects.ShowObjectText(id, true, side);
            objects.SetObjectAngles(id, 0, 0, 0, side);
        }
        objects.SetSpinYaw(id, false, 0);
        objects.SetSpinPitch(id, false, 0);
        objects.SetSpinRoll(id, false, 0);
        objects.SetObjectSound(id, entry.nSound[0], 0);
        objects.SetObjectSound(id, entry.nSound[1], 1);
        objects.HighlightObject(id, false);
    }
    for (ListModelRow& row : list.models) {
        if (row.bUsed != 1 || !IsUsablePosition(row.position)) continue;
        const int id = objects.CreateShapeObject(SceneObjectRow::Of(row), row.szMeshName, row.szPictureName);
        if (id < 0) break;
        objects.SetObjectColour(id, 0, 0, 0, 255, 0);
        objects.SetObjectEmissive(id, 0, 0, 0, 255, 0);
        objects.SetObjectAngles(id, 0, 0, 0, 0);
        objects.ShowObjectText(id, true, 0);
        const Float3 scale = row.scale;
        objects.SetObjectScaleAlways(id, scale.x, scale.y, scale.z, 0);
        objects.SetObjectSound(id, -1, 0);
        objects.SetObjectSound(id, -1, 1);
    }
    return true;
}

void CGlobals::ClearScene() {
    if (g_pObjectManager) g_pObjectManager->DeleteAll();
}
