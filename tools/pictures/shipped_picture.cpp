#include "tools/pictures/shipped_picture.h"

#include <algorithm>

#include "platform/image/picture_decoder.h"
#include "platform/image/picture_edit.h"
#include "platform/image/picture_encoder.h"
#include "tools/shipped/shipped_file.h"

namespace pictures {
namespace {

// Raises red just enough to leave the key, keeping a margin for what JPEG does to the value.
void NudgeNearKey(image::Picture& picture, int margin) {
    for (size_t i = 0; i < picture.bgra.size(); i += 4) {
        uint8_t* p = &picture.bgra[i];
        if (p[0] > 200 - margin && p[1] > 200 - margin && p[2] < 140 + margin) {
            p[2] = static_cast<uint8_t>(140 + margin);
        }
    }
}

}  // namespace

void KeepClearOfColourKey(image::Picture& picture) { NudgeNearKey(picture, 12); }

size_t CountKeyedTexels(const image::Picture& picture) {
    size_t count = 0;
    for (size_t i = 0; i + 3 < picture.bgra.size(); i += 4)
        count += image::IsColourKey(picture.bgra[i], picture.bgra[i + 1], picture.bgra[i + 2]);
    return count;
}

std::vector<uint8_t> EncodeOpaqueJpeg(image::Picture picture, int quality) {
    for (int margin = 12; margin <= 60; margin += 16) {
        NudgeNearKey(picture, margin);
        std::vector<uint8_t> bytes = image::EncodeJpeg(picture, quality);
        image::Picture decoded;
        if (bytes.empty() || !image::DecodeJpeg(bytes.data(), bytes.size(), decoded)) return {};
        if (CountKeyedTexels(decoded) == 0) return bytes;
    }
    return {};
}

bool WriteShippedFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // An empty picture is one that could not be encoded.
    return !bytes.empty() && shipped::WriteShippedFile(path, bytes.data(), bytes.size());
}

}  // namespace pictures
