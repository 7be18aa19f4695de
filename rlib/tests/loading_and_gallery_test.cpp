// The loading screen and the gallery through the real texture cache, picture table and device.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys/ms_clock.h"
#include "rlib/tests/picture_engine_fixture.h"

namespace {

class LoadingAndGalleryTest : public PictureEngineTest {
protected:
    void SetUp() override {
        PictureEngineTest::SetUp();
        g_Globals.EndLoadingScreen();
        g_Globals.LoadGallery();  // an empty folder: an empty catalogue
    }
    void TearDown() override {
        g_Globals.EndLoadingScreen();
        g_Globals.FreeGallery();
        PictureEngineTest::TearDown();
    }

    // A small picture in the gallery folder, or a file that is no picture at all.
    static void MakePicture(const std::string& name) { WritePng("common/pictures/" + name, Solid(4, 4, 0xFF808080)); }
    static void MakeBroken(const std::string& name) { testing_support::WriteBytes("common/pictures/" + name, "bad", 3); }

    // The file names of the catalogue's textures, slot by slot.
    static std::vector<std::string> GalleryNames() {
        std::vector<std::string> names;
        for (int slot = 0; slot < kGalleryCapacity; ++slot) {
            const int id = g_Globals.GetGalleryPictures()[slot];
            if (id != -1) names.emplace_back(g_pTextureManager->GetFileName(id));
        }
        return names;
    }
    // Whether the texture cache holds a texture of that file (without keeping a reference to it).
    static bool Loaded(const char* name) {
        int id = -1;
        if (!g_pTextureManager->FindTexture(name, &id)) return false;
        g_pTextureManager->ReleaseTexture(id);
        return true;
    }
};

}  // namespace

TEST_F(LoadingAndGalleryTest, EachLoadingStepPresentsALongerBar) {
    WritePng("common/Loading.jpg", Solid(64, 8, 0xFFE08020));
    g_Globals.StartLoadingScreen();
    ASSERT_GE(g_pPictureManager->GetSlot(kLoadingPictureSlot).textureId, 0);
    const int presents = surface_->PresentCount();
    for (int step = 0; step < 43; ++step) ASSERT_TRUE(g_Globals.StepLoadingScreen());
    EXPECT_EQ(surface_->PresentCount(), presents + 43);
    // Step 43 drew 42/85 of the width at 80% to 90% of the height.
    EXPECT_TRUE(Near(Rgb(10, 127), 0xE08020)) << std::hex << Rgb(10, 127);
    EXPECT_TRUE(Near(Rgb(90, 127), 0xE08020)) << std::hex << Rgb(90, 127);
    EXPECT_EQ(Rgb(110, 127), 0u);
    EXPECT_EQ(Rgb(50, 110), 0u);
    EXPECT_EQ(Rgb(50, 140), 0u);
    g_Globals.EndLoadingScreen();
    EXPECT_EQ(g_pPictureManager->GetSlot(kLoadingPictureSlot).textureId, -1);
}

TEST_F(LoadingAndGalleryTest, WithoutTheBarPictureTheFramesAreBlack) {
    g_Globals.StartLoadingScreen();
    ASSERT_TRUE(g_Globals.StepLoadingScreen());
    ASSERT_TRUE(g_Globals.StepLoadingScreen());
    EXPECT_EQ(Rgb(10, 127), 0u);
}

