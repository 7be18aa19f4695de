/*
 * Checks the texture cache from outside: tests put small pictures in the installation folder, load
 * them through the global manager and look at ids, reference counts, sizes and texels. The fixture
 * starts and destroys the managers around each test, so ids begin at 0 again. The cases follow an
 * entry's life: sharing by key, reuse after a release or a failure, colour keying on load, binding
 * to a stage, and importing with a copy on disk.
 */
#include <cstring>
#include <filesystem>

#include "platform/image/picture_decoder.h"
#include "rlib/tests/picture_engine_fixture.h"

namespace {

class TextureCacheTest : public PictureEngineTest {
protected:
    // The default size in both directions keeps the file's own. A successful call takes one
    // reference, so an entry added twice needs two releases before it is free.
    int Add(const std::string& path) {
        return g_pTextureManager->AddTexture(path.c_str(), __FILE__, __LINE__, kDefaultTextureSize, kDefaultTextureSize);
    }
    // Level 0 of a texture as B, G, R, A bytes.
    static std::vector<uint8_t> Texels(int id) {
        gfx::Texture* texture = g_pTextureManager->GetTexture(id);
        std::vector<uint8_t> bytes;
        gfx::LockedRect rect;
        // An empty vector means that the id has no texture or that the lock failed.
        if (!texture || !texture->LockRect(0, &rect, gfx::lock::ReadOnly)) return bytes;
        for (uint32_t y = 0; y < texture->Height(0); ++y) {
            // Rows are copied one at a time because the pitch may be larger than the row's texels;
            // the result has no padding. Four bytes a texel are assumed, which fits the 32-bit
            // format only.
            const auto* row = static_cast<const uint8_t*>(rect.bits) + y * rect.pitch;
            bytes.insert(bytes.end(), row, row + texture->Width(0) * 4);
        }
        texture->UnlockRect(0);
        return bytes;
    }
};

}  // namespace

TEST_F(TextureCacheTest, TexturesAreSharedByBaseNameWithoutRegardToCase) {
    WritePng("common/a.jpg", Solid(4, 4, 0xFF102030));
    // The two files differ in folder and colour, but this one is never decoded: its key matches
    // a.jpg and the live entry is returned.
    WritePng("common/pictures/A.JPG", Solid(4, 4, 0xFF405060));
    const int id = Add("common/a.jpg");
    ASSERT_GE(id, 0);
    EXPECT_EQ(Add("common/a.jpg"), id);
    EXPECT_EQ(g_pTextureManager->GetReferenceCount(id), 2);
    EXPECT_EQ(Add("common/pictures/A.JPG"), id);  // another folder, the same key
    EXPECT_EQ(g_pTextureManager->GetReferenceCount(id), 3);
    EXPECT_STREQ(g_pTextureManager->GetFileName(id), "a.jpg");

    // Neither a usable id nor -1, so both values expected below must have been written by
    // FindTexture.
    int found = -2;
    EXPECT_TRUE(g_pTextureManager->FindTexture("a.jpg", &found));
    EXPECT_EQ(found, id);
    // A successful find takes a reference too: one load, two repeats and this find make 4, hence
    // the four releases below.
    EXPECT_EQ(g_pTextureManager->GetReferenceCount(id), 4);
    EXPECT_FALSE(g_pTextureManager->FindTexture("b.jpg", &found));
    EXPECT_EQ(found, -1);

    for (int i = 0; i < 4; ++i) g_pTextureManager->ReleaseTexture(id);
    EXPECT_EQ(g_pTextureManager->GetTexture(id), nullptr);
    EXPECT_FALSE(g_pTextureManager->FindTexture("a.jpg", &found));
    g_pTextureManager->ReleaseTexture(id);  // one release too many changes nothing
    EXPECT_EQ(g_pTextureManager->GetReferenceCount(id), 0);
}

TEST_F(TextureCacheTest, LongNamesAreKeyedByTheirLast63Characters) {
    // Dropping the first 7 of the 70 characters leaves the 63 that the key holds, so the extension
    // survives.
    const std::string name = std::string(66, 'n') + ".png";  // 70 characters
    WritePng("common/" + name, Solid(2, 2, 0xFF808080));
    const int id = Add("common/" + name);
    ASSERT_GE(id, 0);
    EXPECT_EQ(std::string(g_pTextureManager->GetFileName(id)), name.substr(7));
    EXPECT_EQ(std::strlen(g_pTextureManager->GetFileName(id)), 63u);
}

