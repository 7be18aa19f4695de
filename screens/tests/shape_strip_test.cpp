// The strip of 3D shapes on the headless device: real model shapes in a row along the bottom of the view,
// drawn in the strip's tint, and one picked with the mouse and dragged up into the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mindmap/shape_object.h"
#include "mindmap/tests/scene_device_fixture.h"
#include "screens/object_list_panel.h"
#include "screens/tests/recording_canvas.h"

namespace {

using namespace scene_test;

constexpr float kStripY = -8.65f;
constexpr float kStripZ = 30.0f;
// A model one unit across: small enough for ten in a row across the test's view.
constexpr float kBlockHalf = 0.5f;

class ShapeStripTest : public SceneDeviceFixture {
protected:
    void SetUp() override {
        SceneDeviceFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(WriteBoxModel("block.x", -kBlockHalf, -kBlockHalf, -kBlockHalf, kBlockHalf, kBlockHalf, kBlockHalf));
        // The scene screens' camera: the strip's height lies near the bottom of this view.
        g_pCameraManager->InitCamera(0.5f, 1.95f, 1.0f);
        SliderDesc desc;
        desc.track = ScreenRect{0.97f, 0.12f, 0.985f, 0.85f};
        panel.SetCanvas(&canvas);
        panel.Init(desc);
        // The width of the model as the strip shows it, from a shape of its own at the strip's scale.
        CShapeObject probe;
        Float3 position{}, alternate{}, scale{};
        uint8_t used = 1;
        ArgbColour colours[2] = {};
        ASSERT_TRUE(probe.Create(-1, SceneObjectRow{&position, &alternate, &scale, &used, colours}, u"block", u""));
        probe.SetScaleAlways(0, 0.12f, 0.12f, 0.025f, false);
        gfx::Vec3 low, high;
        probe.GetBounds(0, &low, &high);
        stripWidth = high.x - low.x;
        ASSERT_GT(stripWidth, 0.5f);
    }

    // One frame: input, camera and pick ray, the strip drawn (and, when asked, the dragged shape moved
    // first), the pixels read back.
    std::vector<gfx::Color> StripFrame(bool drag = false) {
        g_TestClockMs += 16;
        g_pTimer->FrameUpdate();
        g_pInputManager->Update();
        g_pCameraManager->FrameMove();
        if (drag) panel.DragSelected();
        g_pDevice->Clear(gfx::clear::Target | gfx::clear::ZBuffer, kBackground, 1.0f, 0);
        g_pDevice->BeginScene();
        g_pCameraManager->ApplyTransforms();
        panel.Render();
        g_pDevice->EndScene();
        std::vector<gfx::Color> pixels;
        EXPECT_TRUE(g_pDevice->ReadFrame(&pixels));
        return pixels;
    }

    // Where the strip's first shape stands: the scene x under the viewport point (0.14, 0.92).
    static float FirstX() {
        float x = 0, y = 0;
        g_pCameraManager->CursorToWorld(0.14f, 0.92f, &x, &y);
        return x;
    }
    gfx::Vec3 StripPlace(int i) const {
        return {FirstX() + static_cast<float>(i) * (stripWidth + 1.0f), kStripY, kStripZ};
    }
    static gfx::Color PixelAt(const std::vector<gfx::Color>& pixels, gfx::Vec3 world) {
        const gfx::Vec3 p = Project(world);
        return At(pixels, static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    }
    // Lit only by the default ambient of one half, a shape shows half of its tint.
    static bool ShowsTint(gfx::Color c, int r, int g, int b) {
        return std::abs(Red(c) - r / 2) <= 12 && std::abs(Green(c) - g / 2) <= 12 && std::abs(Blue(c) - b / 2) <= 12;
    }

    RecordingCanvas canvas;
    CObjectListPanel panel;
    float stripWidth = 0;
};

TEST_F(ShapeStripTest, UpToTenModelShapesStandInARowAtTheBottomInTheTint) {
    for (int i = 0; i < 11; ++i) ASSERT_TRUE(panel.AddShape(u"block", u""));
    EXPECT_FALSE(panel.AddShape(u"nosuchmodel", u"")) << "a model that cannot be loaded gives no shape";
    EXPECT_EQ(panel.GetShapeCount(), 11);
    panel.SetVisible(true);

    struct TintCase {
        uint8_t r, g, b;
    };
    for (const TintCase tint : {TintCase{255, 0, 0}, TintCase{0, 255, 0}, TintCase{255, 255, 255}}) {
        panel.SetTint(tint.r, tint.g, tint.b, 255);
        const std::vector<gfx::Color> frame = StripFrame();
        for (int i = 0; i < 10; ++i) {
            const gfx::Color c = PixelAt(frame, StripPlace(i));
            EXPECT_TRUE(ShowsTint(c, tint.r, tint.g, tint.b))
                << "shape " << i << " tint " << int(tint.r) << "," << int(tint.g) << "," << int(tint.b) << ": "
                << Red(c) << "," << Green(c) << "," << Blue(c);
            // Between two shapes: the gap of 1.0 shows the background.
            if (i < 9) {
                const gfx::Vec3 gap{StripPlace(i).x + stripWidth / 2 + 0.5f, kStripY, kStripZ};
                EXPECT_EQ(PixelAt(frame, gap), kBackground) << "after shape " << i;
            }
        }
        EXPECT_EQ(PixelAt(frame, StripPlace(10)), kBackground) << "the eleventh shape is not shown";
        EXPECT_EQ(PixelAt(frame, {0, 1.95f, kStripZ}), kBackground) << "nothing above the strip";
    }
    // The white band behind the strip goes to the canvas over the slider track's width.
    bool band = false;
    for (const RecordingCanvas::Box& box : canvas.boxes) {
        if (box.kind == "fill" && box.top == 0.88f && box.bottom == 0.96f && box.alpha == 80u) band = true;
    }
    EXPECT_TRUE(band);

    // Hidden, the strip draws nothing.
    panel.SetVisible(false);
    const std::vector<gfx::Color> hidden = StripFrame();
    EXPECT_EQ(PixelAt(hidden, StripPlace(0)), kBackground);
}

TEST_F(ShapeStripTest, AShapePickedWithTheMouseIsDraggedUpIntoTheSceneAndKeepsItsStripPlace) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(panel.AddShape(u"block", u""));
    panel.SetVisible(true);
    panel.SetTint(255, 0, 0, 255);
    StripFrame();  // the shapes' boxes, which the pick tests, come from a drawn frame

