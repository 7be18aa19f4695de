/*
 * Checks which pictures the gallery strip shows for a scroll position, where its cells and thumb
 * lie, what name a copied picture gets, and how the scroll bar takes a press. The strip tests need
 * no input or timer: they set the pictures, may set the fraction, and call DrawThumbnails before
 * reading the cells. The press test builds a real timer and input manager on a clock it moves by
 * hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/tests/learning_data_fixture.h"
#include "rlib/display_device.h"
#include "rlib/engine_assembly_rlib.h"
#include "rlib/input_manager.h"
#include "rlib/timer.h"
#include "rlib/virtual_keys.h"
#include "screens/edit_mindmap_screen.h"
#include "screens/picture_gallery.h"

namespace {

// The bar's rectangle is given as top, left, bottom, right: it runs across from 0.12 to 0.85 and
// down from 0.97 to 0.985. The last number is the thumb's width.
GalleryLayout EditorLayout() { return {0.5f, 3, 2, 0, {0.97f, 0.12f, 0.985f, 0.85f}, 0.028f}; }

// A catalogue of `count` pictures (ids 101, 102, ...) with empty slots between them.
std::vector<int32_t> Catalogue(int count) {
    std::vector<int32_t> ids(250, -1);
    // Pictures go into slots 1, 4, 7 and so on, so i = 2 puts id 103 in slot 7. With 250 slots,
    // count may be at most 83.
    for (int i = 0; i < count; ++i) ids[static_cast<size_t>(i) * 3 + 1] = 101 + i;
    return ids;
}

std::vector<int> Shown(const CPictureGallery& gallery) {
    std::vector<int> ids;
    for (int cell = 0; cell < gallery.GetVisibleCount(); ++cell) ids.push_back(gallery.GetThumbnail(cell).textureId);
    return ids;
}

TEST(PictureGalleryTest, TheScrollPositionChoosesWhichSevenPicturesShow) {
    struct Case {
        int count;
        float fraction;
        std::vector<int> shown;
    };
    // The fraction spreads over the pictures that do not fit: of nine, two are left over, so 1.0
    // skips two and starts at 103, while 0.5 skips one. With seven or fewer it changes nothing.
    const Case cases[] = {
        {9, 1.0f, {103, 104, 105, 106, 107, 108, 109}},
        {9, 0.0f, {101, 102, 103, 104, 105, 106, 107}},
        {9, 0.5f, {102, 103, 104, 105, 106, 107, 108}},
        {3, 1.0f, {101, 102, 103}},
        {0, 0.5f, {}},
    };
    for (const Case& c : cases) {
        CPictureGallery gallery;
        gallery.Init(EditorLayout());
        const std::vector<int32_t> ids = Catalogue(c.count);
        gallery.SetPictures(ids.data(), static_cast<int>(ids.size()));
        EXPECT_EQ(gallery.GetPictureCount(), c.count);
        gallery.SetScrollFraction(c.fraction);
        EXPECT_FLOAT_EQ(gallery.GetScrollFraction(), c.fraction);
        gallery.DrawThumbnails();
        EXPECT_EQ(Shown(gallery), c.shown) << c.count << " at " << c.fraction;
    }
}

TEST(PictureGalleryTest, CellsStepAlongTheStripAndTheThumbSitsOnTheBar) {
    CPictureGallery gallery;
    gallery.Init(EditorLayout());
    EXPECT_FLOAT_EQ(gallery.GetScrollFraction(), 0.5f);
    // The thumb's width is taken off the travel, so at 1.0 its left edge is at 0.822 and its right
    // edge meets the bar's end at 0.85.
    EXPECT_FLOAT_EQ(gallery.GetThumbX(), 0.12f + 0.5f * (0.85f - 0.12f - 0.028f));
    const std::vector<int32_t> ids = Catalogue(4);
    gallery.SetPictures(ids.data(), static_cast<int>(ids.size()));
    gallery.DrawThumbnails();
    ASSERT_EQ(gallery.GetVisibleCount(), 4);
    for (int cell = 0; cell < 4; ++cell) {
        const ScreenRect& r = gallery.GetThumbnail(cell).rect;
        // A step of 0.092 is the cell's width of 0.08 and a gap of 0.012.
        EXPECT_FLOAT_EQ(r.left, 0.12f + 0.092f * static_cast<float>(cell));
        EXPECT_FLOAT_EQ(r.right - r.left, 0.08f);
        EXPECT_FLOAT_EQ(r.top, 0.88f);
        EXPECT_FLOAT_EQ(r.bottom, 0.96f);
    }
    // Fractions outside the bar are held to its ends.
    gallery.SetScrollFraction(-3.0f);
    EXPECT_FLOAT_EQ(gallery.GetScrollFraction(), 0.0f);
    gallery.SetScrollFraction(4.0f);
    EXPECT_FLOAT_EQ(gallery.GetScrollFraction(), 1.0f);
}

using GalleryCopyNameTest = LearningDataTest;

TEST_F(GalleryCopyNameTest, TheCopyIsABitmapOfThePlainFileStemInThePicturesFolder) {
    struct Case {
        const char* chosen;
        const char* copy;
    };
    const std::string folder = g_Globals.GetPicturesFolder();
    const std::string stem(55, 'p');
    // Only the last extension is replaced, so mi.perro keeps its dot. An empty copy means the name
    // is refused, and the result then has no folder either.
    const Case cases[] = {
        {"/home/l/Pictures/perro.jpg", "perro.bmp"},
        {"/home/l/Pictures/mi.perro.PNG", "mi.perro.bmp"},
        {"/home/l/Pictures/sin_extension", ""},
        {"/home/l/Pictures/.png", ""},
        {"/home/l/Pictures/tab\tname.png", ""},
    };
    for (const Case& c : cases) {
        const std::string copy = CEditMindmapScreen::GalleryCopyName(c.chosen);
        EXPECT_EQ(copy, *c.copy ? folder + c.copy : std::string()) << c.chosen;
    }
    // A copy of 58 characters is taken, one of 59 refused, which the gallery would not load.
    EXPECT_EQ(CEditMindmapScreen::GalleryCopyName("/x/" + stem.substr(1) + ".png"), folder + stem.substr(1) + ".bmp");
    // The limit counts the file name without its folder: 55 letters and .bmp make 59, while
    // substr(1) above leaves 54 and makes 58.
    EXPECT_EQ(CEditMindmapScreen::GalleryCopyName("/x/" + stem + ".png"), "");
}

}  // namespace

namespace {

uint32_t g_galleryClockMs = 1000;
uint32_t GalleryClock() { return g_galleryClockMs; }

// Holding the button on the bar moves the thumb and says so, unless the bar is disabled.
TEST(PictureGalleryTest, ADisabledBarTakesNoPress) {
    g_rcViewClient = {0, 0, 800, 600};
    CEngineAssembly engine;  // the timer on the test's clock and the input manager, as the program makes them
    AddRlibManagers(engine, &GalleryClock);
    const EngineSelection managers = EngineSelection::Only({EngineManager::Timer, EngineManager::Input});
    engine.Create(managers);
    ASSERT_TRUE(engine.Init(managers));
    CTimer& timer = *g_pTimer;
    CInputManager& input = *g_pInputManager;
    input.SetCursorTracking(true);
    CPictureGallery gallery;
    gallery.Init(EditorLayout());
    EXPECT_TRUE(gallery.IsScrollBarEnabled());
    // A press on the bar well left of the thumb, at 0.2 of the view's width.
    input.OnCursorMoved(160, static_cast<int>(0.977f * 600));
    input.OnMouseButton(vk::LeftButton, true);
    g_galleryClockMs += 16;
    timer.FrameUpdate();
    input.Update();
    // Disabled while the button is already held, so the same press is first ignored and then
    // taken, with enabling the only difference.
    gallery.DisableScrollBar();
    EXPECT_FALSE(gallery.IsScrollBarEnabled());
    const float before = gallery.GetThumbX();
    EXPECT_FALSE(gallery.UpdateScrollBar());
    EXPECT_FALSE(gallery.HasPositionChanged());
    EXPECT_EQ(gallery.GetThumbX(), before);
    gallery.EnableScrollBar();
    EXPECT_TRUE(gallery.UpdateScrollBar());
    EXPECT_TRUE(gallery.HasPositionChanged());
    // Pixel 160 of 800 is 0.2, and the thumb's left edge goes there from 0.471; the tolerance is
    // under two pixels.
    EXPECT_NEAR(gallery.GetThumbX(), 0.2f, 0.002f);
}

}  // namespace
