#pragma once
// The list scene on the headless device with every manager it draws and picks through: textures, the draw
// manager, the font, the letter meshes, the camera, input, a frame timer on a test clock and the objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mindmap/object_manager.h"
#include "mindmap/tests/scene_test_support.h"
#include "platform/gfx/egl_headless_surface.h"
#include "rlib/camera_manager.h"
#include "rlib/display_device.h"
#include "rlib/draw_manager.h"
#include "rlib/font_manager.h"
#include "rlib/input_manager.h"
#include "rlib/mesh_font_manager.h"
#include "rlib/texture_manager.h"
#include "rlib/timer.h"

namespace scene_test {

inline uint32_t g_TestClockMs = 1000;
inline uint32_t TestClock() { return g_TestClockMs; }

class SceneDeviceFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    static constexpr gfx::Color kBackground = 0xFF406080;

    void SetUp() override {
        SetLesson({{u"uno", u"one"}, {u"dos", u"two"}, {u"tres", u"three"}});
        list = &MakeCurrentList();
        WriteLetterMeshes(20);
        ASSERT_TRUE(WriteBoxModel("cube.x", -1, -1, -1, 1, 1, 1));
        ASSERT_TRUE(WriteBoxModel("pictureframe.x", -0.5f, -0.5f, -0.05f, 0.5f, 0.5f, 0.05f));
        SceneObjects() = SceneObjectShared{};

        std::string error;
        surface = gfx::EglHeadlessSurface::Create(kWidth, kHeight, &error);
        ASSERT_TRUE(surface) << error;
        ASSERT_EQ(StartDisplayDevice(surface.get(), {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight}), 0);
        g_pTextureManager = new CTextureManager;
        g_pTextureManager->InitManager(g_pDevice);
        g_pDrawManager = new CDrawManager;
        g_pDrawManager->Init();
        g_Globals.SetFontFace1("Bitstream Vera Sans");
        g_pFontManager = new CFontManager;
        ASSERT_TRUE(g_pFontManager->InitManager());
        ASSERT_TRUE(g_pFontManager->BuildFontTextures(0));
        g_pMeshFontManager = new CMeshFontManager;
        g_pMeshFontManager->BuildGlyphs();
        g_TestClockMs = 1000;
        g_pTimer = new CTimer(&TestClock);
        g_pTimer->Init();
        g_pInputManager = new CInputManager;
        g_pInputManager->InitManager();
        g_pInputManager->SetCursorTracking(true);
        g_pCameraManager = new CCameraManager;
        g_pCameraManager->InitCamera(0.5f, 3.95f, 1.0f);
        g_pObjectManager = new CObjectManager;
        g_pObjectManager->Reset();
        g_pObjectManager->SetDrawShapes(true);
    }

    void TearDown() override {
        delete g_pObjectManager;
        g_pObjectManager = nullptr;
        delete g_pCameraManager;
        g_pCameraManager = nullptr;
        delete g_pInputManager;
        g_pInputManager = nullptr;
        delete g_pTimer;
        g_pTimer = nullptr;
        delete g_pMeshFontManager;
        g_pMeshFontManager = nullptr;
        if (g_pFontManager) g_pFontManager->ReleaseManager();
        delete g_pFontManager;
        g_pFontManager = nullptr;
        delete g_pDrawManager;
        g_pDrawManager = nullptr;
        delete g_pTextureManager;
        g_pTextureManager = nullptr;
        ClearDeviceObjectHooks();
        ReleaseDisplayDevice();
        surface.reset();
        g_Globals.InvalidateBuiltList();
        SceneObjects() = SceneObjectShared{};
    }

    // One frame as the screens run it: input and timer, camera, the scene drawn, then the pick and drag
    // pass, then this frame's input events forgotten.
    std::vector<gfx::Color> Frame(uint32_t ms = 16) {
        g_TestClockMs += ms;
        g_pTimer->FrameUpdate();
        g_pInputManager->Update();
        g_pCameraManager->FrameMove();
        g_pDevice->Clear(gfx::clear::Target | gfx::clear::ZBuffer, kBackground, 1.0f, 0);
        g_pDevice->BeginScene();
        g_pCameraManager->ApplyTransforms();
        g_pObjectManager->Render();
        g_pDevice->EndScene();
        std::vector<gfx::Color> pixels;
        EXPECT_TRUE(g_pDevice->ReadFrame(&pixels));
        g_pObjectManager->UpdateAndPick(3);
        g_pInputManager->ClearEvents();
        return pixels;
    }

    // Where a world point lands, in pixels.
    static gfx::Vec3 Project(gfx::Vec3 p) {
        g_pCameraManager->FrameMove();
        EXPECT_TRUE(g_pCameraManager->WorldToScreen(&p));
        return {p.x * kWidth, p.y * kHeight, 0};
    }

    void MoveCursor(gfx::Vec3 pixel) {
        g_pInputManager->OnCursorMoved(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    }
    void Press() { g_pInputManager->OnMouseButton(vk::LeftButton, true); }
    void Release() {
        g_pInputManager->OnMouseButton(vk::LeftButton, false);
        g_pInputManager->OnLeftButtonUp();
    }

    static gfx::Color At(const std::vector<gfx::Color>& pixels, int x, int y) {
        return pixels[static_cast<size_t>(y) * kWidth + x];
    }
    static int Red(gfx::Color c) { return (c >> 16) & 0xFF; }
    static int Green(gfx::Color c) { return (c >> 8) & 0xFF; }
    static int Blue(gfx::Color c) { return c & 0xFF; }

    InstallDir dir;
    ListRecord* list = nullptr;
    std::unique_ptr<gfx::EglHeadlessSurface> surface;
};

}  // namespace scene_test
