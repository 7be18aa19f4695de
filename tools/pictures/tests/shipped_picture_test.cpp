/*
 * Checks pictures as texels, in blue, green, red, alpha order. Synthetic solid pictures go through
 * the opaque JPEG encoder and are decoded again, since the compression itself can move a colour.
 * The drawn interface pictures are checked directly for size, alpha and keyed texels. The gallery
 * test renders a real emoji and compares the result with its own corner colour, so it does not
 * depend on which background is used. The last two tests need the fonts at the paths below and
 * fail without them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/image/picture_decoder.h"
#include "tools/pictures/drawings.h"
#include "tools/pictures/font_face.h"
#include "tools/pictures/gallery_picture.h"
#include "tools/pictures/shipped_picture.h"

namespace {
const char* const kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
const char* const kTextFont = "/usr/share/fonts/truetype/ttf-bitstream-vera/VeraBd.ttf";

image::Picture Solid(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
    image::Picture p;
    p.width = w;
    p.height = h;
    for (int i = 0; i < w * h; ++i) p.bgra.insert(p.bgra.end(), {b, g, r, 255});
    return p;
}

image::Picture DecodeJpeg(const std::vector<uint8_t>& bytes) {
    image::Picture p;
    // A fatal assertion cannot be used in a function that returns a value, so a failed decode is
    // recorded here and the caller still gets a picture to examine.
    EXPECT_TRUE(image::DecodeJpeg(bytes.data(), bytes.size(), p));
    return p;
}
}  // namespace

TEST(ShippedPictureTest, OpaqueJpegsComeOutClearOfTheColourKey) {
    // Light cyan everywhere, then with a sharp dark edge that makes JPEG ring back towards the key.
    image::Picture cyan = Solid(32, 32, 235, 230, 120);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = cyan.Pixel(x, y);
            p[0] = p[1] = p[2] = 0;
        }
    // Guards the test itself: if the input held no keyed texels, finding none after encoding would
    // prove nothing.
    ASSERT_GT(pictures::CountKeyedTexels(cyan), 0u);
    const image::Picture decoded = DecodeJpeg(pictures::EncodeOpaqueJpeg(cyan, 92));
    // A picture that failed to decode would also count zero keyed texels, so the width shows that
    // there is something to count.
    EXPECT_EQ(decoded.width, 32);
    EXPECT_EQ(pictures::CountKeyedTexels(decoded), 0u);
    // Colours away from the key are left alone.
    const image::Picture warm = DecodeJpeg(pictures::EncodeOpaqueJpeg(Solid(16, 16, 60, 120, 230), 92));
    // Index 2 is red, the only channel the encoder's nudge changes. The tolerance of 3 leaves room
    // for JPEG rounding.
    EXPECT_NEAR(warm.Pixel(8, 8)[2], 230, 3);
}

TEST(ShippedPictureTest, DrawingsHaveTheirSizeAndNoAccidentalTransparency) {
    const pictures::FontFace text(kTextFont);
    ASSERT_TRUE(text.IsOpen());
    const image::Picture opaque[] = {pictures::DrawMenuBackdrop(320, 240), pictures::DrawLoadingBar(256, 32),
                                     pictures::DrawKeyCap(128, 64, "Shift", false, text),
                                     pictures::DrawKeyCap(64, 96, "Enter", true, text),
                                     pictures::DrawEarthMap(128, 64), pictures::DrawLakeBackdrop(64, 64)};
    for (const image::Picture& picture : opaque) {
        // An empty picture would pass both checks below without a single texel being looked at.
        ASSERT_GT(picture.width, 0);
        EXPECT_EQ(pictures::CountKeyedTexels(picture), 0u) << picture.width << "x" << picture.height;
        // Starts at the first alpha byte and steps a whole texel at a time; stopping at the first
        // bad one avoids a failure message for each texel.
        for (size_t i = 3; i < picture.bgra.size(); i += 4) ASSERT_EQ(picture.bgra[i], 255);
    }
    // The scroll thumb is a pill: see-through corners, a solid middle.
    const image::Picture thumb = pictures::DrawScrollThumb(64, 32, false);
    EXPECT_EQ(thumb.width, 64);
    EXPECT_EQ(thumb.height, 32);
    EXPECT_EQ(thumb.Pixel(0, 0)[3], 0);
    EXPECT_EQ(thumb.Pixel(63, 31)[3], 0);
    EXPECT_EQ(thumb.Pixel(32, 16)[3], 255);
}

TEST(ShippedPictureTest, GalleryPicturesAreTheEmojiOnAPlainSquare) {
    const pictures::FontFace emoji(kEmojiFont);
    ASSERT_TRUE(emoji.IsOpen());
    const image::Picture dog = pictures::RenderGalleryPicture(emoji, U'\U0001F415');
    ASSERT_EQ(dog.width, pictures::kGalleryPictureSize);
    ASSERT_EQ(dog.height, pictures::kGalleryPictureSize);
    const uint8_t* corner = dog.Pixel(0, 0);
    int differing = 0;
    for (int y = 0; y < dog.height; ++y)
        for (int x = 0; x < dog.width; ++x) {
            const uint8_t* p = dog.Pixel(x, y);
            ASSERT_EQ(p[3], 255);
            // The comparison binds more loosely than the additions, so this adds 1 when the three
            // channel differences total more than 30, and 0 otherwise. Small variations in the
            // background therefore do not count.
            differing += std::abs(p[0] - corner[0]) + std::abs(p[1] - corner[1]) + std::abs(p[2] - corner[2]) > 30;
        }
    // All four corners show the background; the emoji covers a good part of the middle.
    for (auto [x, y] : {std::pair{127, 0}, std::pair{0, 127}, std::pair{127, 127}})
        EXPECT_EQ(std::memcmp(dog.Pixel(x, y), corner, 4), 0);
    // 128 * 128 / 5 is 3276 in whole numbers, so at least 3277 texels must differ from the corner.
    EXPECT_GT(differing, 128 * 128 / 5);
    // Nothing to draw for a code point the font lacks.
    EXPECT_TRUE(pictures::RenderGalleryPicture(emoji, U'\uE000').bgra.empty());
}
