// PNG through libpng's simplified reader, which keeps libpng's error jumps inside the library and reports
// a damaged or truncated file as a failed read. The header is checked against our limits before any pixel
// memory is allocated.
#include <png.h>

#include "platform/image/picture_decoder.h"

namespace image {

bool DecodePng(const uint8_t* data, size_t size, Picture& out) {
    out = Picture{};
    if (!data || size < 8 || size > kMaxPictureFileBytes || png_sig_cmp(data, 0, 8) != 0) return false;

    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        png_image_free(&png);
        return false;
    }
    if (!AcceptableSize(png.width, png.height)) {
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_BGRA;
    Picture picture;
    picture.width = static_cast<int>(png.width);
    picture.height = static_cast<int>(png.height);
    picture.bgra.resize(PNG_IMAGE_SIZE(png));
    const bool ok = png_image_finish_read(&png, nullptr, picture.bgra.data(), 0, nullptr) != 0;
    png_image_free(&png);
    if (!ok) return false;
    out = std::move(picture);
    return true;
}

}  // namespace image
