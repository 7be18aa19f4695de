/*
 * Drives TextImageCache through its public calls and checks where images are placed, which page is
 * emptied and how keys are matched. Key makes a small distinct key from a number, and AddKey and
 * FindKey hash it the same way, so a test can name an image by its number alone. Each test starts
 * with a cache of its own, so page numbers and positions are predictable from the order of the
 * calls.
 */
#include "rlib/text_image_cache.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The two low bytes of n go into the key, so numbers from 0 to 65535 give different keys.
std::vector<uint8_t> Key(int n) { return {uint8_t(n), uint8_t(n >> 8), 7}; }

const TextImageCache::Image* AddKey(TextImageCache& cache, int n, int width, int height) {
    const std::vector<uint8_t> key = Key(n);
    return cache.Add(TextImageCache::Hash(key), key, width, height, -1, -2);
}

const TextImageCache::Image* FindKey(TextImageCache& cache, int n) {
    const std::vector<uint8_t> key = Key(n);
    return cache.Find(TextImageCache::Hash(key), key);
}

// Rectangles are half open: images that share only an edge, such as x 0 to 90 and x 90 to 150, do
// not overlap.
bool Overlap(const TextImageCache::Image& a, const TextImageCache::Image& b) {
    return a.page == b.page && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(TextImageCacheTest, ImagesOfMixedSizesLieOnTheirPagesWithoutOverlapping) {
    TextImageCache cache;
    std::vector<TextImageCache::Image> placed;
    const int sizes[][2] = {{300, 40}, {90, 23}, {1000, 23}, {120, 41}, {1024, 1024}, {60, 30}, {500, 50}, {33, 23}};
    // Every eighth image is 1024 x 1024 and needs a page to itself. There are 15 of those for at
    // most six pages, so pages are emptied on the way and only some images can still be found at
    // the end.
    for (int i = 0; i < 120; ++i) {
        const int* size = sizes[i % 8];
        const TextImageCache::Image* image = AddKey(cache, i, size[0], size[1]);
        ASSERT_NE(image, nullptr) << i;
        EXPECT_EQ(image->width, size[0]);
        EXPECT_EQ(image->height, size[1]);
        EXPECT_EQ(image->left, -1);
        EXPECT_EQ(image->top, -2);
        EXPECT_GE(image->x, 0);
        EXPECT_GE(image->y, 0);
        EXPECT_LE(image->x + image->width, TextImageCache::kPageSize);
        EXPECT_LE(image->y + image->height, TextImageCache::kPageSize);
        placed.push_back(*image);
    }
    // Every image still found lies clear of every other one still found.
    std::vector<TextImageCache::Image> found;
    for (int i = 0; i < 120; ++i) {
        if (const TextImageCache::Image* image = FindKey(cache, i)) found.push_back(*image);
    }
    EXPECT_EQ(found.size(), cache.ImageCount());
    for (size_t a = 0; a < found.size(); ++a) {
        for (size_t b = a + 1; b < found.size(); ++b) EXPECT_FALSE(Overlap(found[a], found[b])) << a << " " << b;
    }
    EXPECT_LE(cache.PageCount(), TextImageCache::kMaxPages);
}

TEST(TextImageCacheTest, WhenEveryPageIsFullThePageUsedLongestAgoIsGivenUp) {
    TextImageCache cache;
    // Three images fill a page's height; the pages fill in order.
    const int per_page = 3, height = TextImageCache::kPageSize / per_page;
    // With a page of 1024 texels the height is 341, and three such images take 1023 rows. The 18
    // images thus fill six pages, and the one row left on each has no room for the 50 x 50 image
    // added later.
    const int count = per_page * TextImageCache::kMaxPages;
    for (int i = 0; i < count; ++i) {
        const TextImageCache::Image* image = AddKey(cache, i, TextImageCache::kPageSize, height);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->page, i / per_page);
    }
    // Page 0 was shown again since; page 1 is now the one used longest ago.
    ASSERT_NE(FindKey(cache, 0), nullptr);
    const TextImageCache::Image* next = AddKey(cache, 1000, 50, 50);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->page, 1);
    EXPECT_EQ(next->x, 0);
    EXPECT_EQ(next->y, 0);
    // Images 3, 4 and 5 lay on page 1 and went with it; the others must survive.
    for (int i = 0; i < count; ++i) EXPECT_EQ(FindKey(cache, i) != nullptr, i / per_page != 1) << i;
    EXPECT_NE(FindKey(cache, 1000), nullptr);
}

TEST(TextImageCacheTest, KeysAreComparedWholeAndTooLargeImagesAreRefused) {
    TextImageCache cache;
    EXPECT_EQ(AddKey(cache, 1, TextImageCache::kPageSize + 1, 10), nullptr);
    EXPECT_EQ(AddKey(cache, 1, 10, 0), nullptr);
    EXPECT_EQ(cache.ImageCount(), 0u);
    ASSERT_NE(AddKey(cache, 1, 10, 10), nullptr);
    // The right hash with another key finds nothing.
    const std::vector<uint8_t> other = {9, 9, 9};
    EXPECT_EQ(cache.Find(TextImageCache::Hash(Key(1)), other), nullptr);
    EXPECT_NE(FindKey(cache, 1), nullptr);
    // Remove takes only the hash, so the key is not compared here.
    cache.Remove(TextImageCache::Hash(Key(1)));
    EXPECT_EQ(FindKey(cache, 1), nullptr);
    ASSERT_NE(AddKey(cache, 2, 10, 10), nullptr);
    cache.Clear();
    EXPECT_EQ(FindKey(cache, 2), nullptr);
    // Cleared pages are filled again from the top.
    const TextImageCache::Image* image = AddKey(cache, 3, 10, 10);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->y, 0);
}

}  // namespace
