// Texts drawn on the headless device and read back, each pixel checked against the glyph's own coverage.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rlib/tests/font_pixels_fixture.h"
#include "tests/support/file_bytes.h"

namespace {

using font_pixels::Channel;
using font_pixels::FontPixelsTest;
using font_pixels::kOneToOne;
using font_pixels::kSize;

TEST_F(FontPixelsTest, ALineOfTextCoversThePixelsItsGlyphsCover) {
    fonts.SetTextColour(0xFFFFFFFF);
    // On one page, and across pages 0, 1 and 3 (capitals, small letters, accented small letters).
    for (const std::u16string& text : {std::u16string(u"HOLA"), std::u16string(u"Año él")}) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        std::vector<gfx::Color> frame =
            Frame(0xFF000000, [&] { fonts.DrawText(0, 16.0f / kSize, 20.0f / kSize, text.c_str()); });
        font::CoverageImage expected = Coverage(text, 16, 20);
        int lit = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                int coverage = expected.At(x, y);
                int want = coverage >= 8 ? coverage : 0;  // the standard alpha test drops the faintest edges
                gfx::Color got = frame[static_cast<size_t>(y) * kSize + x];
                ASSERT_NEAR(Channel(got, 16), want, 2) << x << "," << y;
                ASSERT_NEAR(Channel(got, 0), want, 2) << x << "," << y;
                lit += want > 0;
            }
        }
        EXPECT_GT(lit, 300);
    }
}

// Pages are joined on a sheet only once a text draws from them: a screen without texts holds no sheet.
TEST_F(FontPixelsTest, TheSheetIsMadeByTheFirstTextDrawnFromIt) {
    EXPECT_EQ(renderer->SheetTexturesMade(), 0);
    fonts.SetTextColour(0xFFFFFFFF);
    Frame(0xFF000000, [&] { fonts.DrawText(0, 16.0f / kSize, 20.0f / kSize, u"HOLA"); });
    EXPECT_EQ(renderer->SheetTexturesMade(), 1);
}

TEST_F(FontPixelsTest, LabelsWithBoxesOverGlyphsOfSeveralPagesAreOneDraw) {
    // As the list scene draws its word labels, one after another.
    StyleAsLabels();
    auto labels = [&] {
        for (int i = 0; i < 40; ++i) fonts.DrawTextCentred(0, u"Año Él", 0.1f + 0.02f * (i % 40), 0.05f + 0.02f * i);
    };
    std::vector<gfx::Color> joined = Frame(0xFF000000, labels);
    EXPECT_EQ(g_pDevice->Counters().drawCalls, 1u);
    // Drawn one label at a time, each a draw of its own, the picture is the same.
    std::vector<gfx::Color> apart = Frame(0xFF000000, [&] {
        for (int i = 0; i < 40; ++i) {
            fonts.DrawTextCentred(0, u"Año Él", 0.1f + 0.02f * (i % 40), 0.05f + 0.02f * i);
            g_pDevice->DrawJoined();
        }
    });
    EXPECT_EQ(g_pDevice->Counters().drawCalls, 40u);
    EXPECT_EQ(joined, apart);
    EXPECT_GT(std::count_if(joined.begin(), joined.end(), [](gfx::Color c) { return c != 0xFF000000u; }), 2000);
}

TEST_F(FontPixelsTest, ASpaceCostsNoTrianglesAndChangesNoPixel) {
    fonts.SetShadow(1);
    fonts.SetGlow(1);
    fonts.SetTextColour(0xFFFFFFFF);
    std::vector<gfx::Color> spaced = Frame(0xFF204060, [&] { fonts.DrawText(0, 0.1f, 0.2f, u"a b"); });
    // Shadow, glow and glyph for each letter; the space draws nothing.
    EXPECT_EQ(g_pDevice->Counters().primitives, 2u * 2 * 3);
    float a = 0, space = 0, h = 0;
    fonts.MeasureText(0, u"a", &a, &h);
    fonts.MeasureText(0, u" ", &space, &h);
    std::vector<gfx::Color> apart = Frame(0xFF204060, [&] {
        fonts.DrawText(0, 0.1f, 0.2f, u"a");
        fonts.DrawText(0, 0.1f + a + space, 0.2f, u"b");
    });
    EXPECT_EQ(spaced, apart);
    // Under the inverse blend a space's quads are drawn: alpha 0 there gives the full colour.
    fonts.SetInverseBlend(0, 1);
    Frame(0xFF204060, [&] { fonts.DrawText(0, 0.1f, 0.2f, u"a b"); });
    EXPECT_EQ(g_pDevice->Counters().primitives, 3u * 2 * 3);
}

