#include "rlib/mesh_font_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "rlib/display_device.h"

CMeshFontManager* g_pMeshFontManager = nullptr;

namespace {

constexpr float kSizeStep = 0.3f;  // copy k is the base mesh with x and y times 0.3 k

// A fixed field read to its terminator or its width, whichever comes first.
template <size_t N>
std::u16string FieldText(const char16_t (&field)[N]) {
    size_t n = 0;
    while (n < N && field[n] != 0) ++n;
    return std::u16string(field, n);
}

}  // namespace

CMeshFontManager::CMeshFontManager() { std::fill(std::begin(m_CharMap), std::end(m_CharMap), -1); }

CMeshFontManager::~CMeshFontManager() { ReleaseManager(); }

// The limit is tested before the cast, so a huge or infinite size gives 10 and never reaches the
// conversion to int. A size of 0.25 gives 2.5, index 2, and so a scale of 0.6; a size of 1 gives
// index 10 and a scale of 3.
int CMeshFontManager::SizeIndex(float size) {
    const double scaled = static_cast<double>(size) * 10.0;
    if (!(scaled > 0)) return 0;  // also NaN
    if (scaled >= kMeshGlyphSizes - 1) return kMeshGlyphSizes - 1;
    return static_cast<int>(scaled);
}

int CMeshFontManager::GetGlyphIndex(char16_t character) const {
    return character < kMeshCharacterMapSize ? m_CharMap[character] : -1;
}

bool CMeshFontManager::HasGlyph(char16_t character) const { return GetGlyphIndex(character) >= 0; }

// Null means the character has no index. One whose file failed to load still gets a record, with a
// zero box and bHasMesh 0.
const MeshGlyph* CMeshFontManager::Glyph(char16_t character, float size) const {
    const int index = GetGlyphIndex(character);
    if (index < 0 || index >= kMeshGlyphCapacity) return nullptr;
    return &m_Glyphs[index][SizeIndex(size)];
}

// The order of these calls decides the numbers, and a number picks the file, so moving a call
// gives letters the wrong meshes. The count restarts here but m_CharMap is not cleared: characters
// mapped earlier would be skipped.
void CMeshFontManager::BuildGlyphs() {
    m_nGlyphCount = 0;
    const LessonData& lesson = g_LessonData;
    const int phrases = std::clamp<int32_t>(lesson.nPhraseCount, 0, kMaxPhrases);
    for (int i = 0; i < phrases; ++i) {
        AddTextGlyphs(FieldText(lesson.szEnglish[i]).c_str());
        AddTextGlyphs(FieldText(lesson.phrases[i].szText).c_str());
    }
    for (int k = 0; k < 4; ++k) {
        AddTextGlyphs(FieldText(lesson.szKeyRows[k]).c_str());
        AddTextGlyphs(FieldText(lesson.szShiftKeyRows[k]).c_str());
    }
    const std::u16string accents1 = FieldText(lesson.szAccentList1);
    const std::u16string accents2 = FieldText(lesson.szAccentList2);
    AddTextGlyphs(accents1.c_str());
    AddTextGlyphs(accents2.c_str());
    m_bAccents = (!accents1.empty() || !accents2.empty()) ? 1 : 0;
    AddTextGlyphs(u"_*");
    // The space goes last because its box is taken from the finished box of 'A' and it must not
    // use up a number that belongs to a file.
    AddSpaceGlyph();
}

void CMeshFontManager::AddTextGlyphs(const char16_t* text) {
    if (!text) return;
    for (; *text; ++text) {
        const char16_t c = *text;
        // A character already mapped keeps its first index: from an empty map, "ABA" gives A 0 and
        // B 1, and the second A is passed over.
        if (c == u' ' || c >= kMeshCharacterMapSize || m_CharMap[c] != -1) continue;
        CreateGlyph(c, m_nGlyphCount);
        // A refused or failed glyph still uses up its number, so later files keep theirs.
        ++m_nGlyphCount;
    }
}

void CMeshFontManager::CreateGlyph(char16_t character, int index) {
    if (index < 0 || index >= kMeshGlyphIndexLimit || character >= kMeshCharacterMapSize) return;
    g_Globals.StepLoadingScreen();
    m_CharMap[character] = index;
    for (MeshGlyph& glyph : m_Glyphs[index]) glyph = MeshGlyph{};
    // Meshes generated from the font are not offered: the letters always come from the shipped files.
    if (g_Globals.GetGenerateGlyphMeshes()) return;

    char path[kFolderWidth + 16];
    std::snprintf(path, sizeof path, "%s.%d", g_Globals.GetFontFileStem(), index);
    std::optional<mesh::MeshData> loaded = mesh::ReadXFile(path);
    if (!loaded || loaded->TriangleCount() == 0) return;
    if (!loaded->hasNormals) ComputeVertexNormals(*loaded);
    const mesh::MeshData& base = *loaded;
    const mesh::Bounds box = mesh::ComputeBounds(base);
    // Every size is made here, but a size reaches the device only at its first draw: the merged draws of
    // the 3D text read the shared source vertices, and most sizes of most letters are never drawn alone,
    // while GL would hold a scaled copy of each. The sizes share their triangles: only the vertices differ.
    const CDeviceMesh* first = nullptr;
    for (int k = 0; k < kMeshGlyphSizes; ++k) {
        MeshGlyph& glyph = m_Glyphs[index][k];
        const float s = kSizeStep * static_cast<float>(k);
        glyph.mesh = first ? first->Rescaled(base, s, s, 1.0f) : CDeviceMesh::FromMesh(base, s, s, 1.0f);
        if (!first) first = glyph.mesh.get();
        if (!glyph.mesh) continue;
        // Scaling x and y by a non-negative factor scales the box the same way.
        glyph.boxMin[0] = box.min[0] * s;
        glyph.boxMin[1] = box.min[1] * s;
        glyph.boxMin[2] = box.min[2];
        glyph.boxMax[0] = box.max[0] * s;
        glyph.boxMax[1] = box.max[1] * s;
        glyph.boxMax[2] = box.max[2];
        glyph.bHasMesh = 1;
    }
}

