/*
 * Computes how large a text appears at a word scale: the flat label from the font's character
 * widths, the letter box from the bounds of the letter meshes. Open gathers the font face and the
 * boxes, and Measure only reads them. The label grows in proportion to the scale, the letter box
 * in steps.
 */
#include "tools/lesson/word_label_measure.h"

#include <algorithm>

namespace lesson_tool {
namespace {

// Adding 36, half of 72, rounds to the nearest pixel: 2340 / 72 gives 32.
constexpr int kAtlasPixelHeight = (24 * 96 + 36) / 72;
constexpr float kAtlasPage = 256.0f;
constexpr float kLabelScale = 2.9f;
constexpr float kLetterSizeStep = 0.3f;
constexpr int kLetterSizes = 11;

// Scale 0.25 is 2.5 tenths, so k = 2 and the factor is 0.6; from 1.0 up it stays at 3.0. NaN fails
// the comparison and gives 0, and large scales are capped before the cast to int could overflow.
float LetterCopyFactor(float scale) {
    const double tenths = double(scale) * 10.0;
    const int k = !(tenths > 0) ? 0 : tenths >= kLetterSizes - 1 ? kLetterSizes - 1 : int(tenths);
    return kLetterSizeStep * float(k);
}

}  // namespace

std::unique_ptr<WordLabelMeasure> WordLabelMeasure::Open(const std::string& fontPath,
                                                         std::map<char16_t, mesh::Bounds> letters, std::string* error) {
    std::unique_ptr<WordLabelMeasure> measure(new WordLabelMeasure);
    measure->m_face = font::FontFace::OpenFile(fontPath, kAtlasPixelHeight);
    if (!measure->m_face) {
        if (error) *error = "cannot open the font " + fontPath;
        return nullptr;
    }
    // The program gives the space half the box of the A.
    if (const auto a = letters.find(u'A'); a != letters.end()) {
        mesh::Bounds space = a->second;
        for (int c = 0; c < 3; ++c) {
            space.min[c] /= 2;
            space.max[c] /= 2;
        }
        // Without an A no such entry is made here.
        letters[u' '] = space;
    }
    measure->m_letters = std::move(letters);
    return measure;
}

SideExtent WordLabelMeasure::Measure(const std::u16string& text, float scale) const {
    SideExtent e;
    const float fontScale = kLabelScale * scale * 0.35f / 2;  // the font's scale 1 is 0.175
    for (char16_t c : text) {
        // The label looks a character up by its low byte, the box below by its full code.
        const font::CharExtent extent = m_face->MeasureChar(char32_t(c & 0xFF));
        e.labelWidth += float(extent.width) / kAtlasPage * fontScale;
    }
    e.labelHeight = float(m_face->CellHeight()) / kAtlasPage * fontScale;

    const float s = LetterCopyFactor(scale);
    bool first = true;
    for (char16_t c : text) {
        const auto found = m_letters.find(c);
        if (found == m_letters.end()) {
            first = false;  // a first letter without a mesh leaves the box at zero
            continue;
        }
        const mesh::Bounds& b = found->second;
        if (first) {
            e.boxMinX = b.min[0] * s;
            e.boxMaxX = b.max[0] * s;
            e.boxMinY = b.min[1] * s;
            e.boxMaxY = b.max[1] * s;
            first = false;
            continue;
        }
        e.boxMinY = std::min(e.boxMinY, b.min[1] * s);
        e.boxMaxY = std::max(e.boxMaxY, b.max[1] * s);
        // Adds the letter's right edge, not its width: at factor 1, a box from 0.1 to 0.6 and a
        // letter ending at 0.5 give 0.1 to 1.1.
        e.boxMaxX += b.max[0] * s;
    }
    return e;
}

}  // namespace lesson_tool
