// The list scene's shapes drawn merged by the object manager (the models of a material in one draw of
// world-space vertices, the opaque pictures in one draw from the atlas) against the same shapes drawn
// one by one, far to near, each under its own world matrix and texture, on the headless device:
// overlapping cubes in two colours turned so their lit sides show, picture frames in front of and
// behind them (two sharing a picture, one with see-through texels), one shape selected or faded. The
// pixels must be the same, the draws fall, and a shape that moves or spins is drawn where it now is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mindmap/shape_object.h"
#include "mindmap/tests/scene_device_fixture.h"
#include "platform/image/picture.h"
#include "platform/image/picture_encoder.h"

namespace {

using namespace scene_test;

class ShapeMergedDrawingTest : public SceneDeviceFixture {
protected:
    void SetUp() override {
        SceneDeviceFixture::SetUp();
        if (HasFatalFailure()) return;
        WritePicture("warm.png", [](int x, int y) { return Texel(255, uint8_t(4 * x), uint8_t(4 * y), 255); });
        // Both keep clear of the colour key, which the texture cache makes see-through.
        WritePicture("cool.png", [](int x, int y) { return Texel(uint8_t(100 + 2 * y), uint8_t(2 * x), 230, 255); });
        // A ring of full texels around a see-through middle, and a half-blended band.
        WritePicture("window.png", [](int x, int y) {
            const bool edge = x < 8 || x >= 56 || y < 8 || y >= 56;
            return Texel(40, 255, 40, edge ? 255 : (y < 32 ? 0 : 128));
        });
    }

    static uint32_t Texel(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    }
    template <typename Colour>
    static void WritePicture(const char* name, Colour colour) {
        image::Picture picture;
        picture.width = picture.height = 64;
        picture.bgra.resize(64 * 64 * 4);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const uint32_t c = colour(x, y);
                uint8_t* p = picture.Pixel(x, y);
                p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16), p[3] = uint8_t(c >> 24);
            }
        }
        const std::vector<uint8_t> png = image::EncodePng(picture);
        ASSERT_TRUE(sys::WriteRecordFile((std::string("common/pictures/") + name).c_str(), png.data(), png.size()));
    }

    // Cubes and frames overlapping at depths 24 to 40 in front of the camera (y 3.95), the cubes turned.
    void BuildScene() {
        struct Shape {
            const char16_t* mesh;
            const char16_t* picture;
            Float3 position;
            Float3 scale;
            uint8_t r, g, b;
        };
        const Shape shapes[] = {
            {u"cube", u"", {-3, 4.5f, 34}, {0.3f, 0.3f, 0.3f}, 200, 60, 60},
            {u"cube", u"", {-1, 3, 28}, {0.25f, 0.25f, 0.25f}, 60, 60, 220},
            {u"pictureframe", u"warm.png", {0, 4, 31}, {0.8f, 0.8f, 0.1f}, 255, 255, 255},
            {u"cube", u"", {2.5f, 3.5f, 26}, {0.2f, 0.2f, 0.2f}, 200, 60, 60},
            {u"pictureframe", u"cool.png", {3, 5, 36}, {1.0f, 0.8f, 0.1f}, 255, 255, 255},
            {u"pictureframe", u"warm.png", {-4, 2.5f, 29}, {0.5f, 0.5f, 0.1f}, 255, 255, 255},
            {u"pictureframe", u"window.png", {1, 2.5f, 25}, {0.9f, 0.9f, 0.1f}, 255, 255, 255},
            {u"cube", u"", {0.5f, 6, 40}, {0.5f, 0.5f, 0.5f}, 60, 60, 220},
        };
        int row = 0;
        for (const Shape& s : shapes) AddModelRow(*list, row++, s.mesh, s.picture, s.position, s.scale);
        ASSERT_TRUE(g_Globals.BuildListScene());
        row = 0;
        for (const Shape& s : shapes) {
            g_pObjectManager->SetObjectColour(row, s.r, s.g, s.b, 255, 0);
            if (s.picture[0] == 0) g_pObjectManager->SetObjectAngles(row, 0.07f * float(row), 0.11f * float(row), 0.03f, 0);
            ++row;
        }
    }

    template <typename Draw>
    std::vector<gfx::Color> DrawFrame(Draw draw) {
        HeadlessScene::BeginFrame(kBackground);
        // From the upper left, so that a normal moved wrongly shades a face differently.
        DirectionalLight({0.5f, -0.6f, 0.7f}, 0.2f);
        draw();
        m_nDraws = g_pDevice->Counters().drawCalls;
        g_pDevice->EndScene();
        std::vector<gfx::Color> pixels;
        EXPECT_TRUE(g_pDevice->ReadFrame(&pixels));
        return pixels;
    }

    std::vector<gfx::Color> Merged() { return DrawFrame([] { g_pObjectManager->Render(); }); }

    // The shapes as they were drawn before merging: far to near (the manager's exchange sort keeps the
    // slot order among equal depths, as a stable sort does), each drawn by itself.
    std::vector<gfx::Color> OneByOne() {
        return DrawFrame([] {
            std::vector<CSceneObject*> shapes;
            for (int id = 0; id < kMaxSceneObjects; ++id) {
                CSceneObject* o = g_pObjectManager->GetObject(id);
                if (o && o->GetType() != kSceneObjectWord && o->IsCreated(0)) shapes.push_back(o);
            }
            std::stable_sort(shapes.begin(), shapes.end(), [](CSceneObject* a, CSceneObject* b) {
                return a->GetPositionVector().z > b->GetPositionVector().z;
            });
            SetDefaultRenderStates();
            for (CSceneObject* o : shapes) o->Render();
            SetDefaultRenderStates();
        });
    }

    static int Drawn(const std::vector<gfx::Color>& pixels) {
        return int(std::count_if(pixels.begin(), pixels.end(), [](gfx::Color c) { return c != kBackground; }));
    }

    // The same pixels to the last bit: the merged vertices, the atlas tiles' coordinates and the depth
    // test give what the separate draws give, with no rounding to spare.
    static constexpr int kExact = 0;

    uint32_t m_nDraws = 0;
};

