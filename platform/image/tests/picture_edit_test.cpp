/*
 * Checks picture edits on small BGRA pictures built in memory: clearing a range of light colours,
 * resizing, and writing a 24-bit BMP. Results are read from the returned flags and counts and from
 * the bytes of the output pictures. The BMP test also goes through the disk, checking the raw
 * header and then loading the file again.
 */
#include <gtest/gtest.h>

#include "platform/image/picture_decoder.h"
#include "platform/image/picture_edit.h"
#include "platform/image/tests/picture_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

using image::Picture;

// The cases sit on both sides of the limits: blue or green at 200 keeps the pixel while 201 in
// both keys it, and red is keyed at 139 but not at 140.
TEST(ColourKeyTest, OnlyLightCyanBecomesTransparentBlack) {
    struct Case {
        uint8_t b, g, r;
        bool keyed;
    } cases[] = {
        {210, 220, 100, true},  {210, 220, 140, false}, {201, 201, 139, true}, {200, 220, 100, false},
        {210, 200, 100, false}, {255, 255, 0, true},    {235, 206, 135, true},  // ordinary sky blue is keyed
        {255, 255, 255, false}, {0, 0, 0, false},
    };
    Picture picture;
    picture.width = static_cast<int>(std::size(cases));
    picture.height = 1;
    // Pixels start opaque, so an alpha of 0 afterwards can come only from the keying.
    for (const Case& c : cases) picture.bgra.insert(picture.bgra.end(), {c.b, c.g, c.r, 255});
    size_t expectedKeyed = 0;
    for (const Case& c : cases) expectedKeyed += c.keyed;

    EXPECT_EQ(image::ApplyColourKey(picture), expectedKeyed);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const uint8_t* p = picture.Pixel(static_cast<int>(i), 0);
        if (c.keyed) {
            // The OR is 0 only when all four bytes are 0, alpha included.
            EXPECT_EQ(p[0] | p[1] | p[2] | p[3], 0) << int(c.b) << "," << int(c.g) << "," << int(c.r);
        } else {
            EXPECT_EQ(p[0], c.b);
            EXPECT_EQ(p[1], c.g);
            EXPECT_EQ(p[2], c.r);
            EXPECT_EQ(p[3], 255);
        }
    }
}

TEST(ResizeTest, ScalesToTheRequestedSizeKeepingColour) {
    Picture solid;
    solid.width = 3;
    solid.height = 2;
    for (int i = 0; i < 6; ++i) solid.bgra.insert(solid.bgra.end(), {20, 120, 220, 255});
    Picture out;
    ASSERT_TRUE(image::ResizePicture(solid, 128, 128, out));
    EXPECT_EQ(out.width, 128);
    EXPECT_EQ(out.height, 128);
    ASSERT_EQ(out.bgra.size(), 128u * 128u * 4u);
    // A weighted mean of equal pixels is that same colour, so 1 is left for rounding alone.
    for (size_t i = 0; i < out.bgra.size(); i += 4) {
        ASSERT_NEAR(out.bgra[i], 20, 1);
        ASSERT_NEAR(out.bgra[i + 2], 220, 1);
    }
    // A large picture shrinks to the average of its halves.
    Picture halves = image_testing::Pattern(256, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = halves.Pixel(x, y);
            // Blue alone tells the halves apart; full alpha replaces the varied alpha of Pattern,
            // which could otherwise weigh the average.
            p[0] = x < 128 ? 0 : 200;
            p[3] = 255;
        }
    ASSERT_TRUE(image::ResizePicture(halves, 2, 1, out));
    // The limits are loose, so a filter that reaches a little across the middle still passes.
    EXPECT_LT(out.Pixel(0, 0)[0], 40);
    EXPECT_GT(out.Pixel(1, 0)[0], 160);

    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{4097, 4}}) {
        EXPECT_FALSE(image::ResizePicture(solid, w, h, out)) << w << "x" << h;
    }
    EXPECT_FALSE(image::ResizePicture(Picture{}, 8, 8, out));
}

TEST(ResizeTest, TransparentTexelsLendNoColour) {
    // Opaque red beside fully transparent green: the colour of what cannot be seen must not bleed into
    // the shrunk picture, only its transparency.
    Picture source;
    source.width = 4;
    source.height = 1;
    // Two opaque and two clear pixels average to alpha 127.5. A plain average would also give red
    // and green about 127 each; weighting by alpha keeps red at 255 and green at 0.
    source.bgra = {0, 0, 255, 255, 0, 0, 255, 255, 0, 255, 0, 0, 0, 255, 0, 0};
    Picture out;
    ASSERT_TRUE(image::ResizePicture(source, 1, 1, out));
    const uint8_t* p = out.Pixel(0, 0);
    EXPECT_NEAR(p[2], 255, 2) << "red";
    EXPECT_NEAR(p[1], 0, 2) << "green";
    EXPECT_NEAR(p[3], 128, 2) << "alpha";
}

TEST(BmpWriterTest, WritesA24BitCopyThatReadsBackExactly) {
    testing_support::TempInstallDir dir;
    // Five pixels make 15 bytes a row, which BMP pads to 16, so a padding mistake would shift the
    // rows read back.
    const Picture source = image_testing::Pattern(5, 3);
    ASSERT_TRUE(image::WriteBmp24("common/pictures/copy.bmp", source));
    const std::vector<uint8_t> file = testing_support::ReadBytes("common/pictures/copy.bmp");
    ASSERT_GT(file.size(), 54u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(file[28] | (file[29] << 8), 24);  // bits per pixel

    Picture back;
    ASSERT_TRUE(image::LoadPictureFile("common/pictures/copy.bmp", back));
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    // Alpha is left out because a 24-bit file cannot carry the varied alpha of the source.
    EXPECT_EQ(image_testing::MaxChannelDifference(back, source, false), 0);

    EXPECT_FALSE(image::WriteBmp24("common/pictures/empty.bmp", Picture{}));
    EXPECT_FALSE(testing_support::Exists("common/pictures/empty.bmp"));
    EXPECT_FALSE(image::WriteBmp24("no/such/folder/x.bmp", source));
}
