#pragma once
#include <cstdint>
#include <vector>

#include "platform/image/picture.h"

namespace image {

// Encoders into memory, for the copies the program writes, the content tools and the tests. Each returns
// an empty vector when the picture is empty, beyond the size limits or cannot be encoded.
std::vector<uint8_t> EncodeJpeg(const Picture& picture, int quality);  // alpha dropped
std::vector<uint8_t> EncodePng(const Picture& picture);                // with alpha
std::vector<uint8_t> EncodeBmp24(const Picture& picture);              // alpha dropped
std::vector<uint8_t> EncodeTga32(const Picture& picture);              // with alpha, uncompressed

}  // namespace image