TEST_F(TextureCacheTest, ReleasedAndFailedEntriesAreHandedOutAgain) {
    WritePng("common/a.png", Solid(2, 2, 0xFF0000FF));
    // Sixteen bytes: the eight of the PNG signature, seven of text and the string's terminating
    // zero. The file starts as a PNG but has no image to decode.
    testing_support::WriteBytes("common/broken.png", std::string("\x89PNG\r\n\x1a\n broken").data(), 16);
    // A long session: far more loads and releases than the table has entries.
    for (int i = 0; i < 3 * kTextureEntries; ++i) {
        const int id = Add("common/a.png");
        // Getting id 0 in each round shows that the release emptied the entry and that the failed
        // load of the round before gave its entry back.
        ASSERT_EQ(id, 0) << "round " << i;
        g_pTextureManager->ReleaseTexture(id);
        ASSERT_EQ(Add("common/broken.png"), -1);
    }
    // With every usable id taken nothing more is created; a release makes room again.
    for (int i = 0; i < kUsableTextureIds; ++i) {
        ASSERT_EQ(g_pTextureManager->CreateTexture(gfx::Format::A8R8G8B8, __FILE__, __LINE__, 4, 4), i);
    }
    EXPECT_EQ(Add("common/a.png"), -1);
    EXPECT_EQ(g_pTextureManager->CreateTexture(gfx::Format::A8R8G8B8, __FILE__, __LINE__, 4, 4), -1);
    // Entry 500 is now the only free one, so the next load has to land there.
    g_pTextureManager->ReleaseTexture(500);
    EXPECT_EQ(Add("common/a.png"), 500);
    EXPECT_EQ(g_pTextureManager->GetTexture(kTextureEntries - 1), nullptr);
}

TEST_F(TextureCacheTest, LightCyanTexelsBecomeTransparentOnLoad) {
    image::Picture picture = Solid(3, 1, 0xFF000000);
    // Bytes are B, G, R, A. The first two texels differ in red alone, 100 against 140, and only
    // the first is keyed; the third shows that an alpha of 128 passes through unchanged.
    const uint8_t texels[3][4] = {{210, 220, 100, 255}, {210, 220, 140, 255}, {10, 20, 30, 128}};
    for (int x = 0; x < 3; ++x) std::memcpy(picture.Pixel(x, 0), texels[x], 4);
    WritePng("common/keyed.png", picture);
    const std::vector<uint8_t> loaded = Texels(Add("common/keyed.png"));
    ASSERT_EQ(loaded.size(), 12u);
    EXPECT_EQ(std::vector<uint8_t>(loaded.begin(), loaded.begin() + 4), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(loaded.begin() + 4, loaded.begin() + 8), (std::vector<uint8_t>{210, 220, 140, 255}));
    EXPECT_EQ(std::vector<uint8_t>(loaded.begin() + 8, loaded.end()), (std::vector<uint8_t>{10, 20, 30, 128}));
}

TEST_F(TextureCacheTest, PicturesKeepTheirOwnSize) {
    WritePng("common/odd.png", Solid(37, 21, 0xFF336699));
    const int id = Add("common/odd.png");
    unsigned w = 0, h = 0;
    ASSERT_TRUE(g_pTextureManager->GetTextureSize(id, &w, &h));
    EXPECT_EQ(w, 37u);
    EXPECT_EQ(h, 21u);
    // Created textures have no key and report no size.
    const int created = g_pTextureManager->CreateTexture(gfx::Format::A8R8G8B8, __FILE__, __LINE__, 64, 64);
    ASSERT_TRUE(g_pTextureManager->GetTextureSize(created, &w, &h));
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(h, 0u);
    // One level: nothing samples or writes a mip level.
    EXPECT_EQ(g_pTextureManager->GetTexture(created)->LevelCount(), 1u);
    // 64 x 64 texels of 4 bytes make 16384, and each further level counts a quarter of the one
    // before. The number of levels is the argument's, so 3 are summed although the texture has
    // one.
    EXPECT_EQ(CTextureManager::EstimateSurfaceBytes(g_pTextureManager->GetTexture(created), 3), 16384 + 4096 + 1024);
    EXPECT_FALSE(g_pTextureManager->GetTextureSize(kTextureEntries - 1, &w, &h));
}

