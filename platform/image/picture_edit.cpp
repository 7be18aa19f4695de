// Colour key, resizing and BMP writing. stb_image_resize and stb_image_write are built here.
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include "platform/image/stb_quiet_begin.h"
#include <stb_image_resize.h>
#include <stb_image_write.h>
#include "platform/image/stb_quiet_end.h"

#include "platform/image/picture_edit.h"

#include <cstring>

#include "platform/image/picture_encoder.h"
#include "platform/sys/record_file.h"

namespace image {

size_t ApplyColourKey(Picture& picture) {
    size_t changed = 0;
    for (size_t i = 0; i + 3 < picture.bgra.size(); i += 4) {
        uint8_t* texel = &picture.bgra[i];
        if (IsColourKey(texel[0], texel[1], texel[2])) {
            std::memset(texel, 0, 4);
            ++changed;
        }
    }
    return changed;
}

bool ResizePicture(const Picture& source, int width, int height, Picture& out) {
    if (!AcceptableSize(width, height) || source.width <= 0 || source.height <= 0 ||
        source.bgra.size() != static_cast<size_t>(source.width) * source.height * 4) {
        return false;
    }
    Picture resized;
    resized.width = width;
    resized.height = height;
    resized.bgra.resize(static_cast<size_t>(width) * height * 4);
    // Channel 3 is alpha in B,G,R,A as much as in R,G,B,A, so the alpha-weighted filter applies unchanged:
    // the colour of a transparent texel does not bleed into its visible neighbours. (The plain
    // stbir_resize_uint8 treats all four channels alike.)
    if (!stbir_resize_uint8_generic(source.bgra.data(), source.width, source.height, 0, resized.bgra.data(),
                                    width, height, 0, 4, 3, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT,
                                    STBIR_COLORSPACE_LINEAR, nullptr)) {
        return false;
    }
    out = std::move(resized);
    return true;
}

namespace {
void AppendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    const auto* begin = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}
}  // namespace

// stb's writers take R,G,B(,A); the BMP is written from three channels so it comes out as 24 bits.
bool StbWrite(bool tga, const Picture& picture, std::vector<uint8_t>& out) {
    const int channels = tga ? 4 : 3;
    std::vector<uint8_t> rgb(static_cast<size_t>(picture.width) * picture.height * channels);
    for (size_t i = 0, o = 0; i < picture.bgra.size(); i += 4, o += channels) {
        rgb[o] = picture.bgra[i + 2];
        rgb[o + 1] = picture.bgra[i + 1];
        rgb[o + 2] = picture.bgra[i];
        if (tga) rgb[o + 3] = picture.bgra[i + 3];
    }
    out.clear();
    if (tga) {
        stbi_write_tga_with_rle = 0;
        return stbi_write_tga_to_func(AppendBytes, &out, picture.width, picture.height, 4, rgb.data()) != 0;
    }
    return stbi_write_bmp_to_func(AppendBytes, &out, picture.width, picture.height, 3, rgb.data()) != 0;
}

bool WriteBmp24(const std::string& path, const Picture& picture) {
    const std::vector<uint8_t> file = EncodeBmp24(picture);
    return !file.empty() && sys::WriteRecordFile(path.c_str(), file.data(), file.size());
}

}  // namespace image
