// The waveform pair under the mouse on the headless device: a click plays from the point clicked to the
// end, a drag to the right selects a part without playing it and a click inside then plays that part, a
// drag to the left plays from where the button came up.
#include "screens/waveform_pair.h"

#include <gtest/gtest.h>

#include "mindmap/tests/scene_device_fixture.h"

namespace {

using namespace scene_test;

class WaveformPairTest : public SceneDeviceFixture {
protected:
    void SetUp() override {
        SceneDeviceFixture::SetUp();
        pair.Reset(kPronunciationScreenId);
        CWaveformData* data = pair.GetWaveformData(CWaveformPair::kNative);
        for (int i = 0; i < 200; ++i) data->fMagnitudes[i] = 0.9f;
        data->nCount = 200;
        pair.Enable();
        Frame();
    }
    // A frame of the screen's order: input, camera, the pair drawn, then its mouse handling.
    void Frame() {
        g_TestClockMs += 16;
        g_pTimer->FrameUpdate();
        g_pInputManager->Update();
        g_pCameraManager->FrameMove();
        g_pDevice->Clear(gfx::clear::Target | gfx::clear::ZBuffer, kBackground, 1.0f, 0);
        g_pDevice->BeginScene();
        g_pCameraManager->ApplyTransforms();
        pair.Render(g_pCameraManager->GetLookAt()->x);
        g_pDevice->EndScene();
        pair.HandleInput(1.0f);
        g_pInputManager->ClearEvents();
    }
    // The pixel over fraction u of the native waveform, a little above its centre line.
    gfx::Vec3 Over(float u) {
        gfx::Vec3 min, max;
        pair.GetWaveform(CWaveformPair::kNative)->GetBounds(0, &min, &max);
        const float length = max.x - min.x;
        const float x = g_pCameraManager->GetLookAt()->x - length / 2 + u * length;
        return Project({x, 4.3f, 10 + max.z});
    }
    void MoveTo(float u) {
        MoveCursor(Over(u));
        Frame();
    }
    CWaveformObject& Native() { return *pair.GetWaveform(CWaveformPair::kNative); }

    CWaveformPair pair;
};

TEST_F(WaveformPairTest, AClickPlaysFromThePointToTheEnd) {
    MoveTo(0.75f);
    Frame();
    ASSERT_TRUE(Native().IsUnderMouse());
    Press();
    Frame();
    Release();
    Frame();
    EXPECT_TRUE(pair.WasNativeClicked());
    EXPECT_NEAR(Native().GetSelectionStart(), 0.75f, 0.03f);
    EXPECT_NEAR(Native().GetPlayLength(), 0.25f, 0.03f);
    EXPECT_FALSE(pair.WasRecordingClicked());
    Frame();
    EXPECT_FALSE(pair.WasNativeClicked());  // for the frame of the click only
}

// A click whose press and release reach the program between two polls (a touchpad tap, a click sent by a
// tool), also one that moves the pointer there in the same instant, plays as a slow click does.
TEST_F(WaveformPairTest, QuickClicksInTurnEachPlayFromTheirPoint) {
    for (const float u : {0.75f, 0.25f, 0.5f, 0.9f}) {
        MoveCursor(Over(u));
        Press();
        Release();
        bool clicked = false;
        for (int frame = 0; frame < 2; ++frame) {
            Frame();
            clicked = clicked || pair.WasNativeClicked();
        }
        EXPECT_TRUE(clicked) << u;
        EXPECT_NEAR(Native().GetSelectionStart(), u, 0.03f) << u;
        EXPECT_NEAR(Native().GetPlayLength(), 1 - u, 0.03f) << u;
        EXPECT_FALSE(Native().IsSelecting()) << u;
    }
}

TEST_F(WaveformPairTest, ADragToTheRightSelectsAndALaterClickInsidePlaysThePart) {
    MoveTo(0.2f);
    Frame();
    Press();
    Frame();
    MoveTo(0.4f);
    MoveTo(0.6f);
    Release();
    Frame();
    EXPECT_FALSE(pair.WasNativeClicked());  // nothing plays at the end of a drag
    EXPECT_FALSE(Native().IsSelecting());
    EXPECT_NEAR(Native().GetSelectionStart(), 0.2f, 0.03f);
    EXPECT_NEAR(Native().GetSelectionEnd(), 0.6f, 0.03f);
    // The part is drawn green.
    const int n = Native().GetWaveformData()->nCount;
    const GridVertex* middle = Native().GetVertices() + 18 + 6 * (n * 4 / 10);
    EXPECT_EQ(middle->colour, kWaveformSelectedColour);

    MoveTo(0.4f);
    Frame();
    Press();
    Frame();
    Release();
    Frame();
    EXPECT_TRUE(pair.WasNativeClicked());
    EXPECT_NEAR(Native().GetSelectionStart(), 0.2f, 0.03f);
    EXPECT_NEAR(Native().GetPlayLength(), 0.4f, 0.05f);
}

TEST_F(WaveformPairTest, ADragToTheLeftPlaysFromWhereTheButtonCameUp) {
    MoveTo(0.6f);
    Frame();
    Press();
    Frame();
    MoveTo(0.4f);
    MoveTo(0.2f);
    Release();
    Frame();
    EXPECT_TRUE(pair.WasNativeClicked());
    EXPECT_NEAR(Native().GetSelectionStart(), 0.2f, 0.03f);
    EXPECT_NEAR(Native().GetPlayLength(), 0.8f, 0.03f);
}

TEST_F(WaveformPairTest, ADisabledPairTakesNoMouse) {
    pair.Disable();
    MoveTo(0.5f);
    Press();
    Frame();
    Release();
    Frame();
    EXPECT_FALSE(pair.WasNativeClicked());
    EXPECT_EQ(Native().GetSelectionStart(), 0.0f);
}

}  // namespace
