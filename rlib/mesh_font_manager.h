#pragma once
// The letter meshes: one extruded 3D mesh for every character the lesson can show, read from the shipped
// files text/font.N (N the character's glyph index), in eleven sizes, and the measuring and drawing of
// strings with them. Glyph indexes are handed out in the order in which characters first appear in the
// lesson, so the shipped files belong to the shipped lesson.
#include <cstdint>
#include <memory>

#include "platform/mesh/x_mesh.h"
#include "rlib/device_mesh.h"

constexpr int kMeshCharacterMapSize = 65025;  // 255 x 255 character codes
constexpr int kMeshGlyphCapacity = 256;
constexpr int kMeshGlyphSizes = 11;
constexpr int kMeshGlyphIndexLimit = 255;  // indexes from here on are refused

// One size of one character.
struct MeshGlyph {
    float boxMin[3] = {0, 0, 0};
    float boxMax[3] = {0, 0, 0};
    uint8_t bHasMesh = 0;
    std::unique_ptr<CDeviceMesh> mesh;  // the scaled copy, made with the glyph
};

class CMeshFontManager {
public:
    CMeshFontManager();
    ~CMeshFontManager();
    CMeshFontManager(const CMeshFontManager&) = delete;
    CMeshFontManager& operator=(const CMeshFontManager&) = delete;

    bool InitManager() { return true; }
    bool InvalidateDeviceObjects() { return true; }
    bool RestoreDeviceObjects() { return true; }

    // Every glyph of the loaded lesson: each phrase's English and foreign text, the keyboard rows plain
    // and shifted, the two accent lists, "_*", and last the space.
    void BuildGlyphs();
    void AddTextGlyphs(const char16_t* text);
    void CreateGlyph(char16_t character, int index);
    void AddSpaceGlyph();

    bool HasGlyph(char16_t character) const;
    float GetCharAdvance(char16_t character, float sx, float sy, float sz) const;
    // How far right of its pen place the character's mesh reaches at the size of sx; false when nothing is
    // drawn for it (the space, a character without a glyph or a mesh).
    bool GetCharRightEdge(char16_t character, float sx, float* right) const;
    // The box of a string at the size of sx; returns the string's length.
    int MeasureText(const char16_t* text, float* min, float* max, float sx, float sy, float sz) const;
    void DrawChar(char16_t character, float sx, float sy, float sz);
    // The mesh DrawChar draws for a character at the size of sx (its subset 0), for callers that merge
    // many characters into one draw; null for the space and a character without a mesh.
    const CDeviceMesh* GetCharMesh(char16_t character, float sx);
    void DrawText(const char16_t* text, float sx, float sy, float sz);
    void ReleaseManager();

    bool HasAccents() const { return m_bAccents != 0; }
    int GetGlyphCount() const { return m_nGlyphCount; }
    int GetGlyphIndex(char16_t character) const;

    // The size index of a size: s x 10 truncated, the product taken in double precision (so 0.7f gives
    // 6), held to 0..10.
    static int SizeIndex(float size);

private:
    const MeshGlyph* Glyph(char16_t character, float size) const;
    bool DrawGlyph(int index, int sizeIndex);
    CDeviceMesh* GlyphMesh(int index, int sizeIndex);

    int32_t m_CharMap[kMeshCharacterMapSize];
    MeshGlyph m_Glyphs[kMeshGlyphCapacity][kMeshGlyphSizes];
    int32_t m_nGlyphCount = 0;
    uint8_t m_bAccents = 0;
};

extern CMeshFontManager* g_pMeshFontManager;
