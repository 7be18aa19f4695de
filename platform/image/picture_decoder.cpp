/*
 * Chooses a decoder from a picture's leading bytes and hands it the whole buffer. LoadPictureFile
 * reads the file through ReadPictureBytes, then DecodePicture switches on what DetectFormat
 * returns. The result is emptied when the read fails or the format is unknown, so a caller's
 * earlier picture does not survive a failure.
 */
#include "platform/image/picture_decoder.h"

#include <cstring>

#include "platform/sys/record_file.h"

namespace image {

bool StbRecognises(const uint8_t* data, size_t size);  // stb_decoder.cpp

PictureFormat DetectFormat(const uint8_t* data, size_t size) {
    if (!data || size < 4) return PictureFormat::Unknown;
    if (data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return PictureFormat::Jpeg;
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) return PictureFormat::Png;
    if (data[0] == 'B' && data[1] == 'M') return PictureFormat::Bmp;
    // Tried last because TGA has no signature to tell it apart. StbRecognises accepts BMP data
    // too, so the "BM" test has to come before it.
    if (StbRecognises(data, size)) return PictureFormat::Tga;
    return PictureFormat::Unknown;
}

bool DecodePicture(const uint8_t* data, size_t size, Picture& out) {
    switch (DetectFormat(data, size)) {
        case PictureFormat::Jpeg: return DecodeJpeg(data, size, out);
        case PictureFormat::Png: return DecodePng(data, size, out);
        case PictureFormat::Bmp:
        case PictureFormat::Tga: return DecodeBmpOrTga(data, size, out);
        case PictureFormat::Unknown: break;
    }
    out = Picture{};
    return false;
}

bool ReadPictureBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    return sys::ReadWholeFile(path.c_str(), kMaxPictureFileBytes, bytes);
}

bool LoadPictureFile(const std::string& path, Picture& out) {
    out = Picture{};
    std::vector<uint8_t> bytes;
    return ReadPictureBytes(path, bytes) && DecodePicture(bytes.data(), bytes.size(), out);
}

}  // namespace image