TEST_F(LoadingAndGalleryTest, GalleryHoldsOneTexturePerReadablePicture) {
    WritePng("common/pictures/perro.jpg", Solid(128, 128, 0xFF806040));
    WritePng("common/pictures/gato.png", Solid(128, 128, 0xFF406080));
    WritePng("common/pictures/earth.jpg", Solid(16, 16, 0xFF204080));
    testing_support::WriteBytes("common/pictures/roto.jpg", "\xFF\xD8\xFF\xE0 cut", 8);
    g_Globals.LoadGallery();
    ASSERT_EQ(g_Globals.GetGalleryCount(), 2);
    const int32_t* ids = g_Globals.GetGalleryPictures();
    EXPECT_STREQ(g_pTextureManager->GetFileName(ids[0]), "gato.png");
    EXPECT_STREQ(g_pTextureManager->GetFileName(ids[1]), "perro.jpg");

    // A shape showing the same picture shares the texture; removing it from the gallery leaves it alive.
    int shared = -1;
    ASSERT_TRUE(g_pTextureManager->FindTexture("perro.jpg", &shared));
    EXPECT_TRUE(g_Globals.RemoveGalleryPicture(shared));
    EXPECT_NE(g_pTextureManager->GetTexture(shared), nullptr);
    g_pTextureManager->ReleaseTexture(shared);
    EXPECT_EQ(g_pTextureManager->GetTexture(shared), nullptr);

    g_Globals.FreeGallery();
    EXPECT_EQ(g_pTextureManager->GetTexture(ids[0]), nullptr);
}

// A gallery picture is decoded for the device only when first used, and then draws what a picture loaded
// at once draws, colour key included; pictures never used stay as their files' bytes.
TEST_F(LoadingAndGalleryTest, GalleryPicturesAreMadeWhenFirstUsedAndDrawTheSamePixels) {
    // Quadrants with a light cyan one, which the colour key makes transparent.
    const image::Picture picture = Quadrants(16, 8, 0xFFE02020, 0xFF20E020, 0xFF2020E0, 0xFF64DCD2);
    WritePng("common/pictures/aa.png", picture);
    WritePng("common/pictures/bb.png", Solid(4, 4, 0xFF808080));
    WritePng("common/same.png", picture);
    g_Globals.LoadGallery();
    ASSERT_EQ(GalleryNames(), (std::vector<std::string>{"aa.png", "bb.png"}));
    const int gallery = g_Globals.GetGalleryPictures()[0], unused = g_Globals.GetGalleryPictures()[1];
    EXPECT_FALSE(g_pTextureManager->IsTextureMade(gallery));
    EXPECT_FALSE(g_pTextureManager->IsTextureMade(unused));
    unsigned width = 0, height = 0;
    ASSERT_TRUE(g_pTextureManager->GetTextureSize(gallery, &width, &height)) << "known without decoding";
    EXPECT_EQ(width, 16u);
    EXPECT_EQ(height, 8u);
    EXPECT_FALSE(g_pTextureManager->IsTextureMade(gallery));

    const int loaded = g_pTextureManager->AddTexture("common/same.png", __FILE__, __LINE__, kDefaultTextureSize,
                                                     kDefaultTextureSize);
    ASSERT_GE(loaded, 0);
    BeginFrame(0xFF303030);
    ASSERT_TRUE(g_pDrawManager->DrawSprite(gallery, 0.0f, 0.0f, 0.4f, 0.4f, false, 0, 0));
    ASSERT_TRUE(g_pDrawManager->DrawSprite(loaded, 0.5f, 0.0f, 0.4f, 0.4f, false, 0, 0));
    EndFrame();
    EXPECT_TRUE(g_pTextureManager->IsTextureMade(gallery));
    EXPECT_FALSE(g_pTextureManager->IsTextureMade(unused));
    int differing = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) differing += Rgb(x, y) != Rgb(x + 100, y);
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(Near(Rgb(20, 15), 0xE02020)) << std::hex << Rgb(20, 15);
    EXPECT_TRUE(Near(Rgb(60, 45), 0x303030)) << "the colour-keyed quadrant shows the clear colour";
    g_pTextureManager->ReleaseTexture(loaded);
}