TEST_F(FontPixelsTest, TheBoxLiesBehindTheTextInItsColourAndAlpha) {
    fonts.SetTextColour(0xFFFFFFFF);
    fonts.SetBoxEnabled(0, 1);
    fonts.SetBoxColour(0, 0x0000FF);
    fonts.SetBoxAlpha(0, 0x80);
    float w = 0, h = 0;
    fonts.MeasureText(0, u"HOLA", &w, &h);
    std::vector<gfx::Color> frame = Frame(0xFF000000, [&] { fonts.DrawText(0, 0.125f, 0.25f, u"HOLA"); });
    const int left = 32, top = 64, right = left + static_cast<int>(w * kSize + 0.5f),
              bottom = top + static_cast<int>(h * kSize + 0.5f);
    ASSERT_EQ(bottom - top, 38);  // the cell height
    font::CoverageImage text = Coverage(u"HOLA", left, top);
    for (int y = top - 3; y < bottom + 3; ++y) {
        for (int x = left - 3; x < right + 3; ++x) {
            gfx::Color got = frame[static_cast<size_t>(y) * kSize + x];
            bool in_box = x >= left && x < right && y >= top && y < bottom;
            if (!in_box) {
                ASSERT_EQ(got & 0xFFFFFF, 0u) << x << "," << y;
            } else if (text.At(x, y) == 0) {
                ASSERT_NEAR(Channel(got, 0), 0x80, 2) << x << "," << y;
                ASSERT_EQ(Channel(got, 16), 0) << x << "," << y;
            }
        }
    }
}

TEST_F(FontPixelsTest, TheShadowDarkensOnePixelRightAndDown) {
    fonts.SetTextColour(0xFFFFFFFF);
    fonts.SetShadow(1);
    std::vector<gfx::Color> frame = Frame(0xFF808080, [&] { fonts.DrawText(0, 0.25f, 0.25f, u"I"); });
    font::CoverageImage glyph = Coverage(u"I", 64, 64);
    int shaded = 0;
    for (int y = 60; y < 110; ++y) {
        for (int x = 60; x < 90; ++x) {
            int own = glyph.At(x, y), shadow = glyph.At(x - 1, y - 1);
            if (own != 0) continue;  // the glyph itself covers its shadow
            int want = shadow >= 8 ? 0x80 * (255 - shadow) / 255 : 0x80;
            ASSERT_NEAR(Channel(frame[static_cast<size_t>(y) * kSize + x], 8), want, 2) << x << "," << y;
            shaded += want < 0x70;
        }
    }
    EXPECT_GT(shaded, 20);  // the stem's right side and its foot
}

TEST_F(FontPixelsTest, TheCaretIsTheUnderscoreInTheCaretColour) {
    fonts.SetCaretColour(0xFF00FF00);
    ScreenRect rect;
    std::vector<gfx::Color> frame =
        Frame(0xFF000000, [&] { fonts.PlaceTextWithCaret(0.5f, 0.5f, u"", &rect, 0); });
    const GlyphRect& space = fonts.GetSlot(0).glyph_rects[u' '];
    const int width = static_cast<int>((space.right - space.left) * kSize + 0.5f);
    // The caret quad is a space wide and shows the underscore's texels squeezed into it: a bar on the
    // underscore's rows.
    font::CoverageImage underscore(kSize, kSize);
    face->DrawChar(u'_', 128, 128, underscore, false);
    const int middle = 128 + face->MeasureChar(u'_').width / 2;
    int green = 0;
    for (int y = 120; y < 180; ++y) {
        int row_coverage = underscore.At(middle, y);
        for (int x = 120; x < 180; ++x) {
            gfx::Color got = frame[static_cast<size_t>(y) * kSize + x];
            ASSERT_EQ(Channel(got, 16), 0);
            ASSERT_EQ(Channel(got, 0), 0);
            bool inside = x >= 128 + 1 && x < 128 + width - 1;  // clear of the bar's rounded ends
            bool outside = x < 128 || x >= 128 + width;
            if (outside || row_coverage == 0) {
                ASSERT_EQ(Channel(got, 8), 0) << x << "," << y;
            } else if (inside && row_coverage > 200) {
                ASSERT_GT(Channel(got, 8), 180) << x << "," << y;
                ++green;
            }
        }
    }
    EXPECT_GT(green, 10);
}

TEST_F(FontPixelsTest, TextDrawsTheSameAfterADeviceReset) {
    fonts.SetTextColour(0xFFFFFFFF);
    auto draw = [&] { fonts.DrawText(0, 0.1f, 0.1f, u"Año"); };
    std::vector<gfx::Color> before = Frame(0xFF000000, draw);
    // The reset releases every default-pool object first; the font holds none (its quads go to the
    // device from its own memory), and its pages and their sheet are managed.
    ASSERT_EQ(ResetDisplayDevice(), 0);
    EXPECT_EQ(g_pDevice->DefaultPoolObjectCount(), 0);
    std::vector<gfx::Color> after = Frame(0xFF000000, draw);
    EXPECT_EQ(before, after);
    EXPECT_GT(std::count_if(after.begin(), after.end(), [](gfx::Color c) { return (c & 0xFF) > 0x80; }), 50);
}

