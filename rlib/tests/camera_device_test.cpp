// The camera on the program's device: the back buffer sets its aspect and its transforms reach the device.
#include <gtest/gtest.h>

#include <cstring>

#include "rlib/camera_manager.h"
#include "rlib/tests/display_fixture.h"

namespace {

using CameraDeviceTest = DisplayFixture;

TEST_F(CameraDeviceTest, ReadsTheBackBufferAndAppliesItsTransforms) {
    CCameraManager camera;
    camera.InitCamera(0.01f, 1.95f, 1.0f);
    EXPECT_FLOAT_EQ(camera.GetAspect(), static_cast<float>(kWidth) / kHeight);
    camera.ApplyTransforms();
    const gfx::Matrix& view = g_pDevice->GetTransform(gfx::TransformKind::View);
    EXPECT_EQ(std::memcmp(view.Data(), camera.GetViewMatrix()->Data(), sizeof view.m), 0);
    EXPECT_FLOAT_EQ(view.m[3][0], 980);  // the eye at x -980 moves to the origin
    const gfx::Matrix& projection = g_pDevice->GetTransform(gfx::TransformKind::Projection);
    EXPECT_EQ(std::memcmp(projection.Data(), camera.GetProjectionMatrix()->Data(), sizeof projection.m), 0);

    // The point straight ahead lands in the middle of the device's viewport.
    camera.FrameMove();
    gfx::Vec3 p{-980, 1.95f, 30};
    ASSERT_TRUE(camera.WorldToScreen(&p));
    EXPECT_NEAR(p.x, 0.5f, 1e-5f);
    EXPECT_NEAR(p.y, 0.5f, 1e-5f);
}

}  // namespace
