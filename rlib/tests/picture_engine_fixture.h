/*
 * Lets picture tests draw without a window and check the pixels that come out. SetUp builds
 * upwards, from surface to device to paths to managers, and TearDown takes the same steps down. A
 * test writes its pictures to disk, draws between BeginFrame and EndFrame, and then compares the
 * kept frame through Rgb and Near.
 */
#pragma once
// The headless device of a given size with the texture cache, draw manager, picture table and background
// pictures created as start-up creates them, in a fresh installation folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "data/globals.h"
#include "platform/gfx/egl_headless_surface.h"
#include "platform/image/picture.h"
#include "platform/image/picture_encoder.h"
#include "rlib/background_manager.h"
#include "rlib/display_device.h"
#include "rlib/draw_manager.h"
#include "rlib/engine_assembly_rlib.h"
#include "rlib/picture_manager.h"
#include "rlib/texture_manager.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

class PictureEngineTest : public ::testing::Test {
protected:
    // SetUp uses these two sizes for the surface and for both device rectangles, so a derived test
    // changes the screen by overriding them.
    virtual int Width() const { return 200; }
    virtual int Height() const { return 150; }

    void SetUp() override {
        std::string error;
        surface_ = gfx::EglHeadlessSurface::Create(Width(), Height(), &error);
        // A failed assertion leaves SetUp half done, yet googletest still runs TearDown, which
        // therefore has to cope with a missing draw manager.
        ASSERT_TRUE(surface_) << error;
        ASSERT_EQ(StartDisplayDevice(surface_.get(), {0, 0, Width(), Height()}, {0, 0, Width(), Height()}), 0);
        g_Globals.InitPaths();
        AddRlibManagers(engine_);
        Make({EngineManager::Texture, EngineManager::Draw, EngineManager::Picture, EngineManager::Background});
    }
    // The managers go before the device they draw with, and the device before the surface it was
    // started on.
    void TearDown() override {
        if (g_pDrawManager) g_pDrawManager->ReleaseManager();
        engine_.Destroy();
        ReleaseDisplayDevice();
        surface_.reset();
    }

    // Managers made and started through the engine assembly, in the program's orders.
    void Make(std::initializer_list<EngineManager> managers) {
        const EngineSelection which = EngineSelection::Only(managers);
        engine_.Create(which);
        engine_.Init(which);
    }

    // A picture of one colour (B, G, R, A), or of four quadrant colours, written as a lossless PNG.
    static image::Picture Solid(int w, int h, uint32_t argb) {
        image::Picture p;
        p.width = w;
        p.height = h;
        // The low byte goes first: 0xFF102030 is stored as 30 20 10 FF.
        for (int i = 0; i < w * h; ++i)
            p.bgra.insert(p.bgra.end(), {uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24)});
        return p;
    }
    static image::Picture Quadrants(int w, int h, uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br) {
        image::Picture p = Solid(w, h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Halves round down, so an odd middle row or column belongs to the bottom or
                // right: with h = 5 only rows 0 and 1 are top.
                const uint32_t c = y < h / 2 ? (x < w / 2 ? tl : tr) : (x < w / 2 ? bl : br);
                uint8_t* px = p.Pixel(x, y);
                px[0] = uint8_t(c);
                px[1] = uint8_t(c >> 8);
                px[2] = uint8_t(c >> 16);
                px[3] = uint8_t(c >> 24);
            }
        return p;
    }
    // The bytes are PNG whatever extension the path has; some tests store them under .jpg names.
    static void WritePng(const std::string& path, const image::Picture& picture) {
        testing_support::WriteBytes(path, image::EncodePng(picture));
    }

    void BeginFrame(uint32_t clearColour = 0xFF000000) {
        g_pDevice->Clear(gfx::clear::Target | gfx::clear::ZBuffer, clearColour, 1.0f, 0);
        g_pDevice->BeginScene();
    }
    void EndFrame() {
        g_pDevice->EndScene();
        g_pDevice->Present();
    }
    // The kept frame's pixel as 0xRRGGBB.
    static uint32_t Rgb(int x, int y) { return g_pDevice->ReadPixel(x, y) & 0xFFFFFF; }
    static bool Near(uint32_t a, uint32_t b, int tolerance = 3) {
        // Each colour channel must be within the tolerance by itself, and the top byte is ignored:
        // 0x102030 is near 0x132030 but not 0x142030.
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
        return true;
    }

    testing_support::TempInstallDir dir_;
    std::unique_ptr<gfx::EglHeadlessSurface> surface_;
    CEngineAssembly engine_;
};
