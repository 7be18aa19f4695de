#pragma once
// The pictures of the list scene's frames gathered into one texture, so that all of them are one draw
// rather than one draw a picture. Each picture keeps its own texel grid in a tile of the atlas, with a
// border of one texel on every side holding the texels of the opposite edge: the linear filter then
// blends the tile's edge texels with the same neighbours that wrapping gives in the picture's own
// texture, and a picture looks as it does drawn by itself (up to the rounding of the moved texture
// coordinates). Only level 0 is copied, as the stage takes no mip levels.
//
// Tiles are placed on shelves and kept for as long as their texture lives; when the atlas is full and a
// tile's texture is gone, the atlas starts again at the next frame. Texels copied in are uploaded once, before the next
// draw from the atlas.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/device.h"

class CPictureAtlas {
public:
    static constexpr uint32_t kSize = 1024;

    // Where a picture's texture coordinates land in the atlas: (u0 + u x du, v0 + v x dv).
    struct Tile {
        float u0 = 0, v0 = 0, du = 0, dv = 0;
    };

    // Before the frame's first Place: an atlas that was full starts again when some of its tiles' textures
    // are gone (never within a frame, whose tiles are already in use).
    void BeginFrame();
    // The tile of a picture's texture (A8R8G8B8), placed when it is new; false when it does not fit or
    // cannot be read, and the picture is drawn from its own texture.
    bool Place(int textureId, gfx::Texture& texture, Tile* tile);
    // The atlas with every placed tile uploaded; null when it cannot be had.
    gfx::Texture* Prepare();
    void Release();

    // Tiles placed and uploads made so far, for tests.
    uint32_t GetUploadCount() const { return m_nUploads; }

private:
    struct Entry {
        const gfx::Texture* texture = nullptr;  // the texture the tile holds; null for none
        Tile tile;
    };
    bool Reserve(uint32_t width, uint32_t height, uint32_t* x, uint32_t* y);
    bool HasStaleTiles() const;
    void Restart();
    void Copy(const uint8_t* texels, uint32_t pitch, uint32_t width, uint32_t height, uint32_t x, uint32_t y);

    std::vector<Entry> m_Entries;   // by texture id
    std::vector<uint8_t> m_Texels;  // the atlas, B, G, R, A
    uint32_t m_nShelfX = 0, m_nShelfY = 0, m_nShelfHeight = 0;
    std::unique_ptr<gfx::Texture> m_pTexture;
    gfx::Device* m_pDevice = nullptr;  // the device m_pTexture belongs to
    bool m_bChanged = false;
    bool m_bFull = false;  // a picture did not fit since the last BeginFrame
    uint32_t m_nUploads = 0;
};
