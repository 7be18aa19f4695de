/*
 * Encodes a Picture into JPEG, PNG, BMP or TGA bytes in memory. The encoders first ask Valid, so
 * the libraries receive exactly width x height x 4 bytes, and they answer a failure with an empty
 * vector. JPEG uses libjpeg with a jump out of its error handler, PNG uses libpng's simplified
 * writer, and BMP and TGA share StbWrite.
 */
#include "platform/image/picture_encoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <png.h>

namespace image {

bool StbWrite(bool tga, const Picture& picture, std::vector<uint8_t>& out);  // picture_edit.cpp

namespace {

bool Valid(const Picture& picture) {
    return AcceptableSize(picture.width, picture.height) &&
           picture.bgra.size() == static_cast<size_t>(picture.width) * picture.height * 4;
}

struct JpegErrors {
    // Must stay the first member: cinfo->err points here, and FailEncode casts that pointer back
    // to the whole struct to reach the jump buffer.
    jpeg_error_mgr base;
    jmp_buf jump;
};

[[noreturn]] void FailEncode(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1); }
void Quiet(j_common_ptr) {}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const Picture& picture, int quality) {
    if (!Valid(picture)) return {};
    jpeg_compress_struct cinfo{};
    JpegErrors errors{};
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = FailEncode;
    errors.base.output_message = Quiet;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        // libjpeg allocates this buffer with malloc and jpeg_destroy_compress leaves it alone, so
        // both ways out free it.
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &length);
    cinfo.image_width = static_cast<JDIMENSION>(picture.width);
    cinfo.image_height = static_cast<JDIMENSION>(picture.height);
    cinfo.input_components = 4;
    // Set before jpeg_set_defaults, which derives the file's colour space from it. The fourth byte
    // of a pixel is skipped.
    cinfo.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Full-resolution colour: the pictures are small and have sharp coloured edges.
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(picture.Pixel(0, static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The buffer and length are final only after jpeg_finish_compress has flushed the last bytes.
    std::vector<uint8_t> bytes(buffer, buffer + length);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return bytes;
}

std::vector<uint8_t> EncodePng(const Picture& picture) {
    if (!Valid(picture)) return {};
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(picture.width);
    png.height = static_cast<png_uint_32>(picture.height);
    png.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // With no memory given, this call just stores the size needed. The row stride of 0 means
    // tightly packed rows, top row first.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, picture.bgra.data(), 0, nullptr)) return {};
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, picture.bgra.data(), 0, nullptr)) return {};
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> EncodeBmp24(const Picture& picture) {
    std::vector<uint8_t> bytes;
    if (!Valid(picture) || !StbWrite(false, picture, bytes)) return {};
    return bytes;
}

std::vector<uint8_t> EncodeTga32(const Picture& picture) {
    std::vector<uint8_t> bytes;
    if (!Valid(picture) || !StbWrite(true, picture, bytes)) return {};
    return bytes;
}

}  // namespace image
