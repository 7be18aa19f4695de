/*
 * Checks the loading screen, the picture gallery and the loading of interface resources without
 * real graphics or sound. The fixture fills g_PictureHooks with functions that record calls as
 * lines of text, so tests compare the order of calls as well as the results. Texture ids come from
 * a counter starting at 0, and the references map tracks which are still held. The hooks go in
 * only after the gallery has been emptied, and come out before the fixture ends because they point
 * into it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/picture_hooks.h"
#include "data/tests/learning_data_fixture.h"
#include "platform/sys/ms_clock.h"

namespace {

// Hooks that log every call and act as a small texture cache: each file loads as a new id unless its
// content starts with "bad"; references are counted so a leaked or doubly released texture shows.
class PictureCatalogueTest : public LearningDataTest {
protected:
    void SetUp() override {
        LearningDataTest::SetUp();
        g_Globals.EndLoadingScreen();
        g_Globals.LoadGallery();  // empties the catalogue (no hooks yet)
        // The call is logged before the result is known, so a file that fails to load still shows
        // in GalleryAdds. A file of three or more bytes beginning with b gives -1, the answer for
        // a failed load.
        g_PictureHooks.addTexture = [this](const char* path, const char*, int) {
            log.push_back(std::string("add ") + path);
            if (testing_support::ReadBytes(path).size() >= 3 && testing_support::ReadBytes(path)[0] == 'b') return -1;
            const int id = nextId++;
            references[id] = 1;
            return id;
        };
        g_PictureHooks.releaseTexture = [this](int id) {
            log.push_back("release " + std::to_string(id));
            --references[id];
        };
        g_PictureHooks.loadPicture = [this](int slot, const char* name, float w, float h) {
            log.push_back("picture " + std::to_string(slot) + " " + name + " " + Fraction(w) + "x" + Fraction(h));
        };
        g_PictureHooks.freePicture = [this](int slot) { log.push_back("free picture " + std::to_string(slot)); };
        g_PictureHooks.drawLoadingFrame = [this](float fraction) {
            fractions.push_back(fraction);
            log.push_back("frame");
        };
        g_PictureHooks.pollInput = [this] { ++polls; };
        g_PictureHooks.showText = [this](int line, const char16_t* text, int state) {
            log.push_back("text " + std::to_string(line) + " " + std::string(text, text + WideLength(text)) + " " +
                          std::to_string(state));
        };
        g_PictureHooks.loadBackground = [this](int slot, const char* name) {
            log.push_back("background " + std::to_string(slot) + " " + name);
        };
        g_PictureHooks.loadSound = [this](int slot, const char* name) {
            log.push_back("sound " + std::to_string(slot) + " " + name);
        };
        g_PictureHooks.setSoundVolume = [this](int slot, float volume) {
            log.push_back("volume " + std::to_string(slot) + " " + Fraction(volume));
        };
    }
    void TearDown() override {
        // The functions hold a pointer to this fixture, so they are removed before ending the
        // loading screen, which could otherwise call freePicture.
        g_PictureHooks = PictureHooks{};
        g_Globals.EndLoadingScreen();
    }

    // Gives hundredths as a whole number, so 0.8 becomes 80; adding a half stops a value such as
    // 79.9999 from dropping to 79.
    static std::string Fraction(float v) { return std::to_string(static_cast<int>(v * 100 + 0.5f)); }
    static void MakePicture(const std::string& name, const char* content = "jpg") {
        testing_support::WriteBytes("common/pictures/" + name, content, std::strlen(content));
    }
    // Keeps only the lines that begin with "add " and cuts those four characters, leaving the
    // paths in the order they were tried.
    std::vector<std::string> GalleryAdds() const {
        std::vector<std::string> adds;
        for (const std::string& line : log)
            if (line.rfind("add ", 0) == 0) adds.push_back(line.substr(4));
        return adds;
    }
    // Each load adds one reference and each release takes one, so the sum equals the filled slots
    // when nothing leaks.
    int HeldTextures() const {
        int held = 0;
        for (const auto& [id, count] : references) {
            EXPECT_GE(count, 0) << "texture " << id << " released too often";
            held += count;
        }
        return held;
    }

    testing_support::TempInstallDir dir;
    std::vector<std::string> log;
    std::vector<float> fractions;
    std::map<int, int> references;
    int nextId = 0;
    int polls = 0;
};

}  // namespace

TEST_F(PictureCatalogueTest, LoadingScreenDraws85GrowingFramesThenEnds) {
    // Read before the start, so the deadline is at least 6000 ms after it; the upper limit allows
    // for the time the start itself took.
    const uint32_t before = sys::MsClock();
    g_Globals.StartLoadingScreen();
    EXPECT_TRUE(g_Globals.IsLoadingScreenOn());
    ASSERT_EQ(log, std::vector<std::string>{"picture 8 Loading.jpg 80x10"});
    const int32_t wait = sys::ElapsedMs(before, g_Globals.m_nLoadingDeadline);
    EXPECT_GE(wait, 6000);
    EXPECT_LE(wait, 6000 + sys::ElapsedMs(before, sys::MsClock()));

    for (int step = 0; step < kLoadingStepLimit; ++step) ASSERT_TRUE(g_Globals.StepLoadingScreen()) << step;
    ASSERT_EQ(fractions.size(), 85u);
    EXPECT_FLOAT_EQ(fractions.front(), 0.0f);
    // The fraction is the step number over 85, so step 17 gives 0.2 and the last frame stays just
    // short of full.
    EXPECT_FLOAT_EQ(fractions[17], 17.0f / 85);
    EXPECT_FLOAT_EQ(fractions.back(), 84.0f / 85);
    EXPECT_EQ(polls, 85);

    // The 86th step ends the screen without drawing, and later steps do nothing at all.
    log.clear();
    EXPECT_FALSE(g_Globals.StepLoadingScreen());
    EXPECT_FALSE(g_Globals.IsLoadingScreenOn());
    EXPECT_EQ(log, std::vector<std::string>{"free picture 8"});
    EXPECT_FALSE(g_Globals.StepLoadingScreen());
    g_Globals.EndLoadingScreen();
    EXPECT_EQ(log, std::vector<std::string>{"free picture 8"});
    EXPECT_EQ(fractions.size(), 85u);
}

TEST_F(PictureCatalogueTest, LoadingScreenEndsOnceItsTimeIsUp) {
    g_Globals.StartLoadingScreen();
    ASSERT_TRUE(g_Globals.StepLoadingScreen());
    // Only the deadline can end it here, as one step of the 85 has been used.
    g_Globals.m_nLoadingDeadline = sys::MsClock() - 1;  // as if six seconds had passed
    EXPECT_FALSE(g_Globals.StepLoadingScreen());
    EXPECT_FALSE(g_Globals.IsLoadingScreenOn());
    EXPECT_EQ(fractions.size(), 1u);
    EXPECT_EQ(log.back(), "free picture 8");
}

TEST_F(PictureCatalogueTest, InterfaceResourcesLoadInTheirOrder) {
    MakePicture("perro.jpg");
    g_OptionsData.fInterfaceVolume = 0.5f;
    g_OptionsData.fSpeechVolume = 0.75f;
    g_Globals.StartLoadingScreen();
    log.clear();
    EXPECT_TRUE(g_Globals.LoadInterfaceResources());
    // Frames come after the background group, after the gallery and after the sounds; one picture
    // is too few for the gallery to draw one itself. Slots 0 to 3 take the interface volume of 0.5
    // and slot 4 the speech volume of 0.75.
    const std::vector<std::string> expected = {
        "text 0 Tavelion 0",
        "background 18 backgr1.jpg",
        "picture 2 scrolbar.tga 10x10",
        "picture 19 scrolbar1.tga 10x10",
        "frame",
        "add common/pictures/perro.jpg",
        "frame",
        "sound 0 thud.wav",
        "sound 1 twinkle.wav",
        "sound 2 thud.wav",
        "sound 3 smallting.wav",
        "volume 0 50",
        "volume 1 50",
        "volume 2 50",
        "volume 3 50",
        "volume 4 75",
        "frame",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(g_Globals.GetGalleryCount(), 1);
}

TEST_F(PictureCatalogueTest, GalleryStopsAt250WithoutTakingTheRest) {
    // Four-digit numbers make name order and number order agree, so the gallery takes pic1000 to
    // pic1249.
    for (int i = 0; i < 300; ++i) MakePicture("pic" + std::to_string(1000 + i) + ".jpg");
    g_Globals.LoadGallery();
    EXPECT_EQ(g_Globals.GetGalleryCount(), 250);
    EXPECT_TRUE(g_Globals.IsGalleryFull());
    EXPECT_EQ(GalleryAdds().size(), 250u);  // the 51 files left over are never loaded
    EXPECT_EQ(HeldTextures(), 250);
    for (int slot = 0; slot < 250; ++slot) EXPECT_EQ(g_Globals.GetGalleryPictures()[slot], slot);
    EXPECT_FALSE(g_Globals.AddGalleryPicture(999));
    EXPECT_EQ(GalleryAdds().front(), "common/pictures/pic1000.jpg");
    EXPECT_EQ(GalleryAdds().back(), "common/pictures/pic1249.jpg");
}

TEST_F(PictureCatalogueTest, GallerySkipsReservedLongUnreadableAndNonFiles) {
    for (const char* name : {"earth.jpg", "ENTER.JPG", "Shift.jpg", "gato.png", "Arbol.bmp", "zorro.tga"}) MakePicture(name);
    MakePicture(std::string(59, 'x'));  // 59 characters: too long
    MakePicture(std::string(58, 'y'));  // 58: still a gallery name
    // Tried but not kept, which is why five paths are expected below and only four textures.
    MakePicture("roto.jpg", "bad picture");
    std::filesystem::create_directory("common/pictures/carpeta.jpg");
    g_Globals.LoadGallery();
    const std::vector<std::string> expected = {
        "common/pictures/Arbol.bmp", "common/pictures/gato.png", "common/pictures/roto.jpg",
        "common/pictures/" + std::string(58, 'y'), "common/pictures/zorro.tga"};
    EXPECT_EQ(GalleryAdds(), expected);  // sorted without regard to case
    EXPECT_EQ(g_Globals.GetGalleryCount(), 4);
    EXPECT_EQ(HeldTextures(), 4);
}

TEST_F(PictureCatalogueTest, GalleryTakesALoadingStepEvery20Pictures) {
    for (int i = 0; i < 45; ++i) MakePicture("p" + std::to_string(100 + i) + ".jpg");
    MakePicture("p120bad.jpg", "bad");  // failed loads do not count
    g_Globals.StartLoadingScreen();
    g_Globals.LoadGallery();
    // 45 pictures pass 20 and 40, which makes two steps.
    EXPECT_EQ(fractions.size(), 2u);
    EXPECT_EQ(g_Globals.GetGalleryCount(), 45);
}

TEST_F(PictureCatalogueTest, RemovedSlotsAreReusedAndTexturesGivenBack) {
    ASSERT_TRUE(g_Globals.AddGalleryPicture(10));
    ASSERT_TRUE(g_Globals.AddGalleryPicture(11));
    ASSERT_TRUE(g_Globals.AddGalleryPicture(12));
    // These ids were added directly and not through addTexture, so the references that the gallery
    // will release are entered by hand.
    references = {{10, 1}, {11, 1}, {12, 1}};

    // An empty slot holds -1, so this id must be refused and not matched to one.
    EXPECT_FALSE(g_Globals.RemoveGalleryPicture(-1));
    EXPECT_FALSE(g_Globals.RemoveGalleryPicture(99));
    EXPECT_TRUE(g_Globals.RemoveGalleryPicture(11));
    EXPECT_EQ(references[11], 0);
    EXPECT_EQ(g_Globals.GetGalleryCount(), 2);
    EXPECT_EQ(g_Globals.GetGalleryPictures()[1], -1);
    EXPECT_FALSE(g_Globals.RemoveGalleryPicture(11));

    // Takes slot 1, the first free one, and the pictures around it keep their slots.
    ASSERT_TRUE(g_Globals.AddGalleryPicture(13));
    references[13] = 1;
    const int32_t* ids = g_Globals.GetGalleryPictures();
    EXPECT_EQ(ids[0], 10);
    EXPECT_EQ(ids[1], 13);
    EXPECT_EQ(ids[2], 12);
    EXPECT_EQ(g_Globals.GetGalleryCount(), 3);

    // Releases 10, 13 and 12 once each; 11 was given back earlier and must not go below zero.
    g_Globals.FreeGallery();
    EXPECT_EQ(HeldTextures(), 0);
    EXPECT_EQ(g_Globals.GetGalleryCount(), 3);  // the slots stay as they were
    EXPECT_EQ(g_Globals.GetGalleryCapacity(), 250);
}
