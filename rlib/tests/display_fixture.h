/*
 * Gives each test a fresh device on a 64x48 headless surface and takes it down afterwards: the
 * hooks go first, then the device, then the surface it draws on.
 */
#pragma once
// A display device started on the headless surface, as start-up does on the scene view.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gfx/egl_headless_surface.h"
#include "rlib/display_device.h"

class DisplayFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override {
        std::string error;
        surface_ = gfx::EglHeadlessSurface::Create(kWidth, kHeight, &error);
        ASSERT_TRUE(surface_) << error;
        // The second rectangle is the view's place on the screen, the same size at offset 100,50.
        ASSERT_EQ(StartDisplayDevice(surface_.get(), {0, 0, kWidth, kHeight}, {100, 50, 100 + kWidth, 50 + kHeight}), 0);
        ASSERT_NE(g_pDevice, nullptr);
    }
    void TearDown() override {
        ClearDeviceObjectHooks();
        ReleaseDisplayDevice();
        surface_.reset();
    }

    std::unique_ptr<gfx::EglHeadlessSurface> surface_;
};
