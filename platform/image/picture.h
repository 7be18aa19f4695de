#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace image {

// A decoded picture: rows from the top, four bytes a pixel in the order B, G, R, A (the layout the
// device layer uploads).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra;

    uint8_t* Pixel(int x, int y) { return &bgra[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* Pixel(int x, int y) const { return &bgra[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Limits on outside files: anything larger is refused before it is decoded.
constexpr int kMaxPictureSide = 4096;
constexpr size_t kMaxPictureFileBytes = 32u << 20;

// True when a header's dimensions are within the limits (and not empty).
inline bool AcceptableSize(long long width, long long height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

}  // namespace image