// The 32-bit pages are black with the coverage in the alpha: the device keeps them, and the sheet joining
// them, as one byte of alpha a texel, and labels over glyphs of every page draw the same pixels as from
// four-byte texels.
TEST_F(FontPixelsTest, PagesKeptAsOneByteOfAlphaDrawTheSamePixelsAsFourByteOnes) {
    const std::u16string text = u"Año ¿Qué? ÿñ {z} ~";
    std::vector<int> pages;
    for (char16_t c : text) pages.push_back(fonts.GetSlot(0).glyph_page[c & 0xFF]);
    ASSERT_GT(*std::max_element(pages.begin(), pages.end()), *std::min_element(pages.begin(), pages.end()));
    const auto labels = [&] {
        StyleAsLabels();
        fonts.SetScale(0, 2.0f, 2.0f);
        return Frame(0xFF204060, [&] {
            fonts.DrawText(0, 0.05f, 0.1f, text.c_str());
            fonts.SetBoxEnabled(0, 0);
            fonts.SetTextColour(0x80FF8040);
            fonts.DrawText(0, 0.05f, 0.5f, text.c_str());
        });
    };
    ASSERT_TRUE(g_TextureFormats.a8);
    for (int page : fonts.GetSlot(0).page_textures) {
        ASSERT_NE(g_pTextureManager->GetTexture(page), nullptr);
        EXPECT_EQ(g_pTextureManager->GetTexture(page)->GetFormat(), gfx::Format::A8);
    }
    const std::vector<gfx::Color> narrow = labels();
    EXPECT_EQ(renderer->SheetTexturesMade(), 1);

    // The same with four bytes a texel, as a device without the one-byte format keeps them.
    fonts.ReleaseManager();
    g_TextureFormats.a8 = false;
    renderer = std::make_unique<DeviceFontRenderer>();
    fonts.SetRenderer(renderer.get());
    ASSERT_TRUE(fonts.InitManager());
    ASSERT_TRUE(fonts.BuildFontTextures(0));
    g_TextureFormats.a8 = true;
    EXPECT_EQ(g_pTextureManager->GetTexture(fonts.GetSlot(0).page_textures[0])->GetFormat(), gfx::Format::A8R8G8B8);
    const std::vector<gfx::Color> wide = labels();
    EXPECT_EQ(narrow, wide);
    EXPECT_GT(std::count_if(wide.begin(), wide.end(), [](gfx::Color c) { return (c & 0xFFFFFF) == 0xFFFF00; }), 100);
}

TEST_F(FontPixelsTest, PagesHoldTheAtlasCoverageInTheirAlpha) {
    FontAtlas atlas;
    BuildFontAtlas(*face, kFontPageSize, kFontPageSize, atlas);
    const std::string path = ::testing::TempDir() + "font_page.alpha";
    for (int page = 0; page < kFontPageCount; ++page) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(fonts.SaveAlphaFile(path.c_str(), fonts.GetSlot(0).page_textures[page]));
        EXPECT_EQ(testing_support::ReadBytes(path), atlas.images[page].pixels);
    }
}

}  // namespace

namespace {

// The states text is drawn with can be set on their own for a slot: lit, the diffuse colour, no filtering,
// and the slot's inverse blend.
TEST_F(FontPixelsTest, TextStatesOfASlot) {
    fonts.SetInverseBlend(2, 1);
    fonts.SetTextStates(2);
    using gfx::RenderState;
    using gfx::StageState;
    EXPECT_EQ(g_pDevice->GetRenderState(RenderState::Lighting), 1u);
    EXPECT_EQ(g_pDevice->GetRenderState(RenderState::SpecularEnable), 1u);
    EXPECT_EQ(g_pDevice->GetRenderState(RenderState::SrcBlend), gfx::ToValue(gfx::BlendFactor::InvSrcAlpha));
    EXPECT_EQ(g_pDevice->GetRenderState(RenderState::DestBlend), gfx::ToValue(gfx::BlendFactor::SrcAlpha));
    EXPECT_EQ(g_pDevice->GetTextureStageState(0, StageState::ColorOp), gfx::ToValue(gfx::StageOp::SelectArg1));
    EXPECT_EQ(g_pDevice->GetTextureStageState(0, StageState::MagFilter), gfx::ToValue(gfx::TextureFilter::Point));
    fonts.SetTextStates(0);  // the standard blend again
    EXPECT_EQ(g_pDevice->GetRenderState(RenderState::SrcBlend), gfx::ToValue(gfx::BlendFactor::SrcAlpha));
}

}  // namespace
