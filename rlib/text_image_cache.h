#pragma once
// Where the images of kept texts lie. A kept text is drawn once into an image on a page (a square
// texture of the renderer's) and shown from it as one quad while it stays the same: a list scene shows a
// hundred labels of three quads a letter, and a software rasteriser pays for every triangle.
//
// A text is known by its key, the bytes of everything its quads are made from (its characters, the
// font's state, the viewport's size) but its place: the same text at another place on the screen is the
// same image. Pages are filled shelf by
// shelf; when every page is full the one used longest ago is emptied as a whole. This class only does
// the book-keeping: the renderer makes, clears and draws into the pages.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>


// Rectangles packed into a square of kPageSize texels, shelf by shelf.
class ShelfPacker {
public:
    // False when there is no room left for it.
    bool Place(int width, int height, int* x, int* y);
    void Reset();

private:
    struct Shelf {
        int y, height, used;
    };
    std::vector<Shelf> m_Shelves;
    int m_nNextY = 0;
};

class TextImageCache {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 6;

    // An image: its page, its top-left texel there, its size, and where its top-left pixel lies from the
    // text's origin.
    struct Image {
        int page = 0;
        int x = 0, y = 0;
        int width = 0, height = 0;
        int left = 0, top = 0;
    };

    static uint64_t Hash(const std::vector<uint8_t>& key);

    // The image of the text with this key, or null. Marks its page as used now.
    const Image* Find(uint64_t hash, const std::vector<uint8_t>& key);

    // Room for the image of the text with this key, of width x height pixels at (left, top) from its
    // origin (the room may hold texels of images given up). Null when it could never fit on a page.
    const Image* Add(uint64_t hash, const std::vector<uint8_t>& key, int width, int height, int left, int top);
    // Forgets one text (its image could not be drawn).
    void Remove(uint64_t hash);

    // Forgets every image (the glyphs they were drawn from changed).
    void Clear();
    int PageCount() const { return static_cast<int>(m_Pages.size()); }
    size_t ImageCount() const { return m_Entries.size(); }

private:
    struct Page {
        ShelfPacker packer;
        uint64_t last_use = 0;
    };
    struct Entry {
        Image image;
        std::vector<uint8_t> key;
    };
    void EmptyPage(int page);

    std::vector<Page> m_Pages;
    std::unordered_map<uint64_t, Entry> m_Entries;
    uint64_t m_nUses = 0;
};
