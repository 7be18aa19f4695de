/*
 * Finds and gives out room for text images on a few square pages. Add tries the existing pages in
 * order, then a new page, and at last empties the one with the smallest last_use; ShelfPacker
 * chooses the spot within a page. Find and Add both stamp the page from the counter m_nUses, which
 * gives the order of use.
 */
#include "rlib/text_image_cache.h"


uint64_t TextImageCache::Hash(const std::vector<uint8_t>& key) {
    uint64_t h = 0xCBF29CE484222325ull;
    // The product wraps modulo 2 to the 64th. Different keys can still share a hash, which is why
    // Find compares the whole key.
    for (uint8_t byte : key) h = (h ^ byte) * 0x100000001B3ull;
    return h;
}

const TextImageCache::Image* TextImageCache::Find(uint64_t hash, const std::vector<uint8_t>& key) {
    auto it = m_Entries.find(hash);
    if (it == m_Entries.end() || it->second.key != key) return nullptr;
    m_Pages[size_t(it->second.image.page)].last_use = ++m_nUses;
    return &it->second.image;
}

bool ShelfPacker::Place(int width, int height, int* x, int* y) {
    constexpr int kSize = TextImageCache::kPageSize;
    if (width < 1 || height < 1 || width > kSize || height > kSize) return false;
    // A shelf not much taller than the rectangle, so that short texts do not fill tall shelves.
    for (Shelf& shelf : m_Shelves) {
        // A rectangle 23 high accepts shelves from 23 to 23 + 5 + 2 = 30 high.
        if (height <= shelf.height && shelf.height <= height + height / 4 + 2 && shelf.used + width <= kSize) {
            *x = shelf.used;
            *y = shelf.y;
            shelf.used += width;
            return true;
        }
    }
    if (m_nNextY + height > kSize) return false;
    m_Shelves.push_back({m_nNextY, height, width});
    *x = 0;
    *y = m_nNextY;
    m_nNextY += height;
    return true;
}

void ShelfPacker::Reset() {
    m_Shelves.clear();
    m_nNextY = 0;
}

void TextImageCache::EmptyPage(int page) {
    for (auto it = m_Entries.begin(); it != m_Entries.end();) {
        // erase returns the next valid iterator; advancing an erased one would be undefined.
        it = it->second.image.page == page ? m_Entries.erase(it) : std::next(it);
    }
    m_Pages[size_t(page)].packer.Reset();
}

const TextImageCache::Image* TextImageCache::Add(uint64_t hash, const std::vector<uint8_t>& key, int width,
                                                 int height, int left, int top) {
    // Whatever passes here fits an empty page, so the Place calls on a new or emptied page need no
    // check.
    if (width < 1 || height < 1 || width > kPageSize || height > kPageSize) return nullptr;
    Image image{-1, 0, 0, width, height, left, top};
    for (size_t p = 0; p < m_Pages.size() && image.page < 0; ++p) {
        if (m_Pages[p].packer.Place(width, height, &image.x, &image.y)) image.page = int(p);
    }
    if (image.page < 0 && m_Pages.size() < size_t(kMaxPages)) {
        m_Pages.emplace_back();
        image.page = int(m_Pages.size() - 1);
        m_Pages.back().packer.Place(width, height, &image.x, &image.y);
    }
    if (image.page < 0) {
        int oldest = 0;
        for (size_t p = 1; p < m_Pages.size(); ++p) {
            if (m_Pages[p].last_use < m_Pages[size_t(oldest)].last_use) oldest = int(p);
        }
        EmptyPage(oldest);
        image.page = oldest;
        m_Pages[size_t(oldest)].packer.Place(width, height, &image.x, &image.y);
    }
    m_Pages[size_t(image.page)].last_use = ++m_nUses;
    // An entry with the same hash is replaced. Map elements do not move on rehashing, so the
    // returned pointer lasts until its entry is erased.
    Entry& entry = m_Entries[hash];
    entry.image = image;
    entry.key = key;
    return &entry.image;
}

// The room on the shelf is not given back until its page is emptied.
void TextImageCache::Remove(uint64_t hash) { m_Entries.erase(hash); }

void TextImageCache::Clear() {
    m_Entries.clear();
    // The pages themselves stay, so PageCount does not drop.
    for (Page& page : m_Pages) page.packer.Reset();
}
