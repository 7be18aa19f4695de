#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/picture.h"

namespace pictures {

// The texture cache turns light cyan texels transparent. Shipped pictures that are meant to be opaque are
// moved just clear of that colour before they are stored.
void KeepClearOfColourKey(image::Picture& picture);

// Encodes a JPEG whose decoded texels are all clear of the colour key (JPEG's rounding can drift a
// nudged texel back); empty when that cannot be reached.
std::vector<uint8_t> EncodeOpaqueJpeg(image::Picture picture, int quality);

size_t CountKeyedTexels(const image::Picture& picture);

bool WriteShippedFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace pictures
