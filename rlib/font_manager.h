#pragma once
#include <cstdint>
#include <memory>

#include "platform/font/font_face.h"
#include "rlib/font_atlas.h"
#include "rlib/font_renderer.h"
#include "rlib/screen_rect.h"

constexpr int kFontSlotCount = 5;
constexpr int kFontBatchQuads = 400;
constexpr int kFontBatchVertices = kFontBatchQuads * 6;

// One font style: its atlas pages and glyph rectangles, and how its texts are drawn.
struct FontSlot {
    int page_textures[kFontPageCount] = {-1, -1, -1, -1};
    GlyphRect glyph_rects[256];
    int glyph_page[256] = {};
    uint8_t box_on = 0;
    uint8_t shadow_on = 0;
    uint8_t glow_on = 0;
    uint8_t inverse_blend = 0;
    uint8_t centred = 0;
    uint8_t loaded = 0;
    float line_height = 0;
    float x_scale = 0.175f, y_scale = 0.175f;
    uint32_t text_colour = 0x00FFFF00;  // alpha 0: the glyph's coverage alone gives the alpha
    uint32_t box_colour = 0;            // RGB
    int spacing_mode = 0;               // 1: a space takes the justified space width
    uint8_t box_alpha = 80;
};

// Draws all 2D text: the characters 0x20 to 0xFE of the program's face are rendered once into up to
// four 256x256 atlas pages, and every text is a batch of quads at positions in viewport fractions, with
// an optional box, shadow, glow and caret. A character is looked up by the low byte of its code.
class CFontManager {
public:
    CFontManager();
    ~CFontManager();
    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;

    // The device side, set before InitManager; InitManager takes the program's device when none is set.
    void SetRenderer(FontRenderer* renderer) { m_pRenderer = renderer; }
    FontRenderer* GetRenderer() const { return m_pRenderer; }

    void ResetSlot(int slot);
    // The device states for the text of a slot, as its draws set them.
    void SetTextStates(int slot);
    bool InitManager();
    bool RestoreDeviceObjects();
    bool InvalidateDeviceObjects();
    void AddFontFile(int slot);
    void RemoveFontFile(int slot);
    bool IsFontFileAdded(int slot) const { return m_bFontFileAdded[slot] != 0; }
    void ReleaseManager();
    bool BuildFontTextures(int slot);
    // The face for the letter-mesh builder: 18 pixels, face 2 for slot 4 and face 1 otherwise.
    const font::FontFace* GetMeshFontDC(int slot);
    void ReleaseMeshFontDC();

    // Style. "All" setters change every slot.
    void SetTextColour(uint32_t argb);                 // all
    void SetScale(int slot, float x, float y);         // all; 1.0 gives 0.175
    void SetShadow(uint8_t on);                        // all
    void SetGlow(uint8_t on);                          // all
    void SetSpacingMode(int mode);                     // all
    void SetBoxEnabled(int slot, uint8_t on) { m_Slots[slot].box_on = on; }
    void SetBoxColour(int slot, uint32_t rgb) { m_Slots[slot].box_colour = rgb; }
    void SetBoxAlpha(int slot, uint8_t alpha) { m_Slots[slot].box_alpha = alpha; }
    void SetCentred(int slot, uint8_t on) { m_Slots[slot].centred = on; }
    void SetInverseBlend(int slot, uint8_t on) { m_Slots[slot].inverse_blend = on; }
    void SetCaretColour(uint32_t argb) { m_nCaretColour = argb; }
    void SetWrap(uint8_t on) { m_bWrapOn = on; }
    void SetWrapWidth(float width) { m_fWrapWidth = width; }
    void SetClip(uint8_t on, float line) {
        m_bClipOn = on;
        m_fClipLine = line;
    }
    // While on, texts are placed on whole pixels and the renderer may keep an image of each and show it
    // again while the text, its colours and scale stay the same (for labels drawn every frame).
    void SetKeepImages(uint8_t on) { m_bKeepImages = on; }

    // Measuring and drawing; x and y are viewport fractions, texts end in 0.
    bool MeasureText(int slot, const char16_t* text, float* width, float* height);
    float GetWordWidth(int slot, const char16_t* text, const char16_t** after = nullptr) const;
    bool DrawText(int slot, float x, float y, const char16_t* text);
    bool DrawTextCentred(int slot, const char16_t* text, float x, float y);
    bool PlaceText(int slot, float x, float y, const char16_t* text, ScreenRect* rect, uint8_t draw);
    bool PlaceDefaultText(float x, float y, const char16_t* text, ScreenRect* rect, uint8_t draw);
    bool PlaceTextWithCaret(float x, float y, const char16_t* text, ScreenRect* rect, int caret_index);
    bool DrawTextJustified(const char16_t* text, ScreenRect* rect, uint8_t draw);
    bool SetJustifiedSpace(const char16_t* text, float width, int slot);
    float GetJustifiedSpace() const { return m_fJustifiedSpace; }
    bool DrawTextInRect(int slot, const char16_t* text, const ScreenRect& rect);
    void ComputeLineHeight(int slot);
    float GetLineHeight(int slot) const { return m_Slots[slot].line_height; }

    // Glyph table and alpha files.
    bool SaveGlyphTable();
    bool LoadGlyphTable();
    // The alpha file: one byte a texel of a 256x256 page, rows top to bottom. The new texture's id is
    // not kept, as nothing draws with it.
    void CreateTextureAndLoadFont(const char* path);
    bool SaveAlphaFile(const char* path, int texture);

    const FontSlot& GetSlot(int slot) const { return m_Slots[slot]; }
    bool HasGlowFallback() const { return m_bGlowFallback != 0; }

private:
    struct Quad {
        float left, top, width, height;
        GlyphRect uv;
        uint32_t colour;
    };
    class Batch;

    const GlyphRect& Rect(int slot, char16_t c) const { return m_Slots[slot].glyph_rects[c & 0xFF]; }
    int PageTexture(int slot, char16_t c) const;
    FontDrawState GlyphState(int slot, int texture) const;

    FontRenderer* m_pRenderer = nullptr;
    std::unique_ptr<FontRenderer> m_pDeviceRenderer;
    bool m_bHooksRegistered = false;
    FontSlot m_Slots[kFontSlotCount];
    bool m_bHaveVertexBuffer = false;
    FontViewport m_Viewport;
    float m_fJustifiedSpace = 0;
    uint8_t m_bWrapOn = 0;
    float m_fWrapWidth = 0;
    float m_fClipLine = 0;
    uint8_t m_bClipOn = 0;
    uint8_t m_bFontFileAdded[kFontSlotCount] = {};
    uint8_t m_bGlowFallback = 0;
    uint8_t m_bCaretOn = 0;
    uint8_t m_bKeepImages = 0;
    // Moves whenever the glyphs' rectangles or pages may have changed: part of every kept text's key.
    uint32_t m_nGlyphGeneration = 0;
    // A kept text's key, its draws and its vertices relative to its origin.
    std::vector<uint8_t> m_KeptKey;
    std::vector<ScreenVertex> m_KeptVertices;
    std::vector<FontTextDraw> m_KeptDraws;
    void MakeKeptKey(int slot, const char16_t* text, float width, float height);
    int m_nCaretIndex = 0;
    uint32_t m_nCaretColour = 0xFFFFFFFF;
    std::unique_ptr<font::FontFace> m_pMeshFont;
    std::unique_ptr<ScreenVertex[]> m_pVertices;
};

// The font, created at start-up.
extern CFontManager* g_pFontManager;
