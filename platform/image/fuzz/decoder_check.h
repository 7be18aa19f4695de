#pragma once
// Shared body of the decoder fuzzers: a decoded picture must lie within the limits with every pixel
// allocated, and a refused one must leave nothing behind.
#include <cstdint>
#include <cstdlib>

#include "platform/image/picture_decoder.h"

inline int CheckDecoder(bool (*decode)(const uint8_t*, size_t, image::Picture&), const uint8_t* data,
                        size_t size) {
    image::Picture picture;
    const bool ok = decode(data, size, picture);
    const bool consistent = ok ? image::AcceptableSize(picture.width, picture.height) &&
                                     picture.bgra.size() == size_t(picture.width) * picture.height * 4
                               : picture.bgra.empty() && picture.width == 0;
    if (!consistent) std::abort();
    return 0;
}
