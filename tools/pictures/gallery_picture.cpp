#include "tools/pictures/gallery_picture.h"

#include <algorithm>
#include <cmath>

#include "platform/image/picture_edit.h"
#include "tools/pictures/canvas.h"
#include "tools/pictures/font_face.h"

namespace pictures {
namespace {
constexpr int kEmojiBitmapSize = 109;  // the colour font's one bitmap size
constexpr int kDrawnSize = 108;        // the glyph's longer side inside the 128-pixel picture
const Colour kBackground = Rgb(250, 247, 238);
}  // namespace

image::Picture RenderGalleryPicture(const FontFace& emojiFont, char32_t codePoint) {
    const image::Picture glyph = emojiFont.RenderColourGlyph(codePoint, kEmojiBitmapSize);
    if (glyph.bgra.empty()) return {};

    // Scale on the glyph composited over the background, so its soft edges blend into the same colour.
    Canvas flat(glyph.width, glyph.height, kBackground);
    flat.Paste(glyph, 0, 0);
    const float scale = float(kDrawnSize) / std::max(glyph.width, glyph.height);
    const int w = std::max(1, int(std::lround(glyph.width * scale)));
    const int h = std::max(1, int(std::lround(glyph.height * scale)));
    image::Picture scaled;
    if (!image::ResizePicture(flat.ToPicture(), w, h, scaled)) return {};

    Canvas canvas(kGalleryPictureSize, kGalleryPictureSize, kBackground);
    canvas.Paste(scaled, (kGalleryPictureSize - w) / 2, (kGalleryPictureSize - h) / 2);
    return canvas.ToPicture();
}

}  // namespace pictures
