#pragma once
// Small fixtures of the scene tests: a lesson of a few entries, list rows, model copies and letter meshes
// written into the test's installation folder.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/list_record.h"
#include "data/wide_text.h"
#include "mindmap/model_byte_exchange.h"
#include "platform/mesh/x_mesh.h"
#include "platform/sys/record_file.h"
#include "tests/support/temp_install_dir.h"

namespace scene_test {

// A fresh installation folder as the current directory, with the folder table filled.
class InstallDir : public testing_support::TempInstallDir {
public:
    InstallDir() {
        g_Globals.InitPaths();
        g_Globals.SetFontFolders("");  // the letter-mesh folder, text/
    }
};

// The text of a model that is one box.
inline std::string BoxModelText(float minX, float minY, float minZ, float maxX, float maxY, float maxZ) {
    mesh::MeshData data;
    data.name = "box";
    data.materials.push_back(mesh::Material{});
    const float min[3] = {minX, minY, minZ}, max[3] = {maxX, maxY, maxZ};
    mesh::AppendBox(data, min, max);
    return mesh::WriteXText(data);
}

// A model copy in the mesh-data folder, exchanged as the installation writes it.
inline bool WriteModelCopy(const std::string& name, const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    ExchangeModelBytes(bytes.data(), bytes.size());
    return sys::WriteRecordFile(("common/meshdata/" + name).c_str(), bytes.data(), bytes.size());
}

inline bool WriteBoxModel(const std::string& name, float minX, float minY, float minZ, float maxX, float maxY,
                          float maxZ) {
    return WriteModelCopy(name, BoxModelText(minX, minY, minZ, maxX, maxY, maxZ));
}

// Letter meshes text/font.0 .. font.(count - 1), every one the same box: 0.6 wide from x 0.05, 0.7 high
// from the baseline, 0.2 deep toward the viewer.
inline void WriteLetterMeshes(int count) {
    const std::string text = BoxModelText(0.05f, 0.0f, -0.2f, 0.65f, 0.7f, 0.0f);
    for (int i = 0; i < count; ++i) {
        const std::string path = "text/font." + std::to_string(i);
        sys::WriteRecordFile(path.c_str(), text.data(), text.size());
    }
}

// A lesson of the given entries (foreign, English), every entry with sounds 2i and 2i + 1.
inline void SetLesson(const std::vector<std::pair<std::u16string, std::u16string>>& entries) {
    std::memset(&g_LessonData, 0, sizeof g_LessonData);
    g_LessonData.nPhraseCount = static_cast<int32_t>(entries.size());
    g_LessonData.nSoundCount = static_cast<int32_t>(2 * entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        WideCopy(g_LessonData.phrases[i].szText, kPhraseTextWidth, entries[i].first.c_str());
        WideCopy(g_LessonData.szEnglish[i], kEnglishTextWidth, entries[i].second.c_str());
        g_LessonData.phrases[i].nSound[0] = static_cast<int32_t>(2 * i);
        g_LessonData.phrases[i].nSound[1] = static_cast<int32_t>(2 * i + 1);
    }
}

// List 0 as the one present, current list, empty.
inline ListRecord& MakeCurrentList() {
    ListDirectory& dir = g_LessonData.directory;
    dir.bPresent[0] = 1;
    dir.nSlot[0] = 0;
    dir.nListCount = 1;
    std::memcpy(dir.szFileNames[0], "0", 2);
    std::memset(&g_ListRecords[0], 0, sizeof(ListRecord));
    InitNewListRecord(g_ListRecords[0]);
    g_Globals.InvalidateBuiltList();
    g_Globals.SelectFirstList();
    return g_ListRecords[0];
}

inline ListWordRow& AddWordRow(ListRecord& list, int row, int entry, Float3 position, float scale = 0.4f) {
    ListWordRow& w = list.words[row];
    w.bUsed = 1;
    w.nEntry = entry;
    w.position = position;
    w.alternatePosition = position;
    w.scale = {scale, scale, scale};
    w.colour[0] = MakeArgb(255, 255, 255, 255);
    w.colour[1] = MakeArgb(255, 0, 255, 0);
    ++list.nWordCount;
    return w;
}

inline ListModelRow& AddModelRow(ListRecord& list, int row, const char16_t* mesh, const char16_t* picture,
                                 Float3 position, Float3 scale) {
    ListModelRow& m = list.models[row];
    m.bUsed = 1;
    m.position = position;
    m.alternatePosition = position;
    m.scale = scale;
    WideCopy(m.szMeshName, kModelNameWidth, mesh);
    WideCopy(m.szPictureName, kModelNameWidth, picture);
    ++list.nModelCount;
    return m;
}

}  // namespace scene_test
