#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/mesh/x_mesh.h"

namespace letter_meshes {

// Extruded 3D letters from a TrueType font, in em units: pen origin at x 0 on the baseline, x to the right,
// y up, x widened by 1.1 as the program's own generated letters are, depth 0.2 from z -0.2 (the face toward
// the viewer) to z 0. Outlines are flattened to within 0.002 em and the faces tessellated; every face has
// flat normals of unit length and the winding the drawing code culls by (clockwise seen from outside).
class GlyphExtruder {
public:
    static constexpr float kDepth = 0.2f;
    static constexpr float kWidthFactor = 1.1f;
    static constexpr float kFlatness = 0.002f;

    // Nothing when the font cannot be opened.
    static std::unique_ptr<GlyphExtruder> Open(const std::string& fontPath, std::string* error);
    ~GlyphExtruder();

    // The mesh of one character; nothing when the font has no glyph for it or the glyph has no outline.
    std::optional<mesh::MeshData> Extrude(char16_t character, std::string* error);

private:
    GlyphExtruder() = default;
    struct FontHandles;
    std::unique_ptr<FontHandles> m_font;
};

// The name a letter mesh carries inside its file: "glyph_" and the character code in four hex digits.
std::string GlyphMeshName(char16_t character);

}  // namespace letter_meshes
