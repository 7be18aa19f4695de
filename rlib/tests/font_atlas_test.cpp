/*
 * Checks that BuildFontAtlas packs the glyphs of a real TrueType face onto a fixed number of pages
 * without overlap, and that AtlasTexel puts coverage into the alpha bits of a page format. The
 * fixture's tests call Build first, then read the atlas arrays placed, pages and rects, which are
 * indexed by character code. Rectangles are fractions of a 256-pixel page. At 32 pixels the whole
 * character range has to fit; at 48 it has to run out of room and leave the last characters
 * unplaced.
 */
#include "rlib/font_atlas.h"

#include <gtest/gtest.h>

#include <string>

#include "data/interface_text.h"

namespace {

const char* const kVeraPath = "/usr/share/fonts/truetype/ttf-bitstream-vera/Vera.ttf";

// Rectangles are half open, so neighbours may share an edge: one ending at 0.5 and one starting at
// 0.5 do not overlap.
bool Overlap(const GlyphRect& a, const GlyphRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void ExpectEveryRectInsideItsPageAndApart(const FontAtlas& atlas) {
    for (int c = 0; c < 256; ++c) {
        // An unplaced character still reads as page 0, so it would be checked as if it lay there.
        if (!atlas.placed[c]) continue;
        SCOPED_TRACE(c);
        const GlyphRect& r = atlas.rects[c];
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, 1);
        EXPECT_LE(r.bottom, 1);
        EXPECT_LT(r.top, r.bottom);
        // A glyph may have no width, but the check above demands some height.
        EXPECT_LE(r.left, r.right);
        EXPECT_GE(atlas.pages[c], 0);
        EXPECT_LT(atlas.pages[c], kFontPageCount);
        // Starting at c + 1 compares a pair once. Rectangles without width are left out, since
        // Overlap would report one lying inside a neighbour.
        for (int d = c + 1; d < 256; ++d) {
            if (atlas.placed[d] && atlas.pages[d] == atlas.pages[c] && atlas.rects[d].right > atlas.rects[d].left &&
                r.right > r.left) {
                EXPECT_FALSE(Overlap(r, atlas.rects[d])) << "with " << d;
            }
        }
    }
}

class FontAtlasTest : public ::testing::Test {
protected:
    // Returns void because ASSERT_NE needs that. A fresh atlas is made for each call, so nothing
    // of an earlier layout remains.
    void Build(int pixel_height) {
        auto face = font::FontFace::OpenFile(kVeraPath, pixel_height);
        ASSERT_NE(face, nullptr) << "the test needs " << kVeraPath;
        atlas = std::make_unique<FontAtlas>();
        BuildFontAtlas(*face, kFontPageSize, kFontPageSize, *atlas);
    }
    std::unique_ptr<FontAtlas> atlas;
};

// The program's face at its size: every character of the lesson's range and of the interface texts has a
// rectangle inside its page.
TEST_F(FontAtlasTest, EveryLessonAndInterfaceCharacterHasARectangleOnItsPage) {
    Build(32);
    for (int c = kFirstAtlasChar; c <= kLastAtlasChar; ++c) EXPECT_TRUE(atlas->placed[c]) << c;
    ExpectEveryRectInsideItsPageAndApart(*atlas);

    // The interface texts and a few lesson-like texts, character by character through the low byte.
    CInterfaceText interface;
    interface.SetDefaultTexts();
    std::vector<std::u16string> texts{u"¿Dónde está la niña? ¡Qué año! Über", u"ÁÉÍÓÚÑÜ áéíóúñü"};
    for (int i = 0; i < kCaptionCount; ++i) {
        texts.push_back(interface.GetCaption(i));
        texts.push_back(interface.GetAltCaption(i));
    }
    for (int i = 0; i < kLabelCount; ++i) texts.push_back(interface.GetLabel(i));
    for (int i = 0; i < 4; ++i) texts.push_back(interface.GetSpareText(i));
    size_t characters = 0;
    for (const std::u16string& text : texts) {
        // The low byte picks the glyph, so characters up to U+00FF use their own code, such as
        // 0xF1 for ñ.
        for (char16_t c : text) {
            ASSERT_TRUE(atlas->placed[c & 0xFF]) << static_cast<int>(c) << " in " << texts.size();
            const GlyphRect& r = atlas->rects[c & 0xFF];
            EXPECT_GT(r.right, r.left) << static_cast<int>(c);
            EXPECT_GT(r.bottom, r.top) << static_cast<int>(c);
            ++characters;
        }
    }
    // Guards against the loops passing because the texts came back empty.
    EXPECT_GT(characters, 500u);

    int per_page[kFontPageCount] = {};
    // Unplaced characters would be counted on page 0, so this relies on the whole range having
    // been placed, as checked at the top.
    for (int c = kFirstAtlasChar; c <= kLastAtlasChar; ++c) ++per_page[atlas->pages[c]];
    for (int count : per_page) EXPECT_LE(count, kGlyphsPerPage);
    // Rows of 38 pixels and 4 of margin: six rows fit a page, so the first page ends by rows before 64.
    EXPECT_LT(per_page[0], kGlyphsPerPage);
    // Space is laid out first, in the corner left by the 4-pixel margin, and its bottom at 4 + 38
    // = 42 gives the row height. Six rows reach 4 + 6 * 42 = 256, the end of the page.
    EXPECT_FLOAT_EQ(atlas->rects[u' '].top, 4.0f / 256);
    EXPECT_FLOAT_EQ(atlas->rects[u' '].left, 4.0f / 256);
    EXPECT_FLOAT_EQ(atlas->rects[u' '].bottom, 42.0f / 256);
    // These codes lie outside the atlas range and keep an empty rectangle on page 0.
    for (int c : {0x00, 0x1F, 0xFF}) {
        EXPECT_FALSE(atlas->placed[c]);
        EXPECT_EQ(atlas->pages[c], 0);
        EXPECT_EQ(atlas->rects[c].right - atlas->rects[c].left, 0);
    }
}

TEST_F(FontAtlasTest, TheGlyphsInkLiesInsideItsRectangle) {
    Build(32);
    // Each placed glyph, drawn alone, puts its ink where its rectangle says, and that ink is on its page.
    auto face = font::FontFace::OpenFile(kVeraPath, 32);
    for (int c : {int{'A'}, int{'g'}, int{'W'}, 0xD1, 0xDA, 0xFE}) {
        SCOPED_TRACE(c);
        const GlyphRect& r = atlas->rects[c];
        // Adding 0.5 before the cast rounds to the nearest pixel, so a product like 3.9999 gives 4
        // rather than 3.
        int x = static_cast<int>(r.left * 256 + 0.5f), y = static_cast<int>(r.top * 256 + 0.5f);
        // The image has the page's size, so the same coordinates address both.
        font::CoverageImage alone(256, 256);
        face->DrawChar(static_cast<char32_t>(c), x, y, alone, true);
        const font::CoverageImage& page = atlas->images[atlas->pages[c]];
        int inked = 0;
        for (int py = y; py < static_cast<int>(r.bottom * 256 + 0.5f); ++py) {
            for (int px = x; px < static_cast<int>(r.right * 256 + 0.5f); ++px) {
                // Equality also rules out ink from a neighbour, which would be on the page but not
                // in the image of the glyph alone.
                ASSERT_EQ(page.At(px, py), alone.At(px, py)) << px << "," << py;
                inked += alone.At(px, py) != 0;
            }
        }
        // Without this, two blank areas would compare equal and pass.
        EXPECT_GT(inked, 20);
    }
}

TEST_F(FontAtlasTest, ALargerFaceFillsPagesByRowsAndNeverDrawsOffThem) {
    Build(48);
    ExpectEveryRectInsideItsPageAndApart(*atlas);
    EXPECT_TRUE(atlas->placed[u' ']);
    int placed = 0;
    // Adds up the flags, so a placed character counts as one.
    for (int c = kFirstAtlasChar; c <= kLastAtlasChar; ++c) placed += atlas->placed[c];
    EXPECT_LT(placed, kLastAtlasChar - kFirstAtlasChar + 1);  // four pages cannot hold them all
    EXPECT_EQ(atlas->pages[kLastAtlasChar], 0);  // the characters left over stay unplaced
    EXPECT_FALSE(atlas->placed[kLastAtlasChar]);
}

TEST(FontAtlasTexels, CoverageGoesIntoTheAlpha) {
    // In the 4-bit format 15 / 16 is 0 and gives texel 0, while 16 gives alpha 1 and white colour
    // bits, 0x1FFF. In the 1-bit format a coverage of 1 already sets the alpha bit, with black
    // colour bits.
    struct Case {
        PageFormat format;
        uint8_t coverage;
        uint32_t texel;
    } cases[] = {
        {PageFormat::kA8R8G8B8, 0, 0},         {PageFormat::kA8R8G8B8, 0xC8, 0xC8000000},
        {PageFormat::kA4R4G4B4, 15, 0},        {PageFormat::kA4R4G4B4, 16, 0x1FFF},
        {PageFormat::kA4R4G4B4, 255, 0xFFFF},  {PageFormat::kA1R5G5B5, 0, 0},
        {PageFormat::kA1R5G5B5, 1, 0x8000},
    };
    for (const Case& c : cases) EXPECT_EQ(AtlasTexel(c.format, c.coverage), c.texel) << int(c.coverage);
}

}  // namespace
