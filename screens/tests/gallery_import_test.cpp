// Picture import against the gallery's own loading on the headless device: a picture the list editor takes
// in is one the gallery shows again at the next start, and a name the gallery would pass over is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/globals.h"
#include "mindmap/tests/headless_scene.h"
#include "mindmap/tests/scene_test_support.h"
#include "platform/image/picture.h"
#include "platform/image/picture_encoder.h"
#include "platform/sys/record_file.h"
#include "rlib/texture_manager.h"
#include "screens/edit_mindmap_screen.h"

namespace {

class GalleryImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_scene.Start({64, 64, nullptr, false}, &error)) << error;
        image::Picture picture;
        picture.width = picture.height = 16;
        picture.bgra.assign(16 * 16 * 4, 0x80);
        m_bitmap = image::EncodeBmp24(picture);
    }
    void TearDown() override {
        g_Globals.FreeGallery();
        m_scene.Stop();
    }

    // Whether a start's gallery load shows a file of this name.
    static bool GalleryShows(const std::string& name) {
        g_Globals.FreeGallery();
        g_Globals.LoadGallery();
        const int* ids = g_Globals.GetGalleryPictures();
        for (int i = 0; i < g_Globals.GetGalleryCapacity(); ++i) {
            if (ids[i] >= 0 && name == g_pTextureManager->GetFileName(ids[i])) return true;
        }
        return false;
    }

    scene_test::InstallDir m_dir;
    scene_test::HeadlessScene m_scene;
    std::vector<uint8_t> m_bitmap;
};

TEST_F(GalleryImportTest, ACopyIsTakenExactlyWhenTheGalleryLoadsItsName) {
    // Chosen names whose copies run from well inside the gallery's limit to past it; the chosen name
    // itself stays under the 60 characters import takes.
    struct Case {
        int stem;
        const char* extension;
    };
    const Case cases[] = {{10, ".png"}, {54, ".png"}, {55, ".png"}, {56, ".bm"},
                          {57, ".j"},   {58, "."},    {57, "."},     {5, ".jpg"}};
    for (const Case& c : cases) {
        const std::string stem(static_cast<size_t>(c.stem), 'f');
        const std::string chosen = "import/" + stem + c.extension;
        const std::string copyName = stem + ".bmp";
        SCOPED_TRACE(chosen + " -> " + copyName);
        ASSERT_TRUE(sys::WriteRecordFile(chosen.c_str(), m_bitmap.data(), m_bitmap.size()));
        const std::string copy = CEditMindmapScreen::GalleryCopyName(chosen);
        if (copy.empty()) {
            // Refused: a copy of that name would not have come back.
            ASSERT_TRUE(sys::WriteRecordFile((std::string(g_Globals.GetPicturesFolder()) + copyName).c_str(),
                                             m_bitmap.data(), m_bitmap.size()));
            EXPECT_FALSE(GalleryShows(copyName)) << "a picture the gallery would show was refused";
        } else {
            EXPECT_EQ(copy, std::string(g_Globals.GetPicturesFolder()) + copyName);
            const int id = g_pTextureManager->ImportTexture(chosen.c_str(), copy.c_str(), 128, 128);
            ASSERT_GE(id, 0);
            g_pTextureManager->ReleaseTexture(id);
            EXPECT_TRUE(GalleryShows(copyName)) << "the imported picture vanishes at the next start";
        }
        sys::RemoveFile((std::string(g_Globals.GetPicturesFolder()) + copyName).c_str());
    }
}

}  // namespace