TEST_F(ShapeMergedDrawingTest, OverlappingCubesAndPicturesLookAsDrawnOneByOne) {
    BuildScene();
    struct Case {
        const char* name;
        int selected;  // -1 for none
        int faded;     // -1 for none
        float cameraX, cameraY;
        // Fewer draws; not when the selection box and the see-through picture split the gathered shapes
        // into three parts of one or two shapes each.
        bool fewerDraws;
    };
    const Case cases[] = {
        {"nothing selected", -1, -1, 0.5f, 3.95f, true},
        {"a cube selected among the others", 1, -1, 0.5f, 3.95f, true},
        {"a picture selected", 2, -1, 0.5f, 3.95f, false},
        {"a faded cube in front of a picture", -1, 3, 0.5f, 3.95f, true},
        {"the camera higher and to the side, other faces turned to it", 3, -1, 0.5012f, 5.2f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pObjectManager->DeselectAll();
        if (c.selected >= 0) g_pObjectManager->Select(c.selected);
        for (int id = 0; id < 8; ++id) g_pObjectManager->SetObjectFaded(id, id == c.faded);
        g_pCameraManager->InitCamera(c.cameraX, c.cameraY, 1.0f);
        const std::vector<gfx::Color> reference = OneByOne();
        const uint32_t separateDraws = m_nDraws;
        const std::vector<gfx::Color> merged = Merged();
        ASSERT_GT(Drawn(reference), kWidth * kHeight / 6) << "the shapes fill a good part of the view";
        EXPECT_EQ(Differences(reference, merged, kExact), 0) << "of " << Drawn(reference) << " pixels drawn";
        if (c.fewerDraws) {
            EXPECT_LT(m_nDraws, separateDraws);
        }
        EXPECT_LE(m_nDraws, separateDraws);
    }
}

TEST_F(ShapeMergedDrawingTest, CubesOfAColourAreOneDrawAndTheOpaquePicturesOneDrawTogether) {
    BuildScene();
    const CShapePass& pass = g_pObjectManager->GetShapePass();
    const uint32_t models = pass.GetModelDrawCount(), pictures = pass.GetPictureDrawCount();
    Merged();
    // Red and blue cubes; the warm picture twice and the cool one from the atlas, while the see-through
    // one is drawn in its place by itself, outside these counts.
    EXPECT_EQ(pass.GetModelDrawCount() - models, 2u);
    EXPECT_EQ(pass.GetPictureDrawCount() - pictures, 1u);
    EXPECT_EQ(m_nDraws, 2u + 1u + 1u);
}

TEST_F(ShapeMergedDrawingTest, PicturesTheAtlasCannotHoldAreDrawnFromTheirOwnTexturesUntilThereIsRoom) {
    // Pictures so large that the atlas holds one of them at a time.
    const char* names[] = {"big0.png", "big1.png", "big2.png"};
    for (int i = 0; i < 3; ++i) {
        image::Picture picture;
        picture.width = picture.height = 512;
        picture.bgra.resize(512 * 512 * 4);
        for (int y = 0; y < 512; ++y) {
            for (int x = 0; x < 512; ++x) {
                uint8_t* p = picture.Pixel(x, y);
                p[0] = uint8_t(i == 2 ? 255 : x / 2), p[1] = uint8_t(i == 1 ? 255 : y / 2), p[2] = uint8_t(i == 0 ? 255 : 200), p[3] = 255;  // red above the colour key
            }
        }
        const std::vector<uint8_t> png = image::EncodePng(picture);
        ASSERT_TRUE(sys::WriteRecordFile((std::string("common/pictures/") + names[i]).c_str(), png.data(), png.size()));
    }
    AddModelRow(*list, 0, u"pictureframe", u"big0.png", {-3, 4, 30}, {0.8f, 0.8f, 0.1f});
    AddModelRow(*list, 1, u"pictureframe", u"big1.png", {0, 3, 29}, {0.8f, 0.8f, 0.1f});
    AddModelRow(*list, 2, u"pictureframe", u"big2.png", {3, 4.5f, 28}, {0.8f, 0.8f, 0.1f});
    ASSERT_TRUE(g_Globals.BuildListScene());
    const CShapePass& pass = g_pObjectManager->GetShapePass();

    uint32_t pictures = pass.GetPictureDrawCount();
    EXPECT_EQ(Differences(Merged(), OneByOne(), kExact), 0);
    EXPECT_EQ(pass.GetPictureDrawCount() - pictures, 3u) << "the atlas with the first, then the two others";

    // The first one's picture leaves the gallery: its tile is free from the frame after the one that found
    // the atlas full, and the next picture takes it, showing its own texels.
    g_pObjectManager->DeleteShapesWithTexture(g_pObjectManager->GetObjectTextureId(0));
    const uint32_t uploads = pass.GetAtlasUploadCount();
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        pictures = pass.GetPictureDrawCount();
        EXPECT_EQ(Differences(Merged(), OneByOne(), kExact), 0);
        EXPECT_EQ(pass.GetPictureDrawCount() - pictures, 2u);
    }
    EXPECT_EQ(pass.GetAtlasUploadCount(), uploads + 1);
}

