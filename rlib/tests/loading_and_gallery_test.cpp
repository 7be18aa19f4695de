// The loading screen, the interface pictures and the gallery through the real texture cache and device.
#include "data/picture_hooks.h"
#include "platform/sys/ms_clock.h"
#include "rlib/picture_hooks_binding.h"
#include "rlib/tests/picture_engine_fixture.h"

namespace {

class LoadingAndGalleryTest : public PictureEngineTest {
protected:
    void SetUp() override {
        PictureEngineTest::SetUp();
        RegisterEnginePictureHooks();
        g_Globals.LoadGallery();
    }
    void TearDown() override {
        g_Globals.EndLoadingScreen();
        ClearEnginePictureHooks();
        PictureEngineTest::TearDown();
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

TEST_F(LoadingAndGalleryTest, InterfacePicturesLoadIntoTheirSlots) {
    WritePng("common/backgr1.jpg", Solid(32, 24, 0xFF303060));
    testing_support::WriteBytes("common/scrolbar.tga", image::EncodeTga32(Solid(16, 8, 0xFFC0C0D0)));
    testing_support::WriteBytes("common/scrolbar1.tga", image::EncodeTga32(Solid(16, 8, 0xFFD0A060)));
    EXPECT_TRUE(g_Globals.LoadInterfaceResources());
    EXPECT_GE(g_pBackgroundManager->GetTextureId(kMainMenuBackground), 0);
    EXPECT_GE(g_pPictureManager->GetSlot(2).textureId, 0);
    EXPECT_GE(g_pPictureManager->GetSlot(19).textureId, 0);
    EXPECT_STREQ(g_pPictureManager->GetSlot(19).szName, "scrolbar1.tga");
    EXPECT_FLOAT_EQ(g_pPictureManager->GetSlot(19).width, 0.1f);

    ScreenRect rect;
    EXPECT_EQ(g_pPictureManager->GetPictureRect(2, &rect), -1);
    BeginFrame();
    g_pPictureManager->DrawPicture(2, 0.5f, 0.5f, 0);
    EndFrame();
    ASSERT_EQ(g_pPictureManager->GetPictureRect(2, &rect), 0);
    EXPECT_FLOAT_EQ(rect.right, 0.6f);
    EXPECT_FLOAT_EQ(rect.bottom, 0.6f);
    EXPECT_TRUE(Near(Rgb(110, 82), 0xC0C0D0)) << std::hex << Rgb(110, 82);
    EXPECT_EQ(g_pPictureManager->FreePicture(2), 0);
    EXPECT_EQ(g_pPictureManager->FreePicture(2), -1);
}
