// The 3D text lines drawn merged (a few draws of world-space vertices, kept from frame to frame) against
// the same lines drawn one character at a time, each with its own world matrix and material, on the
// headless device: the pictures must agree, also where letters overlap, where the line is turned so
// their lit sides show, and after the text, its colours or the camera change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "mindmap/tests/scene_device_fixture.h"
#include "mindmap/text3d_manager.h"

namespace {

using namespace scene_test;

constexpr int kLine = 3;

class Text3DMergedDrawingTest : public SceneDeviceFixture {
protected:
    void SetUp() override {
        SceneDeviceFixture::SetUp();
        if (HasFatalFailure()) return;
        // Letters of different heights, each reaching left of its pen position and wider than its
        // advance, so neighbours overlap and the later one must cover the earlier.
        for (int i = 0; i < 20; ++i) {
            const std::string text = BoxModelText(-0.25f, 0.0f, -0.2f, 0.55f, 0.3f + 0.05f * static_cast<float>(i), 0.0f);
            sys::WriteRecordFile(("text/font." + std::to_string(i)).c_str(), text.data(), text.size());
        }
        g_pMeshFontManager->ReleaseManager();
        g_pMeshFontManager->BuildGlyphs();
        scene.Engine().Create(EngineSelection::Only({EngineManager::Text3D}));
        ASSERT_TRUE(scene.Engine().Init(EngineSelection::Only({EngineManager::Text3D})));
    }
    void TearDown() override {
        scene.Engine().Destroy(EngineSelection::Only({EngineManager::Text3D}));
        SceneDeviceFixture::TearDown();
    }

    CText3DManager& Text() { return *g_pText3DManager; }

    // "unos dos" in front of the camera: "un" red, "os" blue, the rest grey, the cursor under "d".
    void SetUpLine(const gfx::Matrix& lineMatrix) {
        Text().SetText(kLine, u"unos dos");
        Text().SetCharColour(kLine, 2, 1);  // character 0 cannot be set alone: the whole line first
        Text().SetCharColour(kLine, 2, 0);
        for (int j : {2, 3}) Text().SetCharColour(kLine, 1, j);
        for (int j : {4, 5, 6, 7}) Text().SetCharColour(kLine, 0, j);
        const gfx::Vec3& lookAt = *g_pCameraManager->GetLookAt();
        Text().SetPosition(kLine, lookAt.x - 1.6f, lookAt.y - 0.2f, 8.0f);
        Text().SetCursor(kLine, true, 5);
        Text().SetLineMatrix(kLine, lineMatrix);
    }

    template <typename Draw>
    std::vector<gfx::Color> DrawFrame(Draw draw) {
        BeginTextFrame();
        DirectionalLight({0.6f, -0.5f, 0.6f});  // from the upper left
        draw();
        g_pDevice->EndScene();
        std::vector<gfx::Color> pixels;
        EXPECT_TRUE(g_pDevice->ReadFrame(&pixels));
        return pixels;
    }

    std::vector<gfx::Color> Merged() { return DrawFrame([&] { Text().DrawLine(kLine); }); }

    // The line as it was drawn before merging: per character its world matrix, its material, its mesh.
    std::vector<gfx::Color> OneByOne() {
        return DrawFrame([&] {
            const Text3DLine& l = *Text().GetLine(kLine);
            const gfx::Matrix billboard = *g_pCameraManager->GetBillboardMatrix();
            const int materialOfState[] = {1, 3, 2, 4, 5, 8};
            float min[3], max[3];
            g_pMeshFontManager->MeasureText(l.szText, min, max, kText3DSize, kText3DSize, kText3DSize);
            const float h = max[1] - min[1];
            float penX = l.x;
            for (int j = 0; j <= l.nLength; ++j) {
                if (j < l.nLength) {
                    g_pDevice->SetTransform(gfx::TransformKind::World,
                                            l.lineMatrix * billboard * gfx::Translation(penX, l.y, l.z));
                    g_pDevice->SetMaterial(Text().GetMaterial(materialOfState[l.nColourState[j]]));
                    g_pMeshFontManager->DrawChar(l.szText[j], kText3DSize, kText3DSize, kText3DSize);
                }
                if (l.bCursorShown && l.nCursorIndex == j) {
                    g_pDevice->SetTransform(gfx::TransformKind::World,
                                            l.lineMatrix * billboard * gfx::Translation(penX, l.y - h / 2, l.z));
                    g_pDevice->SetMaterial(Text().GetMaterial(1));
                    g_pMeshFontManager->DrawChar(u'_', kText3DSize, kText3DSize, kText3DSize);
                }
                if (j < l.nLength) {
                    penX += g_pMeshFontManager->GetCharAdvance(l.szText[j], kText3DSize, kText3DSize, kText3DSize);
                }
            }
        });
    }

