// The letter meshes are made whole when the glyphs are built, every size sharing one copy of the letter's
// vertices and triangles; a size's own device buffers are made only when it is first drawn.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/wide_text.h"
#include "platform/mesh/x_mesh.h"
#include "platform/sys/record_file.h"
#include "rlib/mesh_font_manager.h"
#include "rlib/tests/display_fixture.h"
#include "tests/support/temp_install_dir.h"

namespace {

// Writes one letter's mesh as text under the relative path "text/font.<index>": a box 0.5 wide, 1
// high and 0.2 deep. Both letters get the same box, so their meshes differ in storage but not in
// content. A failed write leaves only this helper, because ASSERT_TRUE returns from the function
// it stands in; SetUp carries on.
void WriteLetter(int index) {
    mesh::MeshData data;
    data.materials.push_back(mesh::Material{});
    const float min[3] = {0, 0, -0.2f}, max[3] = {0.5f, 1, 0};
    mesh::AppendBox(data, min, max);
    const std::string text = mesh::WriteXText(data);
    const std::string path = "text/font." + std::to_string(index);
    ASSERT_TRUE(sys::WriteRecordFile(path.c_str(), text.data(), text.size()));
}

class LetterMeshesOnDeviceTest : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        g_Globals.InitPaths();
        g_Globals.SetFontFolders("");
        // The lesson data is a global, so whatever an earlier test left in it is cleared before
        // the single phrase goes in. Its two different letters match the two files written below.
        std::memset(&g_LessonData, 0, sizeof g_LessonData);
        WideCopy(g_LessonData.szEnglish[0], kEnglishTextWidth, u"ab");
        g_LessonData.nPhraseCount = 1;
        WriteLetter(0);
        WriteLetter(1);
    }
    void TearDown() override {
        // The meshes may hold device buffers by now, so they go before the base fixture is torn
        // down.
        fonts.reset();
        DisplayFixture::TearDown();
    }

    // Declared before the manager, so it is built first and destroyed last.
    testing_support::TempInstallDir dir;
    std::unique_ptr<CMeshFontManager> fonts = std::make_unique<CMeshFontManager>();
};

TEST_F(LetterMeshesOnDeviceTest, ASizeReachesTheDeviceAtItsFirstDrawAndNoOtherDoes) {
    fonts->BuildGlyphs();
    const CDeviceMesh* sizes[2][kMeshGlyphSizes];
    for (int c = 0; c < 2; ++c) {
        for (int k = 0; k < kMeshGlyphSizes; ++k) {
            // The extra 0.01 puts the scale just inside step k, so float rounding cannot drop it
            // to the step below: k = 5 asks for 0.51, the scale drawn further down.
            sizes[c][k] = fonts->GetCharMesh(u"ab"[c], 0.1f * static_cast<float>(k) + 0.01f);
            ASSERT_NE(sizes[c][k], nullptr) << c << " size " << k;
            EXPECT_FALSE(sizes[c][k]->HasDeviceBuffers()) << c << " size " << k;
        }
    }
    // Both letters are drawn at size 5, then b alone at size 9. Of all the meshes only a5, b5 and
    // b9 may gain buffers; a9 must still have none.
    fonts->DrawText(u"ab", 0.51f, 0.51f, 0.51f);
    fonts->DrawChar(u'b', 0.91f, 0.91f, 0.91f);
    for (int c = 0; c < 2; ++c) {
        for (int k = 0; k < kMeshGlyphSizes; ++k) {
            const bool drawn = k == 5 || (c == 1 && k == 9);
            EXPECT_EQ(sizes[c][k]->HasDeviceBuffers(), drawn) << c << " size " << k;
            // Drawing keeps the meshes made with the glyphs.
            EXPECT_EQ(fonts->GetCharMesh(u"ab"[c], 0.1f * static_cast<float>(k) + 0.01f), sizes[c][k]);
        }
    }
    // A space has no mesh, so a caller has to expect null here.
    EXPECT_EQ(fonts->GetCharMesh(u' ', 0.5f), nullptr);
}

