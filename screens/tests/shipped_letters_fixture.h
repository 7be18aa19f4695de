#pragma once
// The shipped lesson and its letter meshes on the headless device at 800x600, with the camera as the game
// screens reset it, for the tests of what the writing games draw: frames of 3D text lit from the camera,
// read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/language_manager.h"
#include "data/lesson_data.h"
#include "data/random.h"
#include "mindmap/mind_map_manager.h"
#include "mindmap/tests/headless_scene.h"
#include "mindmap/text3d_manager.h"
#include "rlib/camera_manager.h"
#include "rlib/display_device.h"

namespace shipped_letters {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr gfx::Color kBackground = 0xFF3060A0;  // the blue of the sky behind the board
constexpr int kLine = 9;

inline int Red(gfx::Color c) { return (c >> 16) & 0xFF; }
inline int Green(gfx::Color c) { return (c >> 8) & 0xFF; }
inline int Blue(gfx::Color c) { return c & 0xFF; }
inline int Distance(gfx::Color a, gfx::Color b) {
    return std::abs(Red(a) - Red(b)) + std::abs(Green(a) - Green(b)) + std::abs(Blue(a) - Blue(b));
}

// The decoys of a sentence board come from phrase 0, which a test writes.
inline int DecoyPhrase(int) { return 0; }

class ShippedLettersTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(TAVELION_APP_DIR);
        g_Globals.InitPaths();
        g_Globals.SetFontFolders("");
        FILE* f = std::fopen("text/lesson", "rb");
        const bool loaded = f && std::fread(&g_LessonData, sizeof(LessonData), 1, f) == 1;
        if (f) std::fclose(f);
        ASSERT_TRUE(loaded) << "no shipped lesson in " << TAVELION_APP_DIR;
        std::string error;
        ASSERT_TRUE(m_scene.Start({kWidth, kHeight, nullptr, false}, &error)) << error;
        // The camera as the game screens reset it.
        g_pCameraManager->BackToSavedView(0.01f);
        AddMindMapManagers(m_scene.Engine(), &DecoyPhrase);
        m_scene.Engine().Create(EngineSelection::Only({EngineManager::Text3D, EngineManager::MindMap}));
        g_LanguageManager.SetLanguage(kEditionLanguage);
        SeedRandom(3);
    }
    void TearDown() override {
        m_scene.Stop();
        std::memset(&g_LessonData, 0, sizeof g_LessonData);
        std::filesystem::current_path(m_previous);
    }

    // One frame of 3D text lit from the camera, read back.
    template <typename Draw>
    std::vector<gfx::Color> DrawFrame(Draw draw) {
        scene_test::HeadlessScene::BeginDrawing(kBackground);
        SetDefaultRenderStates();
        g_pText3DManager->SetRenderStates();
        gfx::Light light;
        light.type = gfx::LightType::Directional;
        light.diffuse = {1, 1, 1, 1};
        light.ambient = {0.3f, 0.3f, 0.3f, 1};
        light.direction = {0, 0, 1};
        g_pDevice->SetLight(0, light);
        g_pDevice->LightEnable(0, true);
        draw();
        g_pDevice->EndScene();
        std::vector<gfx::Color> pixels;
        EXPECT_TRUE(g_pDevice->ReadFrame(&pixels));
        return pixels;
    }

    static bool IsLetter(const std::vector<gfx::Color>& pixels, int x, int y) {
        return Distance(pixels[static_cast<size_t>(y) * kWidth + x], kBackground) > 24;
    }

    // The pixel column a world point lands in.
    static float Column(gfx::Vec3 p) {
        EXPECT_TRUE(g_pCameraManager->WorldToScreen(&p));
        return p.x * kWidth;
    }

    scene_test::HeadlessScene m_scene;
    std::filesystem::path m_previous;
};

}  // namespace shipped_letters
