// Font files from bytes: the input itself (whole when it starts as a font file does, else after its first
// byte), or a real face with the input's edits applied to it,
// so that the loader and the glyph drawing meet damaged tables and not only rejected headers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/font/font_face.h"
#include "tests/support/file_bytes.h"

namespace {

const std::vector<uint8_t>& RealFace() {
    static const std::vector<uint8_t> bytes =
        testing_support::ReadBytes("/usr/share/fonts/truetype/ttf-bitstream-vera/Vera.ttf");
    return bytes;
}

bool StartsAsAFont(const uint8_t* data, size_t size) {
    static const char* const kSignatures[] = {"\x00\x01\x00\x00", "true", "OTTO", "ttcf"};
    if (size < 4) return false;
    for (const char* signature : kSignatures) {
        if (std::memcmp(data, signature, 4) == 0) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    std::vector<uint8_t> bytes;
    int pixel_height = 8 + data[0] % 40;
    if (StartsAsAFont(data, size)) {
        // A whole font file (the shipped face is a seed): the input itself.
        bytes.assign(data, data + size);
        pixel_height = 8 + static_cast<int>(size % 40);
    } else if ((data[0] & 1) || RealFace().empty()) {
        bytes.assign(data + 1, data + size);
    } else {
        // Edits of four bytes each: a 24-bit offset and the byte to put there.
        bytes = RealFace();
        for (size_t i = 1; i + 4 <= size; i += 4) {
            size_t offset = (size_t{data[i]} << 16 | size_t{data[i + 1]} << 8 | data[i + 2]) % bytes.size();
            bytes[offset] = data[i + 3];
        }
    }
    auto face = font::FontFace::OpenBytes(std::move(bytes), pixel_height);
    if (!face) return 0;
    font::CoverageImage image(64, 64);
    for (char32_t c : {U'A', U'g', U' ', U'\u00f1', U'\u00fe', U'\u4e00'}) {
        font::CharExtent extent = face->MeasureChar(c);
        face->DrawChar(c, 60 - extent.width, 4, image, true);
    }
    return 0;
}
