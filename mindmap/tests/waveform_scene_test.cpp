// A waveform in the scene on the headless device: its bars drawn where the camera projects them, the
// selected part green, and the pick position read as the fraction of its length under the mouse.
#include <gtest/gtest.h>

#include <cmath>

#include "mindmap/tests/scene_device_fixture.h"
#include "mindmap/waveform_object.h"

namespace {

using namespace scene_test;

class WaveformSceneTest : public SceneDeviceFixture {
protected:
    void SetUp() override {
        SceneDeviceFixture::SetUp();
        ASSERT_TRUE(waveform.Create(0, SceneObjectRow{&position, &alternate, &scale, &used, colour}, nullptr,
                                    nullptr));
        CWaveformData* data = waveform.GetWaveformData();
        for (int i = 0; i < 100; ++i) data->fMagnitudes[i] = 0.8f;
        data->nCount = 100;
    }
    // A frame of the waveform alone: drawn, then updated with the mouse where it is.
    std::vector<gfx::Color> Draw() {
        g_TestClockMs += 16;
        g_pTimer->FrameUpdate();
        g_pInputManager->Update();
        g_pCameraManager->FrameMove();
        waveform.Build(1.0f);
        g_pDevice->Clear(gfx::clear::Target | gfx::clear::ZBuffer, kBackground, 1.0f, 0);
        g_pDevice->BeginScene();
        g_pCameraManager->ApplyTransforms();
        waveform.Render();
        g_pDevice->EndScene();
        std::vector<gfx::Color> pixels;
        EXPECT_TRUE(g_pDevice->ReadFrame(&pixels));
        waveform.Update(1.0f);
        g_pInputManager->ClearEvents();
        return pixels;
    }
    // The world point at fraction u of the box's length and `up` above the centre line, on its front face.
    gfx::Vec3 Along(float u, float up) const {
        gfx::Vec3 min, max;
        waveform.GetBounds(0, &min, &max);
        return {position.x - (max.x - min.x) / 2 + u * (max.x - min.x), position.y + up, position.z + max.z};
    }

    Float3 position{0, 3.95f, 20}, alternate{}, scale{1, 1, 1};
    uint8_t used = 1;
    ArgbColour colour[2] = {};
    CWaveformObject waveform;
};

TEST_F(WaveformSceneTest, BarsAreWhiteAndTheSelectedPartGreen) {
    waveform.SetSelection(0.5f, 1.0f);
    const std::vector<gfx::Color> pixels = Draw();
    const gfx::Vec3 white = Project(Along(0.25f, 0.3f));
    const gfx::Vec3 green = Project(Along(0.8f, 0.3f));
    const gfx::Vec3 above = Project(Along(0.25f, 1.5f));
    const gfx::Color w = At(pixels, static_cast<int>(white.x), static_cast<int>(white.y));
    const gfx::Color g = At(pixels, static_cast<int>(green.x), static_cast<int>(green.y));
    EXPECT_GT(Red(w), 200);
    EXPECT_GT(Green(w), 200);
    EXPECT_GT(Blue(w), 200);
    EXPECT_LT(Red(g), 60);
    EXPECT_GT(Green(g), 200);
    EXPECT_EQ(At(pixels, static_cast<int>(above.x), static_cast<int>(above.y)), kBackground);
}

TEST_F(WaveformSceneTest, AWaveformOfNoMagnitudesDrawsNothing) {
    waveform.GetWaveformData()->nCount = 0;
    const std::vector<gfx::Color> pixels = Draw();
    for (gfx::Color c : pixels) ASSERT_EQ(c, kBackground);
}

// The pick position is the fraction of the length under the mouse, above the centre line as below it.
TEST_F(WaveformSceneTest, ThePickPositionIsTheFractionUnderTheMouse) {
    Draw();  // the box in the world
    for (float u : {0.1f, 0.5f, 0.75f}) {
        for (float up : {0.5f, -0.5f}) {
            SCOPED_TRACE(testing::Message() << u << ", " << up);
            MoveCursor(Project(Along(u, up)));
            Draw();
            Draw();
            ASSERT_TRUE(waveform.IsUnderMouse());
            EXPECT_NEAR(waveform.GetPickU(), u, 0.03f);
        }
    }
}

}  // namespace
