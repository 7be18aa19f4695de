// A text measured at a capped scale, and a scaled copy of a mesh for it.
#include <gtest/gtest.h>

#include "mindmap/tests/scene_test_support.h"
#include "mindmap/text_mesh.h"
#include "rlib/engine_assembly_rlib.h"
#include "rlib/mesh_font_manager.h"

namespace {

using namespace scene_test;

class TextMeshScaledTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLesson({{u"ab", u"ab"}});
        WriteLetterMeshes(4);
        AddRlibManagers(engine, nullptr);
        engine.Create(EngineSelection::Only({EngineManager::MeshFont}));
        g_pMeshFontManager->BuildGlyphs();
        ASSERT_TRUE(text.Create(u"ab", 0, 0, 0));
    }
    void TearDown() override { engine.Destroy(); }

    InstallDir dir;
    CEngineAssembly engine;  // the letter meshes, made as the program makes them
    CTextMesh text;
};

TEST_F(TextMeshScaledTest, MeasureClampedCapsXAndYAtOneAndLeavesTheOwnBox) {
    gfx::Vec3 ownMin, ownMax;
    text.GetBounds(&ownMin, &ownMax);
    gfx::Vec3 min, max;
    text.MeasureClamped(2.5f, 4.0f, 0.5f, &min, &max);
    // Size 1.0 is three times the letter: 0.15 from the left, two letters of max x 1.95.
    EXPECT_NEAR(min.x, 0.15f, 1e-5f);
    EXPECT_NEAR(max.x, 3.9f, 1e-5f);
    EXPECT_NEAR(max.y, 2.1f, 1e-5f);
    gfx::Vec3 half, halfMax;
    text.MeasureClamped(0.5f, 0.5f, 0.5f, &half, &halfMax);
    EXPECT_NEAR(halfMax.x, 1.95f, 1e-5f);
    gfx::Vec3 afterMin, afterMax;
    text.GetBounds(&afterMin, &afterMax);
    EXPECT_EQ(afterMax.x, ownMax.x);
    EXPECT_EQ(afterMin.x, ownMin.x);
}

TEST_F(TextMeshScaledTest, CloneScaledMultipliesEveryPosition) {
    mesh::MeshData data;
    data.materials.push_back(mesh::Material{});
    const float lo[3] = {-1, -1, -1}, hi[3] = {1, 2, 1};
    mesh::AppendBox(data, lo, hi);
    std::unique_ptr<CDeviceMesh> source = CDeviceMesh::FromMesh(data);
    ASSERT_NE(source, nullptr);
    std::unique_ptr<CDeviceMesh> clone = text.CloneScaled(source.get(), 2, 3, 0.5f);
    ASSERT_NE(clone, nullptr);
    EXPECT_FLOAT_EQ(clone->GetBounds().max[0], 2.0f);
    EXPECT_FLOAT_EQ(clone->GetBounds().max[1], 6.0f);
    EXPECT_FLOAT_EQ(clone->GetBounds().min[2], -0.5f);
    EXPECT_FLOAT_EQ(source->GetBounds().max[1], 2.0f);  // the source stays as it was
    EXPECT_EQ(text.CloneScaled(nullptr, 2, 2, 2), nullptr);
}

}  // namespace
