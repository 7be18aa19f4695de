// BMP and TGA through stb_image, built here with only those two readers and our size limit compiled in.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// The same number as kMaxPictureSide. Change both together, or stb_image and AcceptableSize will
// disagree about the largest side.
#define STBI_MAX_DIMENSIONS 4096
#include "platform/image/stb_quiet_begin.h"
#include <stb_image.h>
#include "platform/image/stb_quiet_end.h"

#include <climits>
#include <cstring>

#include "platform/image/picture_decoder.h"
#include "platform/sys/byte_order.h"

namespace image {
namespace {

using sys::GetLe16;
using sys::GetLe32;

// stb_image reads missing bytes as zeros, so a truncated file would come out as a picture with a black
// end. These checks make sure the file holds every row its header promises.
bool BmpHoldsAllRows(const uint8_t* data, size_t size) {
    if (size < 26) return false;
    const uint64_t offset = GetLe32(data + 10);
    const uint32_t headerSize = GetLe32(data + 14);
    uint64_t width, height, bits;
    // The 12-byte header stores its sizes as 16-bit values; the longer ones use signed 32-bit
    // values and keep the bit depth four bytes further on.
    if (headerSize == 12) {
        width = GetLe16(data + 18);
        height = GetLe16(data + 20);
        bits = GetLe16(data + 24);
    } else {
        if (size < 34) return false;
        const int32_t w = static_cast<int32_t>(GetLe32(data + 18));
        const int32_t h = static_cast<int32_t>(GetLe32(data + 22));
        if (w <= 0 || h == 0 || h == INT32_MIN) return false;
        width = static_cast<uint64_t>(w);
        // A negative height means the rows run from the top, so its absolute value is the row
        // count. Widening before the negation avoids a 32-bit overflow.
        height = static_cast<uint64_t>(h < 0 ? -static_cast<int64_t>(h) : h);
        bits = GetLe16(data + 28);
    }
    if (bits == 0 || bits > 32) return false;
    // Rows are padded to four bytes: 7 pixels of 24 bits are 168 bits, and (168 + 31) / 32 * 4
    // gives 24 bytes, not 21.
    const uint64_t rowBytes = (width * bits + 31) / 32 * 4;
    return offset + rowBytes * height <= size;
}

bool TgaHoldsAllPixels(const uint8_t* data, size_t size) {
    if (size < 18) return false;
    const uint32_t idLength = data[0];
    const uint32_t type = data[2];
    const uint64_t mapEntries = data[1] ? GetLe16(data + 5) : 0;
    // The colour map lies between the id text and the pixels, so it moves their start: 256 entries
    // of 24 bits take 768 bytes.
    const uint64_t mapBytes = (mapEntries * data[7] + 7) / 8;
    const uint64_t pixels = uint64_t(GetLe16(data + 12)) * GetLe16(data + 14);
    const uint64_t pixelBytes = (uint64_t(data[16]) + 7) / 8;
    uint64_t at = 18 + idLength + mapBytes;
    if (pixelBytes == 0) return false;
    if (type < 8) return at + pixels * pixelBytes <= size;
    // Run-length packets: a header byte, then one value repeated or a row of literal values.
    uint64_t covered = 0;
    while (covered < pixels) {
        if (at >= size) return false;
        const uint8_t header = data[at++];
        // The low seven bits hold the count less one. With 4-byte pixels, 0x83 repeats one value
        // four times and takes 4 more bytes, while 0x03 is followed by four values and takes 16.
        const uint64_t count = (header & 0x7F) + 1u;
        at += (header & 0x80) ? pixelBytes : count * pixelBytes;
        if (at > size) return false;
        covered += count;
    }
    return true;
}

}  // namespace

// Reads the header without decoding pixels. The size limit is tested before the call, so the cast
// to int cannot overflow.
bool StbRecognises(const uint8_t* data, size_t size) {
    int width = 0, height = 0, components = 0;
    return data && size > 0 && size <= kMaxPictureFileBytes &&
           stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &components) &&
           AcceptableSize(width, height);
}

bool DecodeBmpOrTga(const uint8_t* data, size_t size, Picture& out) {
    out = Picture{};
    if (!StbRecognises(data, size)) return false;
    const bool bmp = data[0] == 'B' && data[1] == 'M';
    // Runs before stb_image allocates and decodes, because afterwards the zeros it puts in for
    // missing bytes look like real pixels.
    if (!(bmp ? BmpHoldsAllRows(data, size) : TgaHoldsAllPixels(data, size))) return false;
    int width = 0, height = 0, components = 0;
    // The final 4 asks for R,G,B,A whatever the file holds; a file without alpha gets 255. The
    // loop below swaps red and blue into our order.
    stbi_uc* rgba = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &components, 4);
    if (!rgba) return false;
    if (!AcceptableSize(width, height)) {
        stbi_image_free(rgba);
        return false;
    }
    out.width = width;
    out.height = height;
    out.bgra.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < out.bgra.size(); i += 4) {
        out.bgra[i] = rgba[i + 2];
        out.bgra[i + 1] = rgba[i + 1];
        out.bgra[i + 2] = rgba[i];
        out.bgra[i + 3] = rgba[i + 3];
    }
    stbi_image_free(rgba);
    return true;
}

}  // namespace image
