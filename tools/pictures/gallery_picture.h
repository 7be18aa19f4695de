#pragma once
#include "platform/image/picture.h"

namespace pictures {

class FontFace;

constexpr int kGalleryPictureSize = 128;

// One gallery picture: the emoji of `codePoint`, scaled to fit with a margin, on a plain light background.
// Empty when the font has no colour glyph for it.
image::Picture RenderGalleryPicture(const FontFace& emojiFont, char32_t codePoint);

}  // namespace pictures