    // Nothing under the mouse: nothing is picked.
    MoveCursor(Project({0, 1.95f, kStripZ}));
    StripFrame();
    EXPECT_FALSE(panel.PickShape());
    EXPECT_EQ(panel.GetSelected(), -1);

    MoveCursor(Project(StripPlace(1)));
    Press();
    StripFrame();
    ASSERT_TRUE(panel.PickShape());
    EXPECT_EQ(panel.GetSelected(), 1);
    EXPECT_EQ(WideToUtf8(panel.GetSelectedName()), "block");
    EXPECT_FALSE(panel.PickShape()) << "a second pick waits until the selection is cleared";

    // The cursor goes up and right into the scene a few whole pixels a frame; the shape follows it in the
    // view plane, as far as the scene point under the cursor at its depth moved.
    const gfx::Vec3 start = Project(StripPlace(1));
    const int x0 = static_cast<int>(start.x), y0 = static_cast<int>(start.y);
    const int x1 = x0 + 20, y1 = y0 - 48;
    auto sceneUnder = [](int px, int py, float* x, float* y) {
        // Half a pixel in, so that the fraction falls back on the same whole pixel.
        g_pCameraManager->CursorToWorld((static_cast<float>(px) + 0.5f) / kWidth, (static_cast<float>(py) + 0.5f) / kHeight,
                                        x, y);
    };
    float ax = 0, ay = 0, bx = 0, by = 0;
    sceneUnder(x0, y0, &ax, &ay);
    sceneUnder(x1, y1, &bx, &by);
    std::vector<gfx::Color> frame;
    for (int step = 1; step <= 6; ++step) {
        MoveCursor({static_cast<float>(x0 + (x1 - x0) * step / 6), static_cast<float>(y0 + (y1 - y0) * step / 6), 0});
        frame = StripFrame(true);
    }
    const float* dragged = panel.GetDraggedPosition();
    EXPECT_NEAR(dragged[0], StripPlace(1).x + (bx - ax), 0.05f);
    EXPECT_NEAR(dragged[1], kStripY + (by - ay), 0.05f);
    EXPECT_GT(dragged[1], kStripY + 8) << "well up in the scene";
    EXPECT_FLOAT_EQ(dragged[2], kStripZ) << "a drag in the view plane keeps the depth";
    EXPECT_TRUE(SceneObjects().dragInProgress);
    // Drawn at the cursor, larger and in the tint, and still at its place in the strip.
    const gfx::Color atCursor = PixelAt(frame, {dragged[0], dragged[1], dragged[2]});
    EXPECT_GT(Red(atCursor), Green(atCursor) + 40) << Red(atCursor) << "," << Green(atCursor) << "," << Blue(atCursor);
    EXPECT_TRUE(ShowsTint(PixelAt(frame, StripPlace(1)), 255, 0, 0));
    EXPECT_TRUE(ShowsTint(PixelAt(frame, StripPlace(2)), 255, 0, 0));

    panel.ClearSelection();
    Release();
    const std::vector<gfx::Color> after = StripFrame();
    EXPECT_EQ(PixelAt(after, {dragged[0], dragged[1], dragged[2]}), kBackground)
        << "once let go the shape is drawn only in the strip";
    EXPECT_TRUE(ShowsTint(PixelAt(after, StripPlace(1)), 255, 0, 0));
}

}  // namespace
