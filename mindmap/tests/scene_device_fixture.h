#pragma once
// The list scene on the headless device with every manager it draws and picks through: textures, the draw
// manager, the font, the letter meshes, the camera, input, a frame timer on a test clock and the objects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "mindmap/object_manager.h"
#include "mindmap/tests/headless_scene.h"
#include "mindmap/tests/scene_test_support.h"
#include "mindmap/text3d_manager.h"
#include "rlib/display_device.h"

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

        g_TestClockMs = 1000;
        std::string error;
        ASSERT_TRUE(scene.Start({kWidth, kHeight, &TestClock, false}, &error)) << error;
        g_pObjectManager->SetDrawShapes(true);
    }

    void TearDown() override {
        scene.Stop();
        g_Globals.InvalidateBuiltList();
        SceneObjects() = SceneObjectShared{};
    }

    // One frame as the screens run it: input and timer, camera, the scene drawn, then the pick and drag
    // pass, then this frame's input events forgotten.
    std::vector<gfx::Color> Frame(uint32_t ms = 16) {
        g_TestClockMs += ms;
        HeadlessScene::BeginFrame(kBackground);
        g_pObjectManager->Render();
        g_pDevice->EndScene();
        std::vector<gfx::Color> pixels;
        EXPECT_TRUE(g_pDevice->ReadFrame(&pixels));
        g_pObjectManager->UpdateAndPick(3);
        g_pInputManager->ClearEvents();
        return pixels;
    }

    // A frame begun for 3D text, without the input pass: camera, the view cleared, the scene begun, the
    // standard states and the 3D text's own.
    static void BeginTextFrame() {
        HeadlessScene::BeginDrawing(kBackground);
        SetDefaultRenderStates();
        g_pText3DManager->SetRenderStates();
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
    // Pixels whose colour differs by more than the tolerance, summed over the channels (by default a step
    // of rounding).
    static int Differences(const std::vector<gfx::Color>& a, const std::vector<gfx::Color>& b, int tolerance = 3) {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            const int d = std::abs(Red(a[i]) - Red(b[i])) + std::abs(Green(a[i]) - Green(b[i])) +
                          std::abs(Blue(a[i]) - Blue(b[i]));
            if (d > tolerance) ++n;
        }
        return n;
    }
    // A white directional light in slot 0, so that turned faces shade differently from the fronts.
    static void DirectionalLight(gfx::Float3 direction, float ambient = 0) {
        gfx::Light light;
        light.type = gfx::LightType::Directional;
        light.diffuse = {1, 1, 1, 1};
        light.ambient = {ambient, ambient, ambient, 1};
        light.direction = direction;
        g_pDevice->SetLight(0, light);
        g_pDevice->LightEnable(0, true);
    }
    static int Red(gfx::Color c) { return (c >> 16) & 0xFF; }
    static int Green(gfx::Color c) { return (c >> 8) & 0xFF; }
    static int Blue(gfx::Color c) { return c & 0xFF; }

    InstallDir dir;
    ListRecord* list = nullptr;
    HeadlessScene scene;
};

}  // namespace scene_test