    // Pixels where one channel clearly leads: how much of the line shows in red, in blue, in grey.
    struct Coverage {
        int red = 0, blue = 0, grey = 0, total = 0;
    };
    static Coverage Cover(const std::vector<gfx::Color>& pixels) {
        Coverage c;
        for (gfx::Color p : pixels) {
            if (p == kBackground) continue;
            ++c.total;
            const int r = Red(p), g = Green(p), b = Blue(p);
            if (r > g + 40 && r > b + 40) ++c.red;
            if (b > r + 40 && b > g + 40) ++c.blue;
            if (std::abs(r - g) < 8 && std::abs(g - b) < 8 && r > 20) ++c.grey;
        }
        return c;
    }
};

TEST_F(Text3DMergedDrawingTest, ALineInTwoColoursWithTheCursorLooksAsDrawnOneCharacterAtATime) {
    struct Case {
        const char* name;
        gfx::Matrix lineMatrix;
    };
    const Case cases[] = {
        {"facing the camera", gfx::Identity()},
        {"turned so the lit sides and the overlaps show", gfx::RotationY(0.6f) * gfx::RotationX(0.4f)},
        {"tilted as the keyboard rows are", gfx::RotationX(0.4712389f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpLine(c.lineMatrix);
        const std::vector<gfx::Color> reference = OneByOne();
        const uint32_t drawsBefore = Text().GetBatchDrawCount();
        const std::vector<gfx::Color> merged = Merged();
        const Coverage cover = Cover(reference);
        ASSERT_GT(cover.red, 30);
        ASSERT_GT(cover.blue, 30);
        ASSERT_GT(cover.grey, 30);
        EXPECT_EQ(Differences(reference, merged), 0) << "of " << cover.total << " pixels drawn";
        // Red, blue, then grey letters with the cursor, which is the same grey: three runs.
        EXPECT_EQ(Text().GetBatchDrawCount() - drawsBefore, 3u);
    }
}

TEST_F(Text3DMergedDrawingTest, AKeptLineFollowsItsTextColoursAndTheCamera) {
    SetUpLine(gfx::RotationY(0.3f));
    Merged();
    const uint32_t builds = Text().GetBatchBuildCount();
    const std::vector<gfx::Color> again = Merged();
    EXPECT_EQ(Text().GetBatchBuildCount(), builds) << "an unchanged line is drawn from what was kept";
    EXPECT_EQ(Differences(again, OneByOne()), 0);

    struct Change {
        const char* name;
        void (*apply)(CText3DManager&);
    };
    const Change changes[] = {
        {"a colour", [](CText3DManager& t) { t.SetCharColour(kLine, 3, 2); }},
        {"the text", [](CText3DManager& t) { t.GetLine(kLine)->szText[6] = u'u'; }},
        {"the cursor", [](CText3DManager& t) { t.SetCursor(kLine, true, 8); }},
        {"the camera rising, the characters' matrices the same but other faces turned to it",
         [](CText3DManager&) { g_pCameraManager->InitCamera(0.5f, 4.9f, 1.0f); }},
        {"the camera",
         [](CText3DManager& t) {
             // Higher and a little to the side, the line placed in front of it again.
             g_pCameraManager->InitCamera(0.5005f, 4.4f, 1.0f);
             g_pCameraManager->FrameMove();
             const gfx::Vec3& lookAt = *g_pCameraManager->GetLookAt();
             t.SetPosition(kLine, lookAt.x - 1.6f, lookAt.y - 0.2f, 8.0f);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply(Text());
        const std::vector<gfx::Color> merged = Merged();
        EXPECT_GT(Cover(merged).total, 100) << "the line is still in view";
        EXPECT_EQ(Differences(merged, OneByOne()), 0);
    }
}

TEST_F(Text3DMergedDrawingTest, TheDeviceIsLeftWithTheLastCharactersMatrixAndMaterial) {
    SetUpLine(gfx::Identity());
    Text().SetCursor(kLine, false, 0);
    OneByOne();
    const gfx::Matrix world = g_pDevice->GetTransform(gfx::TransformKind::World);
    const gfx::Material material = g_pDevice->GetMaterial();
    Merged();
    EXPECT_TRUE(gfx::NearlyEqual(g_pDevice->GetTransform(gfx::TransformKind::World), world, 0.0f));
    EXPECT_EQ(g_pDevice->GetMaterial().diffuse.r, material.diffuse.r);
    EXPECT_EQ(g_pDevice->GetMaterial().diffuse.b, material.diffuse.b);
}

TEST_F(Text3DMergedDrawingTest, LinesDrawnInOneBatchShareTheirDraws) {
    SetUpLine(gfx::Identity());
    Text().SetCursor(kLine, false, 0);
    Text().SetCharColour(kLine, 4, 0);
    const uint32_t before = Text().GetBatchDrawCount();
    DrawFrame([&] {
        Text().BeginBatch();
        for (int i = 0; i < 3; ++i) {
            Text().SetPosition(kLine, g_pCameraManager->GetLookAt()->x - 1.6f, 3.0f + 0.6f * static_cast<float>(i), 8.0f);
            Text().DrawLine(kLine);
        }
        Text().EndBatch();
    });
    EXPECT_EQ(Text().GetBatchDrawCount() - before, 1u) << "three lines in one material are one draw";
}

}  // namespace