TEST_F(TextureCacheTest, SetTextureBindsUnbindsAndRefusesEmptyEntries) {
    WritePng("common/a.png", Solid(2, 2, 0xFF00FF00));
    const int id = Add("common/a.png");
    EXPECT_EQ(g_pTextureManager->SetTexture(id, 0), 0);
    EXPECT_EQ(g_pDevice->GetTexture(0), g_pTextureManager->GetTexture(id));
    EXPECT_EQ(g_pTextureManager->SetTexture(700, 0), -1);  // empty: the stage keeps its texture
    EXPECT_EQ(g_pDevice->GetTexture(0), g_pTextureManager->GetTexture(id));
    // Unlike an empty id, -1 is a request to unbind the stage and reports success.
    EXPECT_EQ(g_pTextureManager->SetTexture(-1, 0), 0);
    EXPECT_EQ(g_pDevice->GetTexture(0), nullptr);
}

TEST_F(TextureCacheTest, ImportScalesKeepsTheColourAndWritesABmpCopy) {
    WritePng(dir_.Path() + "/outside.png", Solid(300, 200, 0xFF78DCE6));  // light cyan: no key on import
    const std::string source = dir_.Path() + "/outside.png";
    const int id = g_pTextureManager->ImportTexture(source.c_str(), "common/pictures/outside.bmp", 128, 128);
    ASSERT_GE(id, 0);
    unsigned w = 0, h = 0;
    g_pTextureManager->GetTextureSize(id, &w, &h);
    // 300 x 200 becomes exactly 128 x 128: an import does not keep the proportions.
    EXPECT_EQ(w, 128u);
    EXPECT_EQ(h, 128u);
    EXPECT_EQ(Texels(id)[3], 255);
    image::Picture copy;
    ASSERT_TRUE(image::LoadPictureFile("common/pictures/outside.bmp", copy));
    EXPECT_EQ(copy.width, 128);
    const std::vector<uint8_t> bmp = testing_support::ReadBytes("common/pictures/outside.bmp");
    // Byte 28 of a BMP file is the low byte of its bits per pixel.
    EXPECT_EQ(bmp[28], 24);

    // The name is taken while the texture lives: nothing is loaded or written.
    testing_support::WriteBytes("common/pictures/outside.bmp", "keep", 4);
    EXPECT_EQ(g_pTextureManager->ImportTexture(source.c_str(), "common/pictures/outside.bmp", 128, 128), -1);
    EXPECT_EQ(testing_support::ReadBytes("common/pictures/outside.bmp").size(), 4u);

    // Copy names that would leave the installation folder are refused.
    for (const char* name : {"../escape.bmp", "/tmp/escape.bmp", "common/../../escape.bmp", "common/pictures/a\\b.bmp",
                             "common/pictures/", ""}) {
        // The names cover parent steps at the start and in the middle, an absolute path, a
        // backslash, a missing file name and an empty string.
        EXPECT_EQ(g_pTextureManager->ImportTexture(source.c_str(), name, 128, 128), -1) << name;
    }
    EXPECT_EQ(g_pTextureManager->ImportTexture("missing.png", "common/pictures/m.bmp", 128, 128), -1);
    EXPECT_FALSE(testing_support::Exists("common/pictures/m.bmp"));

    // A copy that cannot be written is a failed import, and its name stays free.
    std::filesystem::create_directory("common/pictures/taken.bmp");
    EXPECT_EQ(g_pTextureManager->ImportTexture(source.c_str(), "common/pictures/taken.bmp", 128, 128), -1);
    std::filesystem::remove("common/pictures/taken.bmp");
    // Succeeds only because the failed import cleared its entry; a key left behind would make the
    // name count as taken.
    EXPECT_GE(g_pTextureManager->ImportTexture(source.c_str(), "common/pictures/taken.bmp", 128, 128), 0);
    EXPECT_TRUE(testing_support::Exists("common/pictures/taken.bmp"));
}
