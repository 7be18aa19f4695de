/*
 * Draws background pictures through the engine fixture and reads pixels back from the finished
 * frame, then checks the light manager's stored values and what it sends to the device. A
 * background goes from a file to a numbered slot, from there to a texture id, and then to the
 * screen between BeginFrame and EndFrame. The lights start from InitManager's values, are rebuilt
 * by PlaceAtCamera from the global camera, and reach the device through Apply.
 */
#include <cmath>

#include "rlib/camera_manager.h"
#include "rlib/light_manager.h"
#include "rlib/tests/picture_engine_fixture.h"

using BackgroundTest = PictureEngineTest;

TEST_F(BackgroundTest, BackgroundCoversTheWholeViewCroppingOnePercent) {
    // A picture with a red outermost texel all round and green inside: the 1% crop keeps the red out (an
    // uncropped picture would show it in the corner pixels).
    image::Picture picture = Solid(200, 200, 0xFF00FF00);
    // The crop takes 1% of 200, two texels, off each side, so a red border one texel wide falls
    // wholly outside it. Byte 2 of a pixel is red and byte 1 green.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (x < 1 || y < 1 || x >= 199 || y >= 199) picture.Pixel(x, y)[2] = 255, picture.Pixel(x, y)[1] = 0;
    WritePng("common/backgr1.jpg", picture);
    g_pBackgroundManager->LoadPicture(kMainMenuBackground, "backgr1.jpg");
    ASSERT_GE(g_pBackgroundManager->GetTextureId(kMainMenuBackground), 0);
    BeginFrame();
    g_pBackgroundManager->DrawPicture(kMainMenuBackground);
    g_pBackgroundManager->DrawPicture(3);  // empty: draws nothing
    EndFrame();
    for (auto [x, y] : {std::pair{0, 0}, std::pair{199, 0}, std::pair{0, 149}, std::pair{199, 149}, std::pair{100, 75}})
        EXPECT_EQ(Rgb(x, y), 0x00FF00u) << x << "," << y;
}

TEST_F(BackgroundTest, SlotsKeepShortNamesAndReleaseTheirTexture) {
    const std::string name = std::string(36, 'b') + ".png";  // 40 characters
    WritePng("common/" + name, Solid(4, 4, 0xFF112233));
    g_pBackgroundManager->LoadPicture(5, name.c_str());
    // The slot keeps the last 31 characters of a longer name: 40 minus 31 drops the first 9, and
    // the extension survives.
    EXPECT_EQ(std::string(g_pBackgroundManager->GetName(5)), name.substr(9));
    const int id = g_pBackgroundManager->GetTextureId(5);
    ASSERT_GE(id, 0);
    EXPECT_EQ(g_pBackgroundManager->ReleasePicture(5), 0);
    EXPECT_EQ(g_pTextureManager->GetTexture(id), nullptr);
    EXPECT_EQ(g_pBackgroundManager->ReleasePicture(5), -1);
    g_pBackgroundManager->LoadPicture(6, "missing.jpg");
    EXPECT_EQ(g_pBackgroundManager->GetTextureId(6), -1);
}

using LightTest = PictureEngineTest;

TEST_F(LightTest, LightsFollowTheLookAtPointAndReachTheDevice) {
    CLightManager lights;
    ASSERT_TRUE(lights.InitManager());
    const gfx::Light& spot = lights.GetLight(0).light;
    EXPECT_EQ(spot.type, gfx::LightType::Spot);
    EXPECT_NEAR(spot.direction.x, 10 / std::sqrt(104.0f), 1e-6);
    EXPECT_FLOAT_EQ(spot.range, 1000);
    EXPECT_FLOAT_EQ(spot.theta, 3.141592f);
    EXPECT_FLOAT_EQ(spot.phi, 6.283184f);
    EXPECT_NEAR(lights.GetLight(1).light.direction.x, -10 / std::sqrt(104.0f), 1e-6);

    // The scene's camera looking at (25, 4, 30).
    engine_.Create(EngineSelection::Only({EngineManager::Camera}));
    // The x fraction 0.5125 of a map from -1000 to 1000 gives x 25, and the look-at depth is ten
    // times the last argument. The camera can go right after PlaceAtCamera, since the lights hold
    // their own values by then.
    g_pCameraManager->InitCamera((25.0f + 1000) / 2000, 4, 3);
    lights.PlaceAtCamera(3);
    engine_.Destroy(EngineSelection::Only({EngineManager::Camera}));
    EXPECT_EQ(lights.GetScreenTag(), 3);
    const gfx::Light& point = lights.GetLight(0).light;
    EXPECT_EQ(point.type, gfx::LightType::Point);
    EXPECT_NEAR(point.position.x, 25, 1e-3);
    EXPECT_FLOAT_EQ(point.position.y, 0);
    EXPECT_FLOAT_EQ(point.range, 1100);
    EXPECT_FLOAT_EQ(point.attenuation0, 1);
    EXPECT_FLOAT_EQ(point.attenuation1, 0);
    const gfx::Light& sun = lights.GetLight(1).light;
    // The sun's direction is (25, 2, 1500) scaled to length 1, so z comes out just below 1.
    const float length = std::sqrt(25.0f * 25 + 2 * 2 + 1500.0f * 1500);
    EXPECT_EQ(sun.type, gfx::LightType::Directional);
    EXPECT_NEAR(sun.direction.x, 25 / length, 1e-6);
    EXPECT_NEAR(sun.direction.y, 2 / length, 1e-6);
    EXPECT_NEAR(sun.direction.z, 1500 / length, 1e-6);
    EXPECT_FLOAT_EQ(sun.range, 2000);

    for (int i = 0; i < 4; ++i) g_pDevice->LightEnable(i, i >= 2);  // whatever was there before
    lights.Apply();
    gfx::Light onDevice;
    ASSERT_TRUE(g_pDevice->GetLight(1, &onDevice));
    EXPECT_NEAR(onDevice.direction.z, 1500 / length, 1e-6);
    EXPECT_TRUE(g_pDevice->IsLightEnabled(0));
    EXPECT_TRUE(g_pDevice->IsLightEnabled(1));
    EXPECT_TRUE(g_pDevice->IsLightEnabled(2));  // lights 2 and 3 are never touched
}
