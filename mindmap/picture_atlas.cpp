/*
 * Packs pictures into one sheet of 1024 x 1024 texels in main memory and uploads that sheet to a
 * texture when it has changed. A frame calls BeginFrame, then Place for its pictures, then
 * Prepare, and draws with the texture Prepare returns. Place writes only to the memory sheet and
 * sets m_bChanged; Prepare clears the flag after the upload, so several new tiles cost one upload.
 * Tiles, sheet and texture all belong to the device Place last saw, and a different device
 * discards them together.
 */
#include "mindmap/picture_atlas.h"

#include <cstring>

#include "rlib/display_device.h"
#include "rlib/texture_manager.h"

namespace {

constexpr uint32_t kBorder = 1;
constexpr uint32_t kTexelBytes = 4;

}  // namespace

void CPictureAtlas::Release() {
    m_bFull = false;
    m_pTexture.reset();
    m_pDevice = nullptr;
    m_Entries.clear();
    // The swap gives the memory back, which clear() need not do. It also leaves the vector empty,
    // which makes Place allocate a zeroed sheet again.
    std::vector<uint8_t>().swap(m_Texels);
    m_nShelfX = m_nShelfY = m_nShelfHeight = 0;
    m_bChanged = false;
}

void CPictureAtlas::Restart() {
    m_Entries.clear();
    m_nShelfX = m_nShelfY = m_nShelfHeight = 0;
}

void CPictureAtlas::BeginFrame() {
    // With every texture still alive a restart would free nothing, so a full atlas is then kept as
    // it is. Restarting makes the tiles handed out earlier invalid.
    if (m_bFull && HasStaleTiles()) Restart();
    m_bFull = false;
}

bool CPictureAtlas::HasStaleTiles() const {
    for (size_t id = 0; id < m_Entries.size(); ++id) {
        const Entry& e = m_Entries[id];
        // The index is the texture id. The stored pointer is only compared, not followed, so it
        // may belong to a texture that is gone.
        if (e.texture && (!g_pTextureManager || g_pTextureManager->GetTexture(static_cast<int>(id)) != e.texture)) {
            return true;
        }
    }
    return false;
}

bool CPictureAtlas::Reserve(uint32_t width, uint32_t height, uint32_t* x, uint32_t* y) {
    if (width > kSize || height > kSize) return false;
    // Pictures of 300 x 200 ask for 302 x 202 with their borders: three reach x = 906, and the
    // fourth would end at 1208, so it opens a new shelf at y = 202.
    if (m_nShelfX + width > kSize) {
        m_nShelfY += m_nShelfHeight;
        m_nShelfX = m_nShelfHeight = 0;
    }
    if (m_nShelfY + height > kSize) return false;
    *x = m_nShelfX;
    *y = m_nShelfY;
    m_nShelfX += width;
    if (height > m_nShelfHeight) m_nShelfHeight = height;
    return true;
}

// The picture into the tile at (x, y), its interior one texel in from the tile's corner, with the
// wrapped border around it.
void CPictureAtlas::Copy(const uint8_t* texels, uint32_t pitch, uint32_t width, uint32_t height, uint32_t x,
                         uint32_t y) {
    for (uint32_t row = 0; row < height + 2 * kBorder; ++row) {
        // Height is added before the border is taken off so that row 0 does not wrap below zero.
        // For a height of 4 the rows read are 3, 0, 1, 2, 3, 0.
        const uint32_t sourceRow = (row + height - kBorder) % height;
        const uint8_t* source = texels + size_t(sourceRow) * pitch;
        uint8_t* target = m_Texels.data() + (size_t(y + row) * kSize + x) * kTexelBytes;
        std::memcpy(target, source + size_t(width - 1) * kTexelBytes, kTexelBytes);
        std::memcpy(target + kTexelBytes, source, size_t(width) * kTexelBytes);
        std::memcpy(target + size_t(width + 1) * kTexelBytes, source, kTexelBytes);
    }
}

bool CPictureAtlas::Place(int textureId, gfx::Texture& texture, Tile* tile) {
    if (textureId < 0 || texture.GetFormat() != gfx::Format::A8R8G8B8 || !g_pDevice) return false;
    if (m_pDevice != g_pDevice) {
        // A new device: nothing of the old atlas is there.
        Release();
        m_pDevice = g_pDevice;
    }
    if (m_Entries.size() <= static_cast<size_t>(textureId)) m_Entries.resize(static_cast<size_t>(textureId) + 1);
    if (m_Entries[static_cast<size_t>(textureId)].texture == &texture) {
        *tile = m_Entries[static_cast<size_t>(textureId)].tile;
        return true;
    }
    const uint32_t width = texture.Width(0), height = texture.Height(0);
    uint32_t x = 0, y = 0;
    if (!Reserve(width + 2 * kBorder, height + 2 * kBorder, &x, &y)) {
        m_bFull = true;
        return false;
    }
    if (m_Texels.empty()) m_Texels.assign(size_t(kSize) * kSize * kTexelBytes, 0);
    gfx::LockedRect rect;
    if (!texture.LockRect(0, &rect, gfx::lock::ReadOnly)) return false;
    Copy(static_cast<const uint8_t*>(rect.bits), static_cast<uint32_t>(rect.pitch), width, height, x, y);
    texture.UnlockRect(0);
    // The entry is filled only after the copy has succeeded, so a picture that failed is tried
    // again at its next Place.
    Entry& entry = m_Entries[static_cast<size_t>(textureId)];
    entry.texture = &texture;
    // Both scales are powers of two for the usual sizes, so u x du loses nothing.
    entry.tile = {float(x + kBorder) / float(kSize), float(y + kBorder) / float(kSize), float(width) / float(kSize),
                  float(height) / float(kSize)};
    *tile = entry.tile;
    m_bChanged = true;
    return true;
}

gfx::Texture* CPictureAtlas::Prepare() {
    if (!g_pDevice || m_pDevice != g_pDevice) return nullptr;
    if (!m_pTexture) {
        m_pTexture = g_pDevice->CreateTexture(kSize, kSize, 1, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
        if (!m_pTexture) return nullptr;
        // A new texture holds none of the tiles yet, so the whole sheet must go up even if no tile
        // was added.
        m_bChanged = true;
    }
    if (m_bChanged) {
        gfx::LockedRect rect;
        if (!m_pTexture->LockRect(0, &rect)) return nullptr;
        std::memcpy(rect.bits, m_Texels.data(), m_Texels.size());
        m_pTexture->UnlockRect(0);
        m_bChanged = false;
        ++m_nUploads;
    }
    return m_pTexture.get();
}
