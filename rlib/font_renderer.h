#pragma once
#include <cstdint>
#include <vector>

#include "rlib/draw_manager.h"
#include "rlib/font_atlas.h"

struct FontViewport {
    int x = 0, y = 0, width = 0, height = 0;
};

// How the alpha of a batch of quads is formed; the colour always comes from the vertices.
enum class FontAlpha {
    kTexture,               // the glyph's coverage alone
    kTextureTimesVertex,    // coverage times the vertex alpha
    kTextureTimesFactor,    // coverage times the texture factor's alpha
    kVertex,                // untextured: the vertex alpha (the box)
};

struct FontDrawState {
    int texture = -1;  // page texture, -1 for none
    FontAlpha alpha = FontAlpha::kTexture;
    uint32_t texture_factor = 0;
    bool inverse_blend = false;  // source factor 1 - source alpha, destination factor source alpha
};

// One draw of a text: `count` vertices from `first` under `state`.
struct FontTextDraw {
    FontDrawState state;
    int first = 0, count = 0;
};

// What the font needs of the device and the texture cache: DeviceFontRenderer in the program.
class FontRenderer {
public:
    virtual ~FontRenderer() = default;
    virtual bool SupportsPageFormat(PageFormat format) const = 0;
    // A texture id of the cache, or -1.
    virtual int CreatePageTexture(PageFormat format, int width, int height) = 0;
    // Texels row by row, each in the page's format (16-bit formats in the low half).
    virtual void FillPageTexture(int texture, const std::vector<uint32_t>& texels) = 0;
    virtual void ReleasePageTexture(int texture) = 0;
    // Level 0 of a texture in the same form as FillPageTexture takes it, and its format; false when
    // there is no such texture.
    virtual bool ReadPageTexture(int texture, PageFormat* format, std::vector<uint32_t>* texels) const = 0;
    virtual bool CreateVertexBuffer(int vertex_count) = 0;
    virtual void ReleaseVertexBuffer() = 0;
    // Whether the device can multiply the texture's alpha by the vertex alpha in one stage.
    virtual bool CanModulateTextureByVertexAlpha() const = 0;
    virtual FontViewport GetViewport() const = 0;
    // Draws vertex_count / 3 triangles from the vertex buffer after filling it with `vertices`.
    virtual void DrawTriangles(const ScreenVertex* vertices, int vertex_count, const FontDrawState& state) = 0;
    // The device states text is drawn with (the draw sets them itself); nothing for a renderer without.
    virtual void ApplyTextStates(const FontDrawState&) {}
    // Kept texts (see CFontManager::SetKeepImages). ShowKeptText draws the image kept of the text with
    // this key with its origin at pixel (x, y), and is false when there is none. KeepText takes a text
    // that had none, its vertices relative to its origin, to make its image from before a later frame
    // shows it; it draws nothing, and the caller draws the text itself this time.
    virtual bool ShowKeptText(const std::vector<uint8_t>& key, int x, int y) {
        (void)key;
        (void)x;
        (void)y;
        return false;
    }
    virtual void KeepText(const std::vector<uint8_t>& key, const std::vector<ScreenVertex>& vertices,
                          const std::vector<FontTextDraw>& draws) {
        (void)key;
        (void)vertices;
        (void)draws;
    }
};
