/*
 * Packs a font's characters into a fixed number of coverage pages and turns coverage into texels.
 * Characters go left to right in rows, and each one's page and rectangle are recorded for looking
 * up later. Texel conversion is a separate step, run on a finished page.
 */
#include "rlib/font_atlas.h"

void BuildFontAtlas(const font::FontFace& face, int width, int height, FontAtlas& atlas) {
    atlas = FontAtlas{};
    for (font::CoverageImage& image : atlas.images) image = font::CoverageImage(width, height);

    int page = 0, x = kAtlasMargin, y = kAtlasMargin, count = 0;
    for (int c = kFirstAtlasChar; c <= kLastAtlasChar && page < kFontPageCount; ++c) {
        font::CharExtent extent = face.MeasureChar(static_cast<char32_t>(c));
        // A glyph that cannot fit even on an empty page stays unplaced.
        if (extent.width + 2 * kAtlasMargin > width || extent.height + 2 * kAtlasMargin > height) continue;
        // With a 256 wide page and a margin of 2, a 10 wide glyph still fits at x 244 but wraps
        // from 245.
        if (x + extent.width + kAtlasMargin > width) {
            x = kAtlasMargin;
            y += extent.height + kAtlasMargin;
        }
        if (y + extent.height + kAtlasMargin > height) {
            // Once the pages run out, the remaining characters stay unplaced.
            if (++page == kFontPageCount) break;
            x = kAtlasMargin;
            y = kAtlasMargin;
            count = 0;
        }
        face.DrawChar(static_cast<char32_t>(c), x, y, atlas.images[page], true);
        // Stored as top, left, bottom, right in fractions of the page.
        atlas.rects[c] = {static_cast<float>(y) / height, static_cast<float>(x) / width,
                          static_cast<float>(y + extent.height) / height,
                          static_cast<float>(x + extent.width) / width};
        atlas.pages[c] = page;
        atlas.placed[c] = true;
        x += extent.width + kAtlasMargin;
        // A page also closes at its glyph limit, even with room left.
        if (++count == kGlyphsPerPage) {
            ++page;
            x = kAtlasMargin;
            y = kAtlasMargin;
            count = 0;
        }
    }
}

uint32_t AtlasTexel(PageFormat format, uint8_t coverage) {
    switch (format) {
        case PageFormat::kA8R8G8B8:
            return static_cast<uint32_t>(coverage) << 24;
        case PageFormat::kA4R4G4B4: {
            // Coverage drops to 4 bits: 255 gives 0xFFFF, 128 gives 0x8FFF, and anything below 16
            // is wholly transparent.
            uint32_t n = coverage / 16u;
            return n == 0 ? 0 : (n << 12) | 0x0FFF;
        }
        case PageFormat::kA1R5G5B5:
            return coverage ? 0x8000 : 0;
        case PageFormat::kNone:
            break;
    }
    return 0;
}

std::vector<uint32_t> AtlasTexels(PageFormat format, const font::CoverageImage& image) {
    std::vector<uint32_t> texels(image.pixels.size());
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = AtlasTexel(format, image.pixels[i]);
    return texels;
}
