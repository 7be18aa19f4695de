#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/picture.h"

namespace image {

enum class PictureFormat { Unknown, Jpeg, Png, Bmp, Tga };

// Guesses the format from the first bytes: JPEG and PNG by their signatures, BMP by "BM", and TGA, which
// has no signature, when its header describes a picture we can read.
PictureFormat DetectFormat(const uint8_t* data, size_t size);

// Each decoder returns false, leaving `out` empty, for damaged, truncated, oversized or unsupported data.
bool DecodeJpeg(const uint8_t* data, size_t size, Picture& out);
bool DecodePng(const uint8_t* data, size_t size, Picture& out);
bool DecodeBmpOrTga(const uint8_t* data, size_t size, Picture& out);

// Any supported format, chosen by DetectFormat.
bool DecodePicture(const uint8_t* data, size_t size, Picture& out);

// Reads a whole file that may be a picture: false for what is not a regular file, an empty file and a
// file over kMaxPictureFileBytes (checked before any memory is taken for it) and for a short read.
bool ReadPictureBytes(const std::string& path, std::vector<uint8_t>& bytes);

// Reads a whole picture file (refusing empty files and files over kMaxPictureFileBytes) and decodes it.
bool LoadPictureFile(const std::string& path, Picture& out);

}  // namespace image
