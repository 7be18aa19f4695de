#pragma once
// The font on the headless device, drawn and read back. The font is scaled so that one texel of a page is
// one pixel of the 256x256 view, so every drawn pixel can be checked against the glyph's own coverage.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "platform/font/font_face.h"
#include "platform/font/font_registry.h"
#include "platform/gfx/egl_headless_surface.h"
#include "rlib/device_font_renderer.h"
#include "rlib/display_device.h"
#include "rlib/engine_assembly_rlib.h"
#include "rlib/font_manager.h"
#include "rlib/texture_manager.h"

namespace font_pixels {

inline constexpr int kSize = 256;
inline constexpr float kOneToOne = 1 / 0.175f;  // SetScale factor that maps a page texel to a pixel

inline int Channel(gfx::Color c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

class FontPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        surface = gfx::EglHeadlessSurface::Create(kSize, kSize, &error);
        ASSERT_TRUE(surface) << error;
        ASSERT_EQ(StartDisplayDevice(surface.get(), {0, 0, kSize, kSize}, {0, 0, kSize, kSize}), 0);
        AddRlibManagers(engine);
        engine.Create(EngineSelection::Only({EngineManager::Texture}));
        engine.Init(EngineSelection::Only({EngineManager::Texture}));
        g_Globals.SetFontFace1("Bitstream Vera Sans");
        renderer = std::make_unique<DeviceFontRenderer>();
        fonts.SetRenderer(renderer.get());
        ASSERT_TRUE(fonts.InitManager());
        ASSERT_TRUE(fonts.BuildFontTextures(0));
        fonts.SetScale(0, kOneToOne, kOneToOne);
        face = font::FontFace::OpenFile(font::FindFontFile("Bitstream Vera Sans"), 32);
        ASSERT_NE(face, nullptr);
    }
    void TearDown() override {
        fonts.ReleaseManager();
        renderer.reset();
        engine.Destroy();
        ReleaseDisplayDevice();
        surface.reset();
    }

    // As the list scene draws its word labels: a box, shadow and glow.
    void StyleAsLabels() {
        fonts.SetShadow(1);
        fonts.SetGlow(1);
        fonts.SetTextColour(0xFFFFFF00);
        fonts.SetBoxEnabled(0, 1);
        fonts.SetBoxColour(0, 0xFFFFFF);
        fonts.SetBoxAlpha(0, 32);
    }

    // One frame over a clear colour: the drawing happens in `draw`; the result is read back.
    template <typename Draw>
    std::vector<gfx::Color> Frame(gfx::Color clear, Draw draw) {
        g_pDevice->Clear(gfx::clear::Target | gfx::clear::ZBuffer, clear, 1.0f, 0);
        g_pDevice->BeginScene();
        draw();
        g_pDevice->EndScene();
        std::vector<gfx::Color> frame;
        EXPECT_TRUE(g_pDevice->ReadFrame(&frame));
        return frame;
    }

    // The coverage a glyph drawn with its cell at (x, y) gives each pixel.
    font::CoverageImage Coverage(const std::u16string& text, int x, int y) const {
        font::CoverageImage image(kSize, kSize);
        for (char16_t c : text) {
            face->DrawChar(c, x, y, image, false);
            x += face->MeasureChar(c).width;
        }
        return image;
    }

    std::unique_ptr<gfx::EglHeadlessSurface> surface;
    CEngineAssembly engine;
    std::unique_ptr<DeviceFontRenderer> renderer;
    CFontManager fonts;
    std::unique_ptr<font::FontFace> face;
};

}  // namespace font_pixels