TEST_F(ShapeMergedDrawingTest, AMovedShapeIsDrawnWhereItNowIsTheNextFrame) {
    BuildScene();
    Merged();
    const std::vector<gfx::Color> before = Merged();
    struct Change {
        const char* name;
        void (*apply)();
    };
    const Change changes[] = {
        {"a cube moved", [] { g_pObjectManager->SetObjectPosition(3, 1.5f, 5.5f, 26, false); }},
        {"a cube turned", [] { g_pObjectManager->SetObjectAngles(1, 0.2f, 0.3f, 0, 0); }},
        {"a cube scaled", [] { g_pObjectManager->SetObjectScale(0, 0.2f, 0.35f, 0.2f, 0); }},
        {"a cube coloured", [] { g_pObjectManager->SetObjectColour(7, 250, 250, 40, 255, 0); }},
        {"a picture moved", [] { g_pObjectManager->SetObjectPosition(2, -1, 4.5f, 31, false); }},
    };
    std::vector<gfx::Color> last = before;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply();
        const std::vector<gfx::Color> merged = Merged();
        EXPECT_GT(Differences(merged, last), 20) << "the change shows";
        EXPECT_EQ(Differences(merged, OneByOne(), kExact), 0);
        last = merged;
    }
}

TEST_F(ShapeMergedDrawingTest, ASpinningShapeIsDrawnByItselfWhileTheOthersAreDrawnFromWhatWasKept) {
    BuildScene();
    g_pObjectManager->SetSpinYaw(1, true, 2.0f);
    const CShapePass& pass = g_pObjectManager->GetShapePass();
    uint32_t builds = 0;
    for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE(frame);
        g_TestClockMs += 50;
        const std::vector<gfx::Color> merged = Merged();
        EXPECT_EQ(Differences(merged, OneByOne(), kExact), 0);
        g_pObjectManager->UpdateAndPick(3);  // advances the spin, outside edit mode
        if (frame == 3) builds = pass.GetModelBuildCount();
    }
    EXPECT_EQ(pass.GetModelBuildCount(), builds) << "no batch built while only the one cube turns";

    // Stopped (back at its unturned matrix, a last move), it is merged with the others again once it
    // has stood still for a frame, and is drawn where it stands.
    g_pObjectManager->SetSpinYaw(1, false, 2.0f);
    g_pObjectManager->UpdateAndPick(3);
    for (int frame = 0; frame < 2; ++frame) EXPECT_EQ(Differences(Merged(), OneByOne(), kExact), 0);
    const uint32_t models = pass.GetModelDrawCount();
    for (int frame = 0; frame < 2; ++frame) EXPECT_EQ(Differences(Merged(), OneByOne(), kExact), 0);
    EXPECT_EQ(pass.GetModelDrawCount() - models, 2u * 2u) << "red and blue, one draw each";
}

TEST_F(ShapeMergedDrawingTest, TheDeviceIsLeftAsDrawingOneByOneLeavesIt) {
    BuildScene();
    for (int selected : {-1, 3}) {
        SCOPED_TRACE(selected);
        g_pObjectManager->DeselectAll();
        if (selected >= 0) g_pObjectManager->Select(selected);
        OneByOne();
        const gfx::Matrix world = g_pDevice->GetTransform(gfx::TransformKind::World);
        const uint32_t format = g_pDevice->GetVertexFormat();
        const gfx::Material material = g_pDevice->GetMaterial();
        Merged();
        EXPECT_TRUE(gfx::NearlyEqual(g_pDevice->GetTransform(gfx::TransformKind::World), world, 0.0f));
        EXPECT_EQ(g_pDevice->GetVertexFormat(), format);
        EXPECT_EQ(std::memcmp(&g_pDevice->GetMaterial(), &material, sizeof material), 0);
        EXPECT_EQ(g_pDevice->GetRenderState(gfx::RenderState::ZWriteEnable), 0u);
        EXPECT_EQ(g_pDevice->GetTexture(0), nullptr);
    }
}

}  // namespace
