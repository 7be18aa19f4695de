// Kept texts: a label drawn once into an image and shown from it must look as the label drawn quad by
// quad, wherever it is shown, and must be drawn again whenever anything it is made from changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "rlib/tests/font_pixels_fixture.h"

namespace {

using font_pixels::FontPixelsTest;
using font_pixels::kSize;

// The largest difference of one channel between two frames.
int MaxDifference(const std::vector<gfx::Color>& a, const std::vector<gfx::Color>& b) {
    int most = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            most = std::max(most, std::abs(font_pixels::Channel(a[i], shift) - font_pixels::Channel(b[i], shift)));
        }
    }
    return a.size() == b.size() ? most : 256;
}

// Pixels where two frames differ by more than two steps of a channel. An image laid over in one blend
// instead of one blend a layer may differ by a rounding step anywhere; and the same text drawn quad by
// quad at two places a whole number of pixels apart already differs in a pixel or three, where a quad's
// edge runs through pixel centres and the sampling falls on a texel's edge (the arithmetic of positions
// rounds differently at another place). A wrong layer or blend changes hundreds.
int PixelsApart(const std::vector<gfx::Color>& a, const std::vector<gfx::Color>& b) {
    if (a.size() != b.size()) return 1 << 30;
    int apart = 0;
    for (size_t i = 0; i < a.size(); ++i) apart += MaxDifference({a[i]}, {b[i]}) > 2;
    return apart;
}
constexpr int kEdgePixels = 4;

int Lit(const std::vector<gfx::Color>& frame, gfx::Color background) {
    return static_cast<int>(std::count_if(frame.begin(), frame.end(), [&](gfx::Color c) { return c != background; }));
}

class KeptTextTest : public FontPixelsTest {
protected:
    void SetUp() override {
        FontPixelsTest::SetUp();
        if (HasFatalFailure()) return;
        StyleScaledLabels();
    }
    // The labels' style with the font scaled up, as labels are.
    void StyleScaledLabels() {
        StyleAsLabels();
        fonts.SetScale(0, 3.3f, 3.3f);
    }
    // Texts with their origins at whole pixels, kept or drawn quad by quad.
    std::vector<gfx::Color> Draw(gfx::Color background, bool keep, const std::u16string& text,
                                 const std::vector<std::pair<int, int>>& at) {
        return Frame(background, [&] {
            fonts.SetKeepImages(keep ? 1 : 0);
            for (auto [x, y] : at) fonts.DrawText(0, float(x) / kSize, float(y) / kSize, text.c_str());
            fonts.SetKeepImages(0);
        });
    }
};