// The file is read again at the first use; one that went away since start shows what a missing picture
// shows, and frees its entry like any picture when released.
TEST_F(LoadingAndGalleryTest, AGalleryPictureWhoseFileWentAwayDrawsAsAMissingPicture) {
    WritePng("common/pictures/aa.png", Solid(16, 16, 0xFFE02020));
    g_Globals.LoadGallery();
    ASSERT_EQ(GalleryNames(), (std::vector<std::string>{"aa.png"}));
    const int gallery = g_Globals.GetGalleryPictures()[0];
    ASSERT_TRUE(std::filesystem::remove("common/pictures/aa.png"));

    BeginFrame(0xFF303030);
    g_pDrawManager->DrawSprite(gallery, 0.0f, 0.0f, 0.4f, 0.4f, false, 0, 0);
    g_pDrawManager->DrawSprite(-1, 0.5f, 0.0f, 0.4f, 0.4f, false, 0, 0);
    EndFrame();
    EXPECT_FALSE(g_pTextureManager->IsTextureMade(gallery));
    EXPECT_EQ(g_pTextureManager->GetTexture(gallery), nullptr);
    int differing = 0, red = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            differing += Rgb(x, y) != Rgb(x + 100, y);
            red += Near(Rgb(x, y), 0xE02020);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(red, 0) << "the picture's pixels were kept from start";
    unsigned width = 0, height = 0;
    EXPECT_FALSE(g_pTextureManager->GetTextureSize(gallery, &width, &height));
}

TEST_F(LoadingAndGalleryTest, LoadingScreenDraws85GrowingFramesThenEnds) {
    WritePng("common/Loading.jpg", Solid(64, 8, 0xFFE08020));
    const uint32_t before = sys::MsClock();
    g_Globals.StartLoadingScreen();
    EXPECT_TRUE(g_Globals.IsLoadingScreenOn());
    EXPECT_STREQ(g_pPictureManager->GetSlot(kLoadingPictureSlot).szName, "Loading.jpg");
    EXPECT_FLOAT_EQ(g_pPictureManager->GetSlot(kLoadingPictureSlot).width, 0.8f);
    const int32_t wait = sys::ElapsedMs(before, g_Globals.m_nLoadingDeadline);
    EXPECT_GE(wait, 6000);
    EXPECT_LE(wait, 6000 + sys::ElapsedMs(before, sys::MsClock()));

    const int presents = surface_->PresentCount();
    for (int step = 0; step < kLoadingStepLimit; ++step) {
        ASSERT_TRUE(g_Globals.StepLoadingScreen()) << step;
        // Step n draws the bar at (n - 1) / 85 of the width.
        if (step == 17) {
            EXPECT_FLOAT_EQ(g_pPictureManager->GetSlot(kLoadingPictureSlot).width, 17.0f / 85);
        }
    }
    EXPECT_EQ(surface_->PresentCount(), presents + 85);
    EXPECT_FLOAT_EQ(g_pPictureManager->GetSlot(kLoadingPictureSlot).width, 84.0f / 85);

    // The 86th step ends the screen without drawing and frees the bar; later steps do nothing at all.
    EXPECT_FALSE(g_Globals.StepLoadingScreen());
    EXPECT_FALSE(g_Globals.IsLoadingScreenOn());
    EXPECT_EQ(g_pPictureManager->GetSlot(kLoadingPictureSlot).textureId, -1);
    EXPECT_FALSE(g_Globals.StepLoadingScreen());
    EXPECT_EQ(surface_->PresentCount(), presents + 85);
}

TEST_F(LoadingAndGalleryTest, LoadingScreenEndsOnceItsTimeIsUp) {
    WritePng("common/Loading.jpg", Solid(64, 8, 0xFFE08020));
    g_Globals.StartLoadingScreen();
    ASSERT_TRUE(g_Globals.StepLoadingScreen());
    const int presents = surface_->PresentCount();
    g_Globals.m_nLoadingDeadline = sys::MsClock() - 1;  // as if six seconds had passed
    EXPECT_FALSE(g_Globals.StepLoadingScreen());
    EXPECT_FALSE(g_Globals.IsLoadingScreenOn());
    EXPECT_EQ(surface_->PresentCount(), presents);
    EXPECT_EQ(g_pPictureManager->GetSlot(kLoadingPictureSlot).textureId, -1);
}

TEST_F(LoadingAndGalleryTest, GalleryStopsAt250WithoutTakingTheRest) {
    for (int i = 0; i < 300; ++i) MakePicture("pic" + std::to_string(1000 + i) + ".png");
    g_Globals.LoadGallery();
    EXPECT_EQ(g_Globals.GetGalleryCount(), 250);
    EXPECT_TRUE(g_Globals.IsGalleryFull());
    const std::vector<std::string> names = GalleryNames();
    ASSERT_EQ(names.size(), 250u);
    EXPECT_EQ(names.front(), "pic1000.png");
    EXPECT_EQ(names.back(), "pic1249.png");
    EXPECT_FALSE(Loaded("pic1250.png"));  // the files left over are never loaded
    EXPECT_FALSE(g_Globals.AddGalleryPicture(999));
}

