#pragma once
#include <cstdint>
#include <vector>

#include "platform/font/font_face.h"

// Where a character lies on its atlas page, as fractions of the page: top and bottom (v), left and right
// (u). Widths are right - left, heights bottom - top.
struct GlyphRect {
    float top = 0, left = 0, bottom = 0, right = 0;
};

enum class PageFormat { kNone, kA8R8G8B8, kA4R4G4B4, kA1R5G5B5 };

constexpr int kFontPageCount = 4;
constexpr int kFontPageSize = 256;
constexpr int kFirstAtlasChar = 0x20;
constexpr int kLastAtlasChar = 0xFE;
constexpr int kGlyphsPerPage = 64;
constexpr int kAtlasMargin = 4;  // pixels left of, above and between glyphs

// The characters 0x20 to 0xFE of one face, placed in order on up to four pages. Characters never placed
// (0x00 to 0x1F, 0xFF, and any left over when the pages are full) keep an empty rectangle on page 0, so
// they measure 0 and draw nothing.
struct FontAtlas {
    GlyphRect rects[256];
    int pages[256] = {};
    bool placed[256] = {};
    font::CoverageImage images[kFontPageCount];
};

// Places and draws the characters: a row ends where the next glyph and its margin would pass the right
// edge; a page ends after 64 glyphs, or when the next row would pass the bottom edge, and that test comes
// before the glyph is drawn, so no glyph lands off its page.
void BuildFontAtlas(const font::FontFace& face, int width, int height, FontAtlas& atlas);

// One texel of a page in the given format from the coverage of its pixel: the glyph's shape is all
// in the alpha.
uint32_t AtlasTexel(PageFormat format, uint8_t coverage);
std::vector<uint32_t> AtlasTexels(PageFormat format, const font::CoverageImage& image);