TEST_F(KeptTextTest, AKeptTextLooksAsTheTextDrawnQuadByQuadOverAnyBackground) {
    const std::vector<std::pair<int, int>> at = {{10, 20}, {30, 90}, {120, 60}, {40, 200}};
    for (gfx::Color background : {0xFF000000u, 0xFF204060u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(background);
        const bool first_background = background == 0xFF000000u;
        const std::vector<gfx::Color> drawn = Draw(background, false, u"Año él", at);
        const uint32_t images = renderer->ImagesDrawn();
        // Without an image yet the text is drawn quad by quad (the same quads: the places are whole
        // pixels) and taken for an image; the next frame makes the image, one for all four places.
        if (first_background) {
            EXPECT_EQ(Draw(background, true, u"Año él", at), drawn);
            EXPECT_EQ(renderer->ImagesDrawn(), images);
        }
        const std::vector<gfx::Color> made = Draw(background, true, u"Año él", at);
        EXPECT_EQ(renderer->ImagesDrawn(), images + (first_background ? 1u : 0u));
        const std::vector<gfx::Color> shown = Draw(background, true, u"Año él", at);
        EXPECT_EQ(renderer->ImagesDrawn(), images + (first_background ? 1u : 0u));
        // Shown from the image: one quad a text, all in one draw.
        EXPECT_EQ(g_pDevice->Counters().drawCalls, 1u);
        EXPECT_EQ(g_pDevice->Counters().primitives, 2u * at.size());
        EXPECT_EQ(made, shown);
        EXPECT_LE(PixelsApart(drawn, shown), kEdgePixels);
        EXPECT_GT(Lit(shown, background), 1000);
    }
}

TEST_F(KeptTextTest, TheImagesOfAFrameAreMadeTogetherInTheNext) {
    const std::u16string texts[] = {u"uno", u"dos", u"tres", u"cuatro", u"cinco", u"seis"};
    auto frame = [&] {
        return Frame(0xFF204060, [&] {
            fonts.SetKeepImages(1);
            for (int i = 0; i < 6; ++i) fonts.DrawText(0, 10.0f / kSize, float(10 + 40 * i) / kSize, texts[i].c_str());
            fonts.SetKeepImages(0);
        });
    };
    const std::vector<gfx::Color> drawn = frame();
    EXPECT_EQ(renderer->ImagesDrawn(), 0u);
    frame();
    EXPECT_EQ(renderer->ImagesDrawn(), 6u);
    EXPECT_EQ(renderer->KeptImageCount(), 6u);
    const std::vector<gfx::Color> shown = frame();
    EXPECT_EQ(g_pDevice->Counters().drawCalls, 1u);
    EXPECT_LE(PixelsApart(drawn, shown), kEdgePixels);
    EXPECT_EQ(renderer->ImagesDrawn(), 6u);
}

TEST_F(KeptTextTest, TheSameImageShowsAtAnyPlaceAndAFractionOfAPixelIsRoundedAway) {
    Draw(0xFF000000, true, u"Hola", {{20, 30}});
    Draw(0xFF000000, true, u"Hola", {{20, 30}});
    ASSERT_EQ(renderer->ImagesDrawn(), 1u);
    const uint32_t images = renderer->ImagesDrawn();
    const std::vector<gfx::Color> moved = Draw(0xFF000000, true, u"Hola", {{57, 91}});
    EXPECT_EQ(renderer->ImagesDrawn(), images);
    EXPECT_LE(PixelsApart(moved, Draw(0xFF000000, false, u"Hola", {{57, 91}})), kEdgePixels);
    const std::vector<gfx::Color> fraction = Frame(0xFF000000, [&] {
        fonts.SetKeepImages(1);
        fonts.DrawText(0, 57.4f / kSize, 90.6f / kSize, u"Hola");
        fonts.SetKeepImages(0);
    });
    EXPECT_EQ(fraction, moved);
    EXPECT_EQ(renderer->ImagesDrawn(), images);
}

TEST_F(KeptTextTest, AnythingTheTextIsMadeOfDrawsANewImage) {
    const struct {
        const char* what;
        std::function<void(CFontManager&)> change;
        bool shows = true;  // whether the change shows in the picture
    } cases[] = {
        {"text colour", [](CFontManager& f) { f.SetTextColour(0xFF00FF00); }},
        {"text alpha", [](CFontManager& f) { f.SetTextColour(0x80FFFF00); }},
        {"box alpha", [](CFontManager& f) { f.SetBoxAlpha(0, 255); }},
        {"box colour", [](CFontManager& f) { f.SetBoxColour(0, 0x0000FF); }},
        {"no box", [](CFontManager& f) { f.SetBoxEnabled(0, 0); }},
        {"scale", [](CFontManager& f) { f.SetScale(0, 2.9f, 2.9f); }},
        {"no shadow", [](CFontManager& f) { f.SetShadow(0); }},
        {"no glow", [](CFontManager& f) { f.SetGlow(0); }},
        {"glyphs built again",
         [this](CFontManager& f) {
             ASSERT_TRUE(f.BuildFontTextures(0));
             StyleScaledLabels();
         },
         false},
        // Half as wide: the text's origin stays on a whole pixel and its glyphs narrow.
        {"viewport", [](CFontManager&) { g_pDevice->SetViewport({0, 0, 128, 256, 0.0f, 1.0f}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StyleScaledLabels();
        g_pDevice->SetViewport({0, 0, kSize, kSize, 0.0f, 1.0f});
        Draw(0xFF204060, true, u"Sí", {{40, 50}});
        const std::vector<gfx::Color> before = Draw(0xFF204060, true, u"Sí", {{40, 50}});
        const uint32_t images = renderer->ImagesDrawn();
        c.change(fonts);
        const std::vector<gfx::Color> drawn = Draw(0xFF204060, false, u"Sí", {{40, 50}});
        if (c.shows) { ASSERT_NE(drawn, before) << "the change shows"; }
        if (!c.shows) { ASSERT_LE(PixelsApart(drawn, before), kEdgePixels); }
        EXPECT_EQ(Draw(0xFF204060, true, u"Sí", {{40, 50}}), drawn) << "no stale image";
        const std::vector<gfx::Color> kept = Draw(0xFF204060, true, u"Sí", {{40, 50}});
        EXPECT_EQ(renderer->ImagesDrawn(), images + 1);
        EXPECT_LE(PixelsApart(kept, drawn), kEdgePixels);
    }
    // Another text, and one character more.
    const uint32_t images = renderer->ImagesDrawn();
    Draw(0xFF204060, true, u"Sí", {{40, 50}});
    Draw(0xFF204060, true, u"Sú", {{40, 50}});
    Draw(0xFF204060, true, u"Síí", {{40, 50}});
    Draw(0xFF204060, true, u"Sí", {{40, 50}});
    EXPECT_EQ(renderer->ImagesDrawn(), images + 2);
}

TEST_F(KeptTextTest, AtTheViewsEdgesTheImageIsCutAsTheTextIs) {
    const std::vector<std::pair<int, int>> at = {{-20, 30}, {200, 100}, {60, 240}, {100, -12}};
    const std::vector<gfx::Color> drawn = Draw(0xFF204060, false, u"Hola", at);
    Draw(0xFF204060, true, u"Hola", at);
    const std::vector<gfx::Color> kept = Draw(0xFF204060, true, u"Hola", at);
    EXPECT_LE(PixelsApart(kept, drawn), kEdgePixels);
    EXPECT_GT(Lit(kept, 0xFF204060), 1500);
}

TEST_F(KeptTextTest, ADeviceResetLetsTheImagesGoAndTheyAreMadeAgain) {
    const std::vector<gfx::Color> drawn = Draw(0xFF204060, false, u"Hola", {{30, 40}});
    Draw(0xFF204060, true, u"Hola", {{30, 40}});
    Draw(0xFF204060, true, u"Hola", {{30, 40}});
    ASSERT_EQ(renderer->KeptImageCount(), 1u);
    ASSERT_EQ(ResetDisplayDevice(), 0);
    EXPECT_EQ(renderer->KeptImageCount(), 0u);
    StyleScaledLabels();
    EXPECT_EQ(Draw(0xFF204060, true, u"Hola", {{30, 40}}), drawn);
    const std::vector<gfx::Color> shown = Draw(0xFF204060, true, u"Hola", {{30, 40}});
    EXPECT_EQ(renderer->KeptImageCount(), 1u);
    EXPECT_EQ(renderer->ImagesDrawn(), 2u);
    EXPECT_LE(PixelsApart(shown, drawn), kEdgePixels);
}

TEST_F(KeptTextTest, TextsUnderTheInverseBlendOrWithACaretAreNotKept) {
    fonts.SetInverseBlend(0, 1);
    const std::vector<gfx::Color> drawn = Draw(0xFF204060, false, u"Hola", {{30, 40}});
    EXPECT_EQ(Draw(0xFF204060, true, u"Hola", {{30, 40}}), drawn);
    EXPECT_EQ(renderer->KeptImageCount(), 0u);
    fonts.SetInverseBlend(0, 0);
    ScreenRect rect;
    fonts.SetKeepImages(1);
    Frame(0xFF000000, [&] { fonts.PlaceTextWithCaret(0.2f, 0.2f, u"Hola", &rect, 2); });
    fonts.SetKeepImages(0);
    EXPECT_EQ(renderer->KeptImageCount(), 0u);
}

}  // namespace
