#pragma once
#include <cstdint>
#include <cstdlib>

#include "platform/image/picture.h"

namespace image_testing {

// A small picture with a different colour in every pixel and a varied alpha, so a decoder that swaps
// channels, flips rows or drops alpha shows it.
inline image::Picture Pattern(int width, int height) {
    image::Picture picture;
    picture.width = width;
    picture.height = height;
    picture.bgra.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = picture.Pixel(x, y);
            p[0] = static_cast<uint8_t>(40 + (x * 200) / (width > 1 ? width - 1 : 1));   // blue grows to the right
            p[1] = static_cast<uint8_t>(30 + (y * 180) / (height > 1 ? height - 1 : 1));  // green grows downward
            p[2] = static_cast<uint8_t>(220 - (x * 100) / (width > 1 ? width - 1 : 1));
            p[3] = static_cast<uint8_t>(255 - ((x + y) % 4) * 60);
        }
    }
    return picture;
}

inline int MaxChannelDifference(const image::Picture& a, const image::Picture& b, bool withAlpha) {
    int worst = 0;
    for (size_t i = 0; i < a.bgra.size() && i < b.bgra.size(); ++i) {
        if (!withAlpha && i % 4 == 3) continue;
        const int d = std::abs(int(a.bgra[i]) - int(b.bgra[i]));
        if (d > worst) worst = d;
    }
    return worst;
}

}  // namespace image_testing