TEST_F(LoadingAndGalleryTest, GallerySkipsReservedLongUnreadableAndNonFiles) {
    for (const char* name : {"earth.jpg", "ENTER.JPG", "Shift.jpg", "gato.png", "Arbol.bmp", "zorro.tga"}) {
        MakePicture(name);
    }
    MakePicture(std::string(59, 'x'));  // 59 characters: too long
    MakePicture(std::string(58, 'y'));  // 58: still a gallery name
    MakeBroken("roto.jpg");
    std::filesystem::create_directory("common/pictures/carpeta.jpg");
    g_Globals.LoadGallery();
    // Sorted without regard to case; the broken file took no slot.
    const std::vector<std::string> expected = {"Arbol.bmp", "gato.png", std::string(58, 'y'), "zorro.tga"};
    EXPECT_EQ(GalleryNames(), expected);
    EXPECT_EQ(g_Globals.GetGalleryCount(), 4);
    for (const char* reserved : {"earth.jpg", "ENTER.JPG", "Shift.jpg"}) EXPECT_FALSE(Loaded(reserved)) << reserved;
}

TEST_F(LoadingAndGalleryTest, GalleryTakesALoadingStepEvery20Pictures) {
    for (int i = 0; i < 45; ++i) MakePicture("p" + std::to_string(100 + i) + ".png");
    MakeBroken("p120bad.png");  // failed loads do not count
    g_Globals.StartLoadingScreen();
    const int presents = surface_->PresentCount();
    g_Globals.LoadGallery();
    EXPECT_EQ(surface_->PresentCount(), presents + 2);
    EXPECT_EQ(g_Globals.GetGalleryCount(), 45);
}

TEST_F(LoadingAndGalleryTest, RemovedSlotsAreReusedAndTexturesGivenBack) {
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) MakePicture(name);
    g_Globals.LoadGallery();
    ASSERT_EQ(GalleryNames(), (std::vector<std::string>{"a.png", "b.png", "c.png", "d.png"}));
    const int32_t* ids = g_Globals.GetGalleryPictures();
    const int a = ids[0], b = ids[1], c = ids[2], d = ids[3];

    EXPECT_FALSE(g_Globals.RemoveGalleryPicture(-1));
    EXPECT_FALSE(g_Globals.RemoveGalleryPicture(999));
    EXPECT_TRUE(g_Globals.RemoveGalleryPicture(b));
    EXPECT_EQ(g_pTextureManager->GetTexture(b), nullptr);  // the catalogue held the only reference
    EXPECT_EQ(g_Globals.GetGalleryCount(), 3);
    EXPECT_EQ(ids[1], -1);
    EXPECT_FALSE(g_Globals.RemoveGalleryPicture(b));

    // The next picture fills the freed slot, and the others stay where they were.
    MakePicture("e.png");
    const int e = g_pTextureManager->AddTexture("common/pictures/e.png", __FILE__, __LINE__, kDefaultTextureSize,
                                                kDefaultTextureSize);
    ASSERT_GE(e, 0);
    ASSERT_TRUE(g_Globals.AddGalleryPicture(e));
    EXPECT_EQ(ids[0], a);
    EXPECT_EQ(ids[1], e);
    EXPECT_EQ(ids[2], c);
    EXPECT_EQ(ids[3], d);

    g_Globals.FreeGallery();
    EXPECT_EQ(g_pTextureManager->GetTexture(a), nullptr);
    EXPECT_EQ(g_pTextureManager->GetTexture(e), nullptr);
    EXPECT_EQ(g_Globals.GetGalleryCount(), 4);  // the slots stay as they were
    EXPECT_EQ(g_Globals.GetGalleryCapacity(), 250);
    g_Globals.LoadGallery();  // fresh slots, so the fixture's own FreeGallery gives back nothing twice
}
