// The letter meshes are made whole when the glyphs are built: every size with its device buffers, so that
// the first draw of a letter allocates nothing.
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
        std::memset(&g_LessonData, 0, sizeof g_LessonData);
        WideCopy(g_LessonData.szEnglish[0], kEnglishTextWidth, u"ab");
        g_LessonData.nPhraseCount = 1;
        WriteLetter(0);
        WriteLetter(1);
    }
    void TearDown() override {
        fonts.reset();
        DisplayFixture::TearDown();
    }

    testing_support::TempInstallDir dir;
    std::unique_ptr<CMeshFontManager> fonts = std::make_unique<CMeshFontManager>();
};

TEST_F(LetterMeshesOnDeviceTest, EverySizeIsOnTheDeviceBeforeTheFirstDraw) {
    fonts->BuildGlyphs();
    for (char16_t c : {u'a', u'b'}) {
        const CDeviceMesh* sizes[kMeshGlyphSizes];
        for (int k = 0; k < kMeshGlyphSizes; ++k) {
            sizes[k] = fonts->GetCharMesh(c, 0.1f * static_cast<float>(k) + 0.01f);
            ASSERT_NE(sizes[k], nullptr) << char(c) << " size " << k;
            EXPECT_TRUE(sizes[k]->HasDeviceBuffers()) << char(c) << " size " << k;
        }
        // Drawing hands out the very meshes made at the start.
        fonts->DrawText(u"ab", 0.51f, 0.51f, 0.51f);
        EXPECT_EQ(fonts->GetCharMesh(c, 0.51f), sizes[5]);
    }
    EXPECT_EQ(fonts->GetCharMesh(u' ', 0.5f), nullptr);
}

}  // namespace
