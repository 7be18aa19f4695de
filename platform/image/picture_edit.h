#pragma once
#include <string>

#include "platform/image/picture.h"

namespace image {

// The texture cache's colour key: a light cyan texel (blue above 200, green above 200, red below 140)
// stands for "no picture here".
inline bool IsColourKey(uint8_t b, uint8_t g, uint8_t r) { return b > 200 && g > 200 && r < 140; }

// Turns every colour-key texel into fully transparent black. Returns how many texels changed.
size_t ApplyColourKey(Picture& picture);

// Scales to width x height with a smooth filter; false for sizes outside the limits or an empty source.
bool ResizePicture(const Picture& source, int width, int height, Picture& out);

// Writes a 24-bit BMP (alpha dropped) through a temporary file renamed over `path`.
bool WriteBmp24(const std::string& path, const Picture& picture);

}  // namespace image
