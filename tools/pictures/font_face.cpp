/*
 * Owns one FreeType library and one face, and turns glyphs into canvas pixels or a colour picture.
 * If opening fails, the face stays null and the methods draw nothing or return an empty result.
 * The drawing methods are const, yet they change the face's current size and its single glyph
 * slot, so calls on one object must not overlap, and a glyph has to be used up before the next is
 * loaded.
 */
#include "tools/pictures/font_face.h"

#include <algorithm>
#include <cstdlib>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace pictures {

FontFace::FontFace(const std::string& path) {
    if (FT_Init_FreeType(&m_library) != 0) {
        m_library = nullptr;
        return;
    }
    // The library stays open when only the face fails; the destructor releases it.
    if (FT_New_Face(m_library, path.c_str(), 0, &m_face) != 0) m_face = nullptr;
}

FontFace::~FontFace() {
    // The face goes first, because closing the library also destroys its faces.
    if (m_face) FT_Done_Face(m_face);
    if (m_library) FT_Done_FreeType(m_library);
}

bool FontFace::HasGlyph(char32_t codePoint) const {
    // Index 0 is FreeType's answer for a character the font lacks.
    return m_face && FT_Get_Char_Index(m_face, codePoint) != 0;
}

void FontFace::DrawCentredText(Canvas& canvas, const std::string& text, int pixelHeight, float cx,
                               float baseline, const Colour& colour) const {
    if (!m_face || FT_Set_Pixel_Sizes(m_face, 0, pixelHeight) != 0) return;
    // First pass measures the advance, second draws.
    long width = 0;
    for (char c : text) {
        if (FT_Load_Char(m_face, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) == 0) width += m_face->glyph->advance.x;
    }
    // Advances are in 1/64 pixel, so dividing by 128 gives half the width in pixels: 2560 units
    // are 40 pixels, and the pen starts 20 left of cx.
    float penX = cx - width / 128.0f;
    for (char c : text) {
        if (FT_Load_Char(m_face, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot slot = m_face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        const int left = static_cast<int>(penX) + slot->bitmap_left;
        // bitmap_top counts upward from the baseline while canvas rows count downward, hence the
        // subtraction.
        const int top = static_cast<int>(baseline) - slot->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned col = 0; col < bitmap.width; ++col)
                canvas.Blend(left + static_cast<int>(col), top + static_cast<int>(row), colour,
                             bitmap.buffer[row * bitmap.pitch + col] / 255.0f);
        penX += slot->advance.x / 64.0f;
    }
}

image::Picture FontFace::RenderColourGlyph(char32_t codePoint, int pixelSize) const {
    image::Picture picture;
    if (!m_face || !FT_HAS_COLOR(m_face) || m_face->num_fixed_sizes <= 0) return picture;
    int best = 0;
    for (int i = 1; i < m_face->num_fixed_sizes; ++i) {
        // y_ppem is in 1/64 pixel as well. On a tie the earlier size stays.
        if (std::abs(m_face->available_sizes[i].y_ppem / 64 - pixelSize) <
            std::abs(m_face->available_sizes[best].y_ppem / 64 - pixelSize))
            best = i;
    }
    const FT_UInt index = FT_Get_Char_Index(m_face, codePoint);
    // The size must be selected before the glyph is loaded, and the short-circuit keeps that
    // order.
    if (index == 0 || FT_Select_Size(m_face, best) != 0 || FT_Load_Glyph(m_face, index, FT_LOAD_COLOR) != 0 ||
        FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return picture;
    }
    const FT_Bitmap& bitmap = m_face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || bitmap.width == 0 || bitmap.rows == 0) return picture;
    picture.width = static_cast<int>(bitmap.width);
    picture.height = static_cast<int>(bitmap.rows);
    picture.bgra.resize(static_cast<size_t>(picture.width) * picture.height * 4);
    for (int y = 0; y < picture.height; ++y) {
        // Rows are found by pitch, since it may differ from width * 4.
        const uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < picture.width; ++x, src += 4) {
            uint8_t* dst = picture.Pixel(x, y);
            // With alpha 128, a stored 64 becomes 64 * 255 / 128 = 127. Alpha 0 has no colour to
            // recover and would divide by zero.
            const unsigned a = src[3];
            // FreeType gives premultiplied colour; the canvas wants straight alpha.
            for (int c = 0; c < 3; ++c) dst[c] = a ? static_cast<uint8_t>(std::min(255u, src[c] * 255u / a)) : 0;
            dst[3] = static_cast<uint8_t>(a);
        }
    }
    return picture;
}

}  // namespace pictures
