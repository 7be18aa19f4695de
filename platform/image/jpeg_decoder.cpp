// JPEG through libjpeg. libjpeg reports errors by calling a handler that must not return, so ours jumps
// back to the decode call; warnings (a truncated or corrupt stream that libjpeg would patch over with
// grey) count as failures too, so a damaged picture is refused rather than shown half-filled.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "platform/image/picture_decoder.h"

namespace image {
namespace {

// Progressive files may carry any number of scans; a few hundred is far beyond real pictures and keeps a
// hostile file from costing minutes.
constexpr int kMaxScans = 200;

struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
};

[[noreturn]] void FailDecode(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
    if (level < 0) FailDecode(cinfo);  // a warning: corrupt or truncated data
}

void OnOutput(j_common_ptr) {}

void OnProgress(j_common_ptr cinfo) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number > kMaxScans) FailDecode(cinfo);
}

// Adobe writes CMYK inverted; the result is plain RGB by multiplying each ink with the black channel.
// Both layouts take four bytes a pixel, so a row is converted where libjpeg wrote it.
void CmykRowToBgraInPlace(uint8_t* row, int width) {
    for (int x = 0; x < width; ++x, row += 4) {
        const unsigned c = row[0], m = row[1], y = row[2], k = row[3];
        row[0] = static_cast<uint8_t>(y * k / 255);
        row[1] = static_cast<uint8_t>(m * k / 255);
        row[2] = static_cast<uint8_t>(c * k / 255);
        row[3] = 255;
    }
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, Picture& out) {
    out = Picture{};
    if (!data || size < 4 || size > kMaxPictureFileBytes) return false;

    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    jpeg_progress_mgr progress{};
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = FailDecode;
    errors.base.emit_message = OnMessage;
    errors.base.output_message = OnOutput;
    progress.progress_monitor = OnProgress;

    // Everything the jump may skip over lives outside this frame's registers: `out` is a reference and
    // cinfo is only destroyed below. No object with a destructor may be made after this point: the jump
    // would skip its destructor (undefined behaviour, and a leak).
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        out = Picture{};
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK ||
        !AcceptableSize(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);

    const int width = static_cast<int>(cinfo.output_width);
    const int height = static_cast<int>(cinfo.output_height);
    out.width = width;
    out.height = height;
    out.bgra.resize(static_cast<size_t>(width) * height * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.Pixel(0, static_cast<int>(cinfo.output_scanline));
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) FailDecode(reinterpret_cast<j_common_ptr>(&cinfo));
        if (cmyk) CmykRowToBgraInPlace(row, width);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace image