void CMeshFontManager::AddSpaceGlyph() {
    // With 255 or more characters numbered the space takes the table's last row, which no file uses.
    const int index = std::min<int>(m_nGlyphCount, kMeshGlyphCapacity - 1);
    m_CharMap[u' '] = index;
    const int a = GetGlyphIndex(u'A');
    for (int k = 0; k < kMeshGlyphSizes; ++k) {
        MeshGlyph& glyph = m_Glyphs[index][k];
        glyph = MeshGlyph{};
        if (a >= 0 && a != index) {
            for (int c = 0; c < 3; ++c) {
                glyph.boxMin[c] = m_Glyphs[a][k].boxMin[c] / 2;
                glyph.boxMax[c] = m_Glyphs[a][k].boxMax[c] / 2;
            }
        }
    }
    ++m_nGlyphCount;
}

float CMeshFontManager::GetCharAdvance(char16_t character, float sx, float, float) const {
    const MeshGlyph* glyph = Glyph(character, sx);
    // The left margin counts twice, as if repeated on the right: a box from 0.1 to 0.6 advances
    // 0.7. DrawText and MeasureText step by the right edge alone, 0.6.
    return glyph ? glyph->boxMax[0] + glyph->boxMin[0] : 0.0f;
}

bool CMeshFontManager::GetCharRightEdge(char16_t character, float sx, float* right) const {
    const MeshGlyph* glyph = Glyph(character, sx);
    if (!glyph || !glyph->bHasMesh || character == u' ') return false;
    *right = glyph->boxMax[0];
    return true;
}

// The width is the sum of the right edges, matching the pen steps of DrawText: edges of 0.5 and
// 0.6 end at 1.1. The left edge and the depth come from the first character, while the height
// spans the whole string. Characters without a mesh add nothing to the box but count in the
// length. Both `min` and `max` are written even for empty text.
int CMeshFontManager::MeasureText(const char16_t* text, float* min, float* max, float sx, float, float) const {
    for (int c = 0; c < 3; ++c) min[c] = max[c] = 0;
    if (!text || !*text) return 0;
    const MeshGlyph* first = Glyph(text[0], sx);
    if (first) {
        std::copy(first->boxMin, first->boxMin + 3, min);
        std::copy(first->boxMax, first->boxMax + 3, max);
    }
    int length = 1;
    for (const char16_t* p = text + 1; *p; ++p, ++length) {
        const MeshGlyph* glyph = Glyph(*p, sx);
        if (!glyph || (!glyph->bHasMesh && *p != u' ')) continue;
        min[1] = std::min(min[1], glyph->boxMin[1]);
        max[1] = std::max(max[1], glyph->boxMax[1]);
        max[0] += glyph->boxMax[0];
    }
    return length;
}

CDeviceMesh* CMeshFontManager::GlyphMesh(int index, int sizeIndex) {
    MeshGlyph& glyph = m_Glyphs[index][sizeIndex];
    return glyph.bHasMesh ? glyph.mesh.get() : nullptr;
}

bool CMeshFontManager::DrawGlyph(int index, int sizeIndex) {
    CDeviceMesh* mesh = GlyphMesh(index, sizeIndex);
    return mesh && mesh->DrawSubset(0);
}

// The pointer stays the manager's property and dies with ReleaseManager.
const CDeviceMesh* CMeshFontManager::GetCharMesh(char16_t character, float sx) {
    if (character == u' ') return nullptr;
    const int index = GetGlyphIndex(character);
    if (index < 0) return nullptr;
    return GlyphMesh(index, SizeIndex(sx));
}

void CMeshFontManager::DrawChar(char16_t character, float sx, float, float) {
    if (character == u' ') return;
    const int index = GetGlyphIndex(character);
    if (index < 0) return;
    DrawGlyph(index, SizeIndex(sx));
}

// The world matrix on entry is the start of the line. It is not put back: afterwards it stands at
// the last mapped character, so a caller that draws on must set its own. Unmapped characters take
// no room.
void CMeshFontManager::DrawText(const char16_t* text, float sx, float, float) {
    if (!text || !g_pDevice) return;
    gfx::Matrix pen = g_pDevice->GetTransform(gfx::TransformKind::World);
    const int size = SizeIndex(sx);
    for (; *text; ++text) {
        const int index = GetGlyphIndex(*text);
        if (index < 0) continue;
        g_pDevice->SetTransform(gfx::TransformKind::World, pen);
        if (*text != u' ') DrawGlyph(index, size);
        // The step runs along world x after the pen matrix, whatever it turns or scales.
        pen = pen * gfx::Translation(m_Glyphs[index][size].boxMax[0], 0, 0);
    }
}

void CMeshFontManager::ReleaseManager() {
    std::fill(std::begin(m_CharMap), std::end(m_CharMap), -1);
    for (auto& sizes : m_Glyphs) {
        for (MeshGlyph& glyph : sizes) glyph = MeshGlyph{};
    }
    m_nGlyphCount = 0;
    m_bAccents = 0;
}