TEST_F(LetterMeshesOnDeviceTest, TheSizesOfALetterShareOneCopyOfItsTrianglesAndVertices) {
    fonts->BuildGlyphs();
    for (char16_t c : {u'a', u'b'}) {
        uint32_t count = 0;
        // Size 1 serves as the reference. The checks compare addresses, since equal contents in
        // separate copies would not be sharing.
        const uint32_t* shared = fonts->GetCharMesh(c, 0.11f)->GetSubsetIndices(0, &count);
        ASSERT_NE(shared, nullptr);
        for (int k = 0; k < kMeshGlyphSizes; ++k) {
            uint32_t n = 0;
            EXPECT_EQ(fonts->GetCharMesh(c, 0.1f * static_cast<float>(k) + 0.01f)->GetSubsetIndices(0, &n), shared)
                << char(c) << " size " << k;
            EXPECT_EQ(n, count);
            EXPECT_EQ(fonts->GetCharMesh(c, 0.1f * static_cast<float>(k) + 0.01f)->GetSourceVertices().data(),
                      fonts->GetCharMesh(c, 0.11f)->GetSourceVertices().data())
                << char(c) << " size " << k;
        }
    }
    uint32_t a = 0, b = 0;
    EXPECT_NE(fonts->GetCharMesh(u'a', 0.5f)->GetSubsetIndices(0, &a),
              fonts->GetCharMesh(u'b', 0.5f)->GetSubsetIndices(0, &b))
        << "each letter has its own";
}

// A rescaled mesh is what FromMesh makes at that scale, and draws from the triangles it shares.
TEST_F(LetterMeshesOnDeviceTest, RescaledMatchesAMeshMadeAtThatScale) {
    mesh::MeshData data;
    data.materials.resize(2);
    const float min[3] = {0, 0, -0.2f}, max[3] = {0.5f, 1, 0};
    mesh::AppendBox(data, min, max);
    // The second material takes every other triangle, so the subsets reorder the indexes.
    data.triangleMaterials.resize(data.TriangleCount());
    // Triangles 0, 2, 4 go to material 0 and 1, 3, 5 to material 1.
    for (size_t t = 0; t < data.triangleMaterials.size(); ++t) data.triangleMaterials[t] = uint32_t(t % 2);
    const auto source = CDeviceMesh::FromMesh(data, 0.3f, 0.3f, 1.0f);
    // The source has its device buffers before anything is rescaled from it, so rescaling is tried
    // on a mesh already in use.
    ASSERT_TRUE(source && source->MakeDeviceBuffers());
    // A box flattened to no width or height, the source's own scale, and a different factor on
    // each axis.
    const float scales[][3] = {{0, 0, 1}, {0.3f, 0.3f, 1}, {1.7f, 0.9f, 2.5f}};
    for (const auto& s : scales) {
        const auto made = CDeviceMesh::FromMesh(data, s[0], s[1], s[2]);
        const auto rescaled = source->Rescaled(data, s[0], s[1], s[2]);
        ASSERT_TRUE(made && rescaled) << s[0];
        ASSERT_EQ(rescaled->GetVertexCount(), made->GetVertexCount());
        // Compared bit for bit: scaling the source's already scaled vertices again could round
        // differently and fail here. The counts are asserted equal first, as the length is used to
        // read both arrays.
        EXPECT_EQ(std::memcmp(rescaled->GetVertices().data(), made->GetVertices().data(),
                              made->GetVertexCount() * sizeof(mesh::Vertex)),
                  0)
            << s[0];
        EXPECT_EQ(std::memcmp(&rescaled->GetBounds(), &made->GetBounds(), sizeof(mesh::Bounds)), 0) << s[0];
        ASSERT_EQ(rescaled->GetSubsetCount(), 2u);
        for (uint32_t subset = 0; subset < 2; ++subset) {
            uint32_t n = 0, m = 0, k = 0;
            const uint32_t* shared = rescaled->GetSubsetIndices(subset, &n);
            const uint32_t* own = made->GetSubsetIndices(subset, &m);
            ASSERT_TRUE(shared && own && n == m) << subset;
            EXPECT_EQ(std::memcmp(shared, own, n * sizeof(uint32_t)), 0) << subset;
            EXPECT_EQ(shared, source->GetSubsetIndices(subset, &k)) << "shared, not copied";
        }
        EXPECT_EQ(rescaled->GetSourceVertices().data(), source->GetSourceVertices().data()) << "shared, not copied";
        // Sharing covers the data in memory; each rescaled mesh still makes its own buffers, and
        // both subsets must draw from them.
        EXPECT_TRUE(rescaled->MakeDeviceBuffers());
        EXPECT_TRUE(rescaled->DrawSubset(0));
        EXPECT_TRUE(rescaled->DrawSubset(1));
    }
}

}  // namespace
