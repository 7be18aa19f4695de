#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/font/font_face.h"
#include "platform/mesh/x_mesh.h"

namespace lesson_tool {

// One side of a word as the program shows it: the flat label drawn with the font atlas, in fractions of
// the view (the same at every view size), and the box of the text's letter meshes, in world units, that
// the view-volume test and picking use.
struct SideExtent {
    float labelWidth = 0, labelHeight = 0;
    float boxMinX = 0, boxMinY = 0, boxMaxX = 0, boxMaxY = 0;
    float BoxWidth() const { return boxMaxX - boxMinX; }
    float BoxHeight() const { return boxMaxY - boxMinY; }
};

// Measures texts the way the program does at a word scale: the label is the atlas font (24 points at
// 96 dpi on 256-pixel pages, base scale 0.175) at 2.9 times the scale; the box is the letter meshes'
// copy for the scale (0.3 times a tenth of it, truncated), first letter whole, then each further letter
// with a mesh, and the space, adding its right edge. The content check holds these figures to the
// program's own drawing.
class WordLabelMeasure {
public:
    // The letter meshes' boxes by character, in em units, as shipped in text/font.N.
    static std::unique_ptr<WordLabelMeasure> Open(const std::string& fontPath, std::map<char16_t, mesh::Bounds> letters,
                                                  std::string* error);

    SideExtent Measure(const std::u16string& text, float scale) const;

private:
    WordLabelMeasure() = default;
    std::unique_ptr<font::FontFace> m_face;
    std::map<char16_t, mesh::Bounds> m_letters;
};

}  // namespace lesson_tool
