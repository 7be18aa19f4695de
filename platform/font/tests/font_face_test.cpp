/*
 * Checks FontFace with one known face at 32 pixels: cell metrics, advances, where ink lands, how
 * drawing combines with the pixels already there, clipping, and refusal of unusable input. The
 * fixture opens the face before each of its tests and stops the test when that fails. InkBox
 * reduces a drawn image to the bounds of its ink, which the tests compare with the cell. The
 * metric expectations come from the face's font units, 2048 to the em.
 */
#include "platform/font/font_face.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/file_bytes.h"
#include "tests/support/named_pipe.h"
#include "tests/support/temp_install_dir.h"

namespace font {
namespace {

const char* const kVeraPath = "/usr/share/fonts/truetype/ttf-bitstream-vera/Vera.ttf";

class FontFaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        face = FontFace::OpenFile(kVeraPath, 32);
        ASSERT_NE(face, nullptr) << "the test needs " << kVeraPath;
    }

    // The smallest box holding every non-zero pixel; empty (right < left) for a blank image.
    struct Box {
        // Starts inside out, so that min and max take the first inked pixel's coordinates for all
        // four edges without a special case.
        int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    };
    static Box InkBox(const CoverageImage& image) {
        Box box;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (!image.At(x, y)) continue;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
        return box;
    }

    std::unique_ptr<FontFace> face;
};

// Vera's Windows metrics are 1901 and 483 units of 2048 to the em: at 32 pixels 30 above the baseline and
// 8 below it.
TEST_F(FontFaceTest, CellMetricsComeFromTheWindowsAscentAndDescent) {
    // 1901 * 32 / 2048 is 29.7 and 483 * 32 / 2048 is 7.5, which become 30 and 8 whole pixels.
    EXPECT_EQ(face->Ascent(), 30);
    EXPECT_EQ(face->Descent(), 8);
    EXPECT_EQ(face->CellHeight(), 38);
    auto small = FontFace::OpenFile(kVeraPath, 16);
    ASSERT_NE(small, nullptr);
    // At 16 pixels the two parts are 14.9 and 3.8, so the cell is 15 + 4 rows.
    EXPECT_EQ(small->CellHeight(), 19);
}

TEST_F(FontFaceTest, AdvancesFollowTheGlyphs) {
    // Unhinted advances in font units: space 651, i 569, A 1401, W 2025, m 1995; hinting may move each
    // by a pixel at most.
    struct Case {
        char32_t c;
        int units;
    } cases[] = {{U' ', 651}, {U'i', 569}, {U'A', 1401}, {U'W', 2025}, {U'm', 1995}, {U'\u00e9', 1260}};
    for (const Case& c : cases) {
        CharExtent extent = face->MeasureChar(c.c);
        // For A the exact advance is 1401 / 64 = 21.9, so widths of 21 and 22 pass and 23 does
        // not.
        EXPECT_NEAR(extent.width, c.units * 32.0 / 2048, 1.0) << static_cast<int>(c.c);
        EXPECT_EQ(extent.height, 38);
    }
    EXPECT_TRUE(face->HasChar(U'\u00f1'));
    EXPECT_FALSE(face->HasChar(U'\u4e00'));
}

TEST_F(FontFaceTest, GlyphsSitOnTheBaselineInsideTheirCell) {
    struct Case {
        char32_t c;
        bool descends;
    } cases[] = {{U'I', false}, {U'H', false}, {U'g', true}, {U'p', true}, {U'\u00d1', false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.c));
        CoverageImage image(64, 64);
        // The margin of 4 lets ink that strays left of or above the cell show up in the image
        // instead of being clipped away.
        face->DrawChar(c.c, 4, 4, image, true);
        Box ink = InkBox(image);
        // A blank image would leave the box inside out and make the edge checks below meaningless.
        ASSERT_GE(ink.right, ink.left);
        EXPECT_GE(ink.top, 4);
        EXPECT_LT(ink.bottom, 4 + 38);
        EXPECT_GE(ink.left, 4);
        EXPECT_LT(ink.right, 4 + face->MeasureChar(c.c).width);
        // The baseline is 30 rows below the cell's top.
        if (c.descends) {
            EXPECT_GE(ink.bottom, 4 + 30);
        } else {
            // The cell starts at row 4, so row 33 is the last one above the baseline, and a
            // flat-footed letter must end exactly there.
            EXPECT_EQ(ink.bottom, 4 + 30 - 1);
        }
    }
    // Capitals reach higher than small letters.
    CoverageImage capital(64, 64), small(64, 64);
    face->DrawChar(U'H', 0, 0, capital, true);
    face->DrawChar(U'x', 0, 0, small, true);
    EXPECT_LT(InkBox(capital).top, InkBox(small).top);
}

