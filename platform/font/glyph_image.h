#pragma once
#include <cstdint>
#include <vector>

namespace font {

// Images that glyphs are drawn into, rows top to bottom. Text is white on black: a pixel's value is the
// glyph's coverage of it.
struct CoverageImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // one byte per pixel

    CoverageImage() = default;
    CoverageImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// 32 bits a pixel, 0x00RRGGBB: coverage in all three colour bytes, as white text on black would give.
struct ColourImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    ColourImage() = default;
    ColourImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

}  // namespace font
