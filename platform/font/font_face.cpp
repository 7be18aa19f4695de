/*
 * Opens a scalable face through FreeType, fixes its cell metrics for one pixel size, and measures
 * and draws single characters. OpenFile reads the bytes for OpenBytes, which makes the FreeType
 * objects and hands them to Open; the FontFace is built there after the checks, so a caller gets a
 * usable face or null. Measuring and drawing both load into the face's one glyph slot, so each
 * load replaces the last, and the const methods still change shared state: two threads must not
 * use one FontFace at once.
 */
#include "platform/font/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

#include "platform/sys/record_file.h"

namespace font {

namespace {

constexpr int kMaxPixelHeight = 1024;
constexpr size_t kMaxFontFileBytes = 64u << 20;

// 26.6 fixed point has 64 units to the pixel; adding 32 rounds to the nearest, so 95 gives 1 and
// 96 gives 2.
int RoundedPixels(FT_Pos value_26_6) { return static_cast<int>((value_26_6 + 32) >> 6); }

}  // namespace

struct FontFace::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<uint8_t> bytes;  // FreeType reads the face from here for as long as it lives

    // The face goes before the library that owns it, and `bytes` after both, since members die
    // after this body. The null checks cover an Impl dropped halfway through OpenBytes.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::OpenFile(const std::string& path, int pixel_height) {
    std::vector<uint8_t> bytes;
    if (!sys::ReadWholeFile(path.c_str(), kMaxFontFileBytes, bytes)) return nullptr;
    return OpenBytes(std::move(bytes), pixel_height);
}

std::unique_ptr<FontFace> FontFace::OpenBytes(std::vector<uint8_t> bytes, int pixel_height) {
    if (bytes.empty() || bytes.size() > kMaxFontFileBytes) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->bytes = std::move(bytes);
    if (FT_Init_FreeType(&impl->library) != 0) return nullptr;
    // Face index 0: of a collection, the first face is used.
    if (FT_New_Memory_Face(impl->library, impl->bytes.data(), static_cast<FT_Long>(impl->bytes.size()), 0,
                           &impl->face) != 0) {
        return nullptr;
    }
    return Open(std::move(impl), pixel_height);
}

std::unique_ptr<FontFace> FontFace::Open(std::unique_ptr<Impl> impl, int pixel_height) {
    FT_Face face = impl->face;
    if (pixel_height < 1 || pixel_height > kMaxPixelHeight || !FT_IS_SCALABLE(face)) return nullptr;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_height)) != 0) return nullptr;

    int ascent = 0, descent = 0;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF. With 2048 units to the em and 16
    // pixels, a Windows ascent of 1854 scales to 14.48 and becomes 14.
    if (os2 && os2->version != 0xFFFF && face->units_per_EM > 0 && os2->usWinAscent + os2->usWinDescent > 0) {
        // The Windows cell metrics, so that line heights match what the face's makers intended for it.
        double scale = static_cast<double>(pixel_height) / face->units_per_EM;
        ascent = static_cast<int>(std::lround(os2->usWinAscent * scale));
        descent = static_cast<int>(std::lround(os2->usWinDescent * scale));
    } else {
        ascent = RoundedPixels(face->size->metrics.ascender);
        // FreeType's descender is negative below the baseline, while m_descent counts downwards.
        descent = RoundedPixels(-face->size->metrics.descender);
    }
    if (ascent < 0 || descent < 0 || ascent + descent <= 0 || ascent + descent > 4 * kMaxPixelHeight) {
        return nullptr;
    }

    std::unique_ptr<FontFace> result(new FontFace(std::move(impl)));
    result->m_pixelHeight = pixel_height;
    result->m_ascent = ascent;
    result->m_descent = descent;
    return result;
}

bool FontFace::HasChar(char32_t c) const { return FT_Get_Char_Index(m_impl->face, c) != 0; }

CharExtent FontFace::MeasureChar(char32_t c) const {
    CharExtent extent{0, CellHeight()};
    if (FT_Load_Char(m_impl->face, c, FT_LOAD_DEFAULT) == 0) {
        extent.width = std::clamp(RoundedPixels(m_impl->face->glyph->advance.x), 0, 4 * kMaxPixelHeight);
    }
    return extent;
}

template <typename Image, typename Put>
void FontFace::Draw(char32_t c, int x, int y, Image& image, bool opaque, Put put) const {
    if (opaque) {
        // MeasureChar overwrites the glyph slot, so the cell is cleared before the glyph is loaded
        // for rendering.
        int right = std::min(image.width, x + MeasureChar(c).width);
        int bottom = std::min(image.height, y + CellHeight());
        for (int row = std::max(0, y); row < bottom; ++row) {
            for (int col = std::max(0, x); col < right; ++col) image.pixels[static_cast<size_t>(row) * image.width + col] = 0;
        }
    }
    if (FT_Load_Char(m_impl->face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return;
    const FT_GlyphSlot slot = m_impl->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return;
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    const int rows = static_cast<int>(bitmap.rows), columns = static_cast<int>(bitmap.width);
    // bitmap_top counts up from the baseline: with y 10, ascent 14 and bitmap_top 12 the first row
    // is 12.
    const int left = x + slot->bitmap_left, top = y + m_ascent - slot->bitmap_top;
    for (int r = 0; r < rows; ++r) {
        int py = top + r;
        if (py < 0 || py >= image.height) continue;
        const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch;
        for (int col = 0; col < columns; ++col) {
            int px = left + col;
            if (px < 0 || px >= image.width) continue;
            // Mono rows pack eight pixels to a byte, leftmost in the top bit: column 10 is bit 5
            // of byte 1.
            unsigned coverage = mono ? ((source[col >> 3] >> (7 - (col & 7))) & 1) * 255u : source[col];
            if (coverage) put(image.pixels[static_cast<size_t>(py) * image.width + px], coverage);
        }
    }
}

void FontFace::DrawChar(char32_t c, int x, int y, CoverageImage& image, bool opaque) const {
    Draw(c, x, y, image, opaque, [](uint8_t& pixel, unsigned coverage) {
        pixel = static_cast<uint8_t>(std::min(255u, pixel + coverage));
    });
}

void FontFace::DrawChar(char32_t c, int x, int y, ColourImage& image, bool opaque) const {
    Draw(c, x, y, image, opaque, [](uint32_t& pixel, unsigned coverage) {
        // The three colour bytes are kept equal, so the lowest one stands for the pixel's grey.
        unsigned grey = std::min(255u, (pixel & 0xFF) + coverage);
        pixel = grey | (grey << 8) | (grey << 16);
    });
}

}  // namespace font