TEST_F(FontFaceTest, OpaqueClearsTheCellOnlyAndInkAdds) {
    CoverageImage image(64, 64);
    // A value that is neither 0 nor full coverage shows both a pixel wrongly cleared and one
    // wrongly left alone.
    std::fill(image.pixels.begin(), image.pixels.end(), 200);
    face->DrawChar(U' ', 10, 10, image, true);
    int width = face->MeasureChar(U' ').width;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            bool in_cell = x >= 10 && x < 10 + width && y >= 10 && y < 10 + 38;
            ASSERT_EQ(image.At(x, y), in_cell ? 0 : 200) << x << "," << y;
        }
    }
    // Without opaque the glyph's coverage adds to what is there.
    CoverageImage once(64, 64), twice(64, 64);
    face->DrawChar(U'o', 0, 0, once, false);
    face->DrawChar(U'o', 0, 0, twice, false);
    face->DrawChar(U'o', 0, 0, twice, false);
    for (size_t i = 0; i < once.pixels.size(); ++i) {
        // The sum stops at 255: coverage 100 gives 200, while 180 gives 255 and not the wrapped
        // 104.
        ASSERT_EQ(twice.pixels[i], std::min(255, 2 * once.pixels[i]));
    }
}

TEST_F(FontFaceTest, ColourImagesCarryTheSameCoverageInEveryColourByte) {
    CoverageImage grey(48, 48);
    ColourImage colour(48, 48);
    face->DrawChar(U'&', 2, 2, grey, true);
    face->DrawChar(U'&', 2, 2, colour, true);
    int inked = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            uint32_t c = grey.At(x, y);
            ASSERT_EQ(colour.At(x, y), c | c << 8 | c << 16);
            inked += c != 0;
        }
    }
    // Two blank images would pass the comparison above, so a minimum of ink is required.
    EXPECT_GT(inked, 50);
}

TEST_F(FontFaceTest, DrawingOffTheImageIsClipped) {
    // Every corner and beyond: only pixels inside may change (the sanitizers watch the writes).
    CoverageImage image(40, 40);
    const int places[][2] = {{-20, -20}, {30, 30}, {-5, 20}, {35, 0}, {100, 100}, {-100, 5}};
    for (const auto& p : places) face->DrawChar(U'W', p[0], p[1], image, true);
    CoverageImage empty(0, 0);
    face->DrawChar(U'W', 0, 0, empty, true);
    // Some of the places overlap the image, so clipping must not have dropped everything.
    EXPECT_GT(std::count_if(image.pixels.begin(), image.pixels.end(), [](uint8_t v) { return v != 0; }), 0);
}

TEST(FontFaceOpen, RefusesMissingFilesNonFontsAndSillySizes) {
    EXPECT_EQ(FontFace::OpenFile("/nonexistent/vera.ttf", 32), nullptr);
    {
        testing_support::TempInstallDir dir;
        EXPECT_EQ(FontFace::OpenFile("text", 32), nullptr);  // a folder
        testing_support::MakeNamedPipe("pipe.ttf");
        // Opening a pipe for reading normally blocks until a writer appears; the helper checks
        // that OpenFile comes back without one.
        EXPECT_TRUE(testing_support::ReturnsWithoutAWriter(
            "pipe.ttf", [] { EXPECT_EQ(FontFace::OpenFile("pipe.ttf", 32), nullptr); }));
    }
    EXPECT_EQ(FontFace::OpenBytes({}, 32), nullptr);
    EXPECT_EQ(FontFace::OpenBytes(std::vector<uint8_t>(1000, 0x41), 32), nullptr);
    std::vector<uint8_t> vera = testing_support::ReadBytes(kVeraPath);
    ASSERT_FALSE(vera.empty());
    // The bytes are a good font here, so only the pixel height can cause the refusal.
    EXPECT_EQ(FontFace::OpenBytes(vera, 0), nullptr);
    EXPECT_EQ(FontFace::OpenBytes(vera, -32), nullptr);
    std::vector<uint8_t> cut(vera.begin(), vera.begin() + 2000);
    auto truncated = FontFace::OpenBytes(cut, 32);
    if (truncated) {  // FreeType may accept the header; drawing must then stay harmless
        CoverageImage image(32, 32);
        truncated->DrawChar(U'A', 0, 0, image, true);
    }
    auto from_bytes = FontFace::OpenBytes(vera, 32);
    ASSERT_NE(from_bytes, nullptr);
    EXPECT_EQ(from_bytes->CellHeight(), 38);
}

}  // namespace
}  // namespace font
