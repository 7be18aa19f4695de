/*
 * Turns text into pre-transformed textured quads and hands them to a renderer, for slots that each
 * hold page textures, glyph rectangles and text state. BuildFontTextures fills a slot from a glyph
 * atlas; MeasureText and DrawText then read its rectangles, working in fractions of the viewport
 * until DrawText multiplies by the pixel size. The placing, justifying and in-rectangle methods
 * all draw through DrawText. InitManager supplies the renderer and the vertex buffer, without
 * which DrawText draws nothing. Methods that change or release glyphs raise m_nGlyphGeneration,
 * which is part of a kept text's key, so texts kept from older glyphs no longer match.
 */
#include "rlib/font_manager.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <string>

#include "data/globals.h"
#include "platform/font/font_registry.h"
#include "platform/sys/record_file.h"
#include "rlib/device_font_renderer.h"
#include "rlib/device_object_hooks.h"

CFontManager* g_pFontManager = nullptr;

namespace {

constexpr char16_t kSpace = 0x20;
constexpr char16_t kUnderscore = 0x5F;
constexpr uint32_t kShadowColour = 0xFF000000;
// ARGB: blue at alpha 0x90, so what lies below shows through, unlike the opaque black shadow.
constexpr uint32_t kGlowColour = 0x900000FF;
constexpr int kScreenDpi = 96;  // the desktop's text resolution that point sizes are turned into pixels by
// 256 rectangles of 16 bytes, 4096 in all, written and read as raw memory; a change to GlyphRect
// would change the file's layout, hence the assertion below.
constexpr size_t kGlyphTableBytes = 256 * sizeof(GlyphRect);
// One alpha byte per pixel of a page: 256 x 256 = 65536.
constexpr size_t kAlphaFileBytes = kFontPageSize * kFontPageSize;
constexpr int kMaxRectWords = 50;

static_assert(sizeof(GlyphRect) == 16, "the glyph table file holds four floats per character");

// Only the low byte counts, as in PageTexture, so U+0120 is a space here just as U+0020 is.
bool IsSpace(char16_t c) { return (c & 0xFF) == kSpace; }

int PointSize(int slot) { return slot == 1 ? 36 : slot == 2 ? 18 : 24; }

}  // namespace

// The quads of one text between two page changes, flushed to the renderer when the page changes, when
// the batch is full, and at the end; or, for a kept text, gathered with their states.
class CFontManager::Batch {
public:
    // Both pointers are borrowed; the array must have room for kFontBatchVertices vertices.
    Batch(FontRenderer* renderer, ScreenVertex* vertices) : m_renderer(renderer), m_vertices(vertices) {}

    // Must be called before the first Add: from here on Flush appends to these two vectors instead
    // of drawing. They are emptied first because they still hold the text gathered before.
    void Gather(std::vector<ScreenVertex>* vertices, std::vector<FontTextDraw>* draws) {
        m_gathered = vertices;
        m_draws = draws;
        vertices->clear();
        draws->clear();
    }
    void Add(const Quad& q) {
        // The test is for equality, so kFontBatchVertices has to be a multiple of the 6 vertices a
        // quad takes; otherwise the count would step over it and run past the array.
        if (m_count == kFontBatchVertices) Flush();
        MakeScreenQuad(m_vertices + m_count, q.left, q.top, q.width, q.height, q.colour, q.uv.left, q.uv.top,
                       q.uv.right, q.uv.bottom);
        m_count += 6;
    }
    void Flush() {
        if (m_count && m_gathered) {
            // The draw is recorded before its vertices are appended, since the size at this point
            // is its first index: with 12 vertices gathered, a flush of 6 records first 12, count
            // 6.
            m_draws->push_back({state, static_cast<int>(m_gathered->size()), m_count});
            m_gathered->insert(m_gathered->end(), m_vertices, m_vertices + m_count);
        } else if (m_count) {
            m_renderer->DrawTriangles(m_vertices, m_count, state);
        }
        m_count = 0;
    }
    // Drops only the quads still waiting; those flushed earlier are already drawn or gathered.
    void Discard() { m_count = 0; }

    // Applies to all quads waiting in the batch, so flush before changing it.
    FontDrawState state;

private:
    FontRenderer* m_renderer;
    ScreenVertex* m_vertices;
    int m_count = 0;
    std::vector<ScreenVertex>* m_gathered = nullptr;
    std::vector<FontTextDraw>* m_draws = nullptr;
};

CFontManager::CFontManager() : m_pVertices(new ScreenVertex[kFontBatchVertices]) {
    for (int slot = 0; slot < kFontSlotCount; ++slot) ResetSlot(slot);
}

CFontManager::~CFontManager() {
    // The hooks capture this object, so empty ones take their place before it goes; a later device
    // reset would otherwise call into freed memory.
    if (m_bHooksRegistered) RegisterDeviceObjectHooks(DeviceObjectOwner::FontManager, {}, {});
}

// Leaves page_textures alone: BuildFontTextures calls this first and still needs the old handles
// afterwards to release them.
void CFontManager::ResetSlot(int slot) {
    FontSlot& s = m_Slots[slot];
    s.x_scale = s.y_scale = 0.175f;
    s.box_on = s.shadow_on = s.glow_on = s.inverse_blend = s.centred = s.loaded = 0;
    // The alpha byte is 0, which does not hide the text: GlyphState takes it to mean that the
    // texture's alpha is used alone.
    s.text_colour = 0x00FFFF00;
    s.box_alpha = 80;
    s.spacing_mode = 0;
    std::fill(std::begin(s.glyph_page), std::end(s.glyph_page), 0);
}

// A renderer that is already set is kept. Failing to get a vertex buffer does not fail the start:
// the flag stays false, DrawText skips its work, and the restore hook tries again after a device
// reset.
bool CFontManager::InitManager() {
    if (!m_pRenderer) {
        m_pDeviceRenderer = std::make_unique<DeviceFontRenderer>();
        m_pRenderer = m_pDeviceRenderer.get();
    }
    // The vertex buffer is a default-pool object: the device's reset releases and re-creates it.
    RegisterDeviceObjectHooks(
        DeviceObjectOwner::FontManager, [this] { InvalidateDeviceObjects(); }, [this] { RestoreDeviceObjects(); });
    m_bHooksRegistered = true;
    m_bHaveVertexBuffer = false;
    RestoreDeviceObjects();
    // Without that ability the text's alpha cannot travel in the vertices, and GlyphState sends it
    // as a texture factor instead.
    m_bGlowFallback = (m_pRenderer && !m_pRenderer->CanModulateTextureByVertexAlpha()) ? 1 : 0;
    return true;
}

bool CFontManager::RestoreDeviceObjects() {
    m_bHaveVertexBuffer = m_pRenderer && m_pRenderer->CreateVertexBuffer(kFontBatchVertices);
    if (!m_bHaveVertexBuffer) std::fputs("CFontManager::RestoreDeviceObjects() - didn't create verts \n", stderr);
    return m_bHaveVertexBuffer;
}

// Clearing the flag makes a second call harmless to the renderer and turns DrawText off until the
// buffer is made again.
bool CFontManager::InvalidateDeviceObjects() {
    if (m_bHaveVertexBuffer && m_pRenderer) m_pRenderer->ReleaseVertexBuffer();
    m_bHaveVertexBuffer = false;
    return true;
}

// Only slots 0 and 4 have a font file of their own; for the others this does nothing. The flag is
// set only when registration worked, so RemoveFontFile knows whether there is anything to undo.
void CFontManager::AddFontFile(int slot) {
    const char* path = slot == 0 ? g_Globals.GetFontPath1() : slot == 4 ? g_Globals.GetFontPath2() : nullptr;
    if (path && font::RegisterFontFile(path)) m_bFontFileAdded[slot] = 1;
}

void CFontManager::RemoveFontFile(int slot) {
    if (!m_bFontFileAdded[slot]) return;
    // The process's font files can only be forgotten together.
    font::ClearRegisteredFonts();
    // The other slots' files went as well, so their flags must not outlive them. In
    // ReleaseManager's loop this means the registry is cleared at most once.
    std::fill(std::begin(m_bFontFileAdded), std::end(m_bFontFileAdded), 0);
}

void CFontManager::ReleaseManager() {
    ++m_nGlyphGeneration;
    for (int slot = 0; slot < kFontSlotCount; ++slot) RemoveFontFile(slot);
    for (FontSlot& s : m_Slots) {
        if (!s.loaded) continue;
        for (int& page : s.page_textures) {
            if (page != -1 && m_pRenderer) m_pRenderer->ReleasePageTexture(page);
            // -1 marks a page as absent, so that neither a second release nor a later build hands
            // the same texture back again.
            page = -1;
        }
    }
    InvalidateDeviceObjects();
}

// Puts the slot's scale, text colour and switches back to their defaults, so callers set those
// after building. On every false return the slot is left unloaded with all its page handles at -1.
bool CFontManager::BuildFontTextures(int slot) {
    ++m_nGlyphGeneration;
    ResetSlot(slot);
    FontSlot& s = m_Slots[slot];
    // A rebuilt slot gives back the pages of its earlier build before it takes new ones.
    for (int& page : s.page_textures) {
        if (page != -1 && m_pRenderer) m_pRenderer->ReleasePageTexture(page);
        page = -1;
    }
    if (!m_pRenderer) return false;

    // The face first, so that a missing face leaves no pages behind.
    std::string file = font::FindFontFile(g_Globals.GetFontFace1());
    // Points to pixels at 96 dpi, the added 36 rounding to the nearest: 24 points give (2304 + 36)
    // / 72 = 32 pixels, 36 points give 48 and 18 give 24.
    int pixel_height = (PointSize(slot) * kScreenDpi + 36) / 72;
    std::unique_ptr<font::FontFace> face = file.empty() ? nullptr : font::FontFace::OpenFile(file, pixel_height);
    if (!face) return false;

    PageFormat format = PageFormat::kNone;
    // Tried in falling alpha precision: 8 bits, 4 bits, 1 bit.
    for (PageFormat candidate : {PageFormat::kA8R8G8B8, PageFormat::kA4R4G4B4, PageFormat::kA1R5G5B5}) {
        if (!m_pRenderer->SupportsPageFormat(candidate)) continue;
        for (int& page : s.page_textures) page = m_pRenderer->CreatePageTexture(candidate, kFontPageSize, kFontPageSize);
        // The first page alone decides whether a format is taken. Later pages may have failed and
        // stay at -1; the filling loop below skips them.
        if (s.page_textures[0] != -1) {
            format = candidate;
            break;
        }
        // Pages that were made in spite of the first one failing are given back here, before the
        // next candidate overwrites their handles.
        for (int& page : s.page_textures) {
            if (page != -1) m_pRenderer->ReleasePageTexture(page);
            page = -1;
        }
    }
    if (format == PageFormat::kNone) return false;

    auto atlas = std::make_unique<FontAtlas>();
    BuildFontAtlas(*face, kFontPageSize, kFontPageSize, *atlas);
    std::copy(std::begin(atlas->rects), std::end(atlas->rects), std::begin(s.glyph_rects));
    std::copy(std::begin(atlas->pages), std::end(atlas->pages), std::begin(s.glyph_page));
    s.loaded = 1;
    for (int page = 0; page < kFontPageCount; ++page) {
        if (s.page_textures[page] != -1) {
            m_pRenderer->FillPageTexture(s.page_textures[page], AtlasTexels(format, atlas->images[page]));
        }
    }
    return true;
}

// The manager owns the returned face: it lives until the next call or ReleaseMeshFontDC, whichever
// comes first. Null when no font file is found for the face name. Slot 4 uses the second face
// name, every other slot the first, all at a height of 18 pixels.
const font::FontFace* CFontManager::GetMeshFontDC(int slot) {
    std::string file = font::FindFontFile(slot == 4 ? g_Globals.GetFontFace2() : g_Globals.GetFontFace1());
    m_pMeshFont = file.empty() ? nullptr : font::FontFace::OpenFile(file, 18);
    return m_pMeshFont.get();
}

void CFontManager::ReleaseMeshFontDC() { m_pMeshFont.reset(); }

void CFontManager::SetTextColour(uint32_t argb) {
    for (FontSlot& s : m_Slots) s.text_colour = argb;
}

// The slot argument is not used; the scale goes to every slot. A scale of 1 is stored as 0.35 / 2
// = 0.175, the same value ResetSlot sets.
void CFontManager::SetScale(int, float x, float y) {
    for (FontSlot& s : m_Slots) {
        s.x_scale = x * 0.35f / 2;
        s.y_scale = y * 0.35f / 2;
    }
}

void CFontManager::SetShadow(uint8_t on) {
    for (FontSlot& s : m_Slots) s.shadow_on = on;
}

void CFontManager::SetGlow(uint8_t on) {
    for (FontSlot& s : m_Slots) s.glow_on = on;
}

void CFontManager::SetSpacingMode(int mode) {
    for (FontSlot& s : m_Slots) s.spacing_mode = mode;
}

int CFontManager::PageTexture(int slot, char16_t c) const {
    const FontSlot& s = m_Slots[slot];
    // The clamp keeps a bad page number from indexing outside the array. The result can be -1, for
    // a page that was never created.
    return s.page_textures[std::clamp(s.glyph_page[c & 0xFF], 0, kFontPageCount - 1)];
}

// Sums the glyph widths up to the next space, in page fractions, so callers multiply by x_scale.
// The space is not counted but is stepped over: for "ab cd" the width is that of a and b, and
// after points at c. On null or empty text after is left untouched, so callers set it beforehand.
float CFontManager::GetWordWidth(int slot, const char16_t* text, const char16_t** after) const {
    if (!text || !*text) return 0;
    float width = 0;
    const char16_t* p = text;
    for (;; ++p) {
        if (*p == 0) break;
        if ((*p & 0xFF) == 0 || IsSpace(*p)) {
            ++p;
            break;
        }
        width += Rect(slot, *p).right - Rect(slot, *p).left;
    }
    if (after) *after = p;
    return width;
}

// Measures in fractions of the viewport, wrapping when that is switched on. Empty text has no
// width but keeps the height of a space, so a box behind it still has a height.
bool CFontManager::MeasureText(int slot, const char16_t* text, float* out_width, float* out_height) {
    const FontSlot& s = m_Slots[slot];
    const GlyphRect& space = Rect(slot, kSpace);
    if (!text || !*text) {
        *out_width = 0;
        *out_height = (space.bottom - space.top) * s.y_scale;
        return true;
    }
    float width = 0, line_height = 0, total = 0;
    bool wrapped = false;
    for (const char16_t* p = text; *p;) {
        // A word that alone reaches the wrap width stays on its line: only a line with something on it breaks.
        if (m_bWrapOn && width > 0 && GetWordWidth(slot, p) * s.x_scale + width >= m_fWrapWidth) {
            wrapped = true;
            width = 0;
            total += line_height;
            // The character is not consumed, only looked at again on the new line. As width is now
            // 0 the break cannot happen twice running, so the loop always moves on.
            continue;
        }
        const GlyphRect& r = Rect(slot, *p);
        if (s.spacing_mode == 1 && IsSpace(*p)) {
            // The justified width is already scaled and must not be multiplied by x_scale.
            // DrawText makes the same choice; if the two differed, boxes and centring would no
            // longer fit the drawn text.
            width += m_fJustifiedSpace;
        } else {
            width += (r.right - r.left) * s.x_scale;
        }
        line_height = std::max(line_height, (r.bottom - r.top) * s.y_scale);
        ++p;
    }
    total += line_height;
    if (wrapped) width = m_fWrapWidth * s.x_scale;
    *out_width = width;
    *out_height = total;
    return true;
}

void CFontManager::SetTextStates(int slot) {
    if (m_pRenderer && slot >= 0 && slot < kFontSlotCount) m_pRenderer->ApplyTextStates(GlyphState(slot, -1));
}

FontDrawState CFontManager::GlyphState(int slot, int texture) const {
    const FontSlot& s = m_Slots[slot];
    FontDrawState state;
    state.texture = texture;
    state.inverse_blend = s.inverse_blend != 0;
    uint32_t alpha = s.text_colour >> 24;
    // Three cases: alpha 0 uses the texture's alpha alone, the fallback uses a constant factor,
    // and otherwise the vertex alpha is multiplied in. The factor repeats the byte in all four
    // channels: 0x80 becomes 0x80808080.
    if (alpha == 0) {
        state.alpha = FontAlpha::kTexture;
    } else if (m_bGlowFallback) {
        state.alpha = FontAlpha::kTextureTimesFactor;
        state.texture_factor = alpha * 0x01010101u;
    } else {
        state.alpha = FontAlpha::kTextureTimesVertex;
    }
    return state;
}

// Takes x and y as fractions of the viewport and lays the text out as a single line; wrapping
// affects only the measuring. True is also returned when nothing could be drawn.
bool CFontManager::DrawText(int slot, float x, float y, const char16_t* text) {
    // Without a vertex buffer (its creation failed) there is nothing to draw with.
    if (!m_pRenderer || !m_bHaveVertexBuffer) return true;
    if (!text) text = u"";
    const FontSlot& s = m_Slots[slot];
    // Read afresh on each call because its size may have changed. It has to be stored before
    // MakeKeptKey, which puts that size into the key.
    m_Viewport = m_pRenderer->GetViewport();
    const float vw = static_cast<float>(m_Viewport.width), vh = static_cast<float>(m_Viewport.height);
    float px = static_cast<float>(m_Viewport.x) + vw * x;
    float py = static_cast<float>(m_Viewport.y) + vh * y;

    float measured_width = 0, measured_height = 0;
    if (s.centred || s.box_on) MeasureText(slot, text, &measured_width, &measured_height);
    // Half the measured width in pixels: in a viewport 800 wide, a text measuring 0.25 moves left
    // by 100.
    if (s.centred) px -= vw * measured_width / 2;

    Batch batch(m_pRenderer, m_pVertices.get());
    // A kept text lies on a whole pixel, so that it looks the same wherever it is shown; its quads are
    // made relative to that pixel.
    const bool keep = m_bKeepImages && !m_bCaretOn && !m_bClipOn && std::isfinite(px) && std::isfinite(py) &&
                      std::fabs(px) < 1e6f && std::fabs(py) < 1e6f;
    // Texts with a caret or a clip line are not kept, because the key records neither. The size
    // limits tested above also keep lround within the range of an int.
    int origin_x = 0, origin_y = 0;
    if (keep) {
        origin_x = static_cast<int>(std::lround(px));
        origin_y = static_cast<int>(std::lround(py));
        MakeKeptKey(slot, text, measured_width, measured_height);
        // A hit ends the call. On a miss the key stays in m_KeptKey for KeepText below, and layout
        // starts again from 0,0 with the quads gathered rather than drawn.
        if (m_pRenderer->ShowKeptText(m_KeptKey, origin_x, origin_y)) return true;
        px = py = 0;
        batch.Gather(&m_KeptVertices, &m_KeptDraws);
    }
    // Added and flushed before any glyph, so the box lies beneath the text and keeps its own
    // untextured state.
    if (s.box_on) {
        batch.state = FontDrawState{-1, FontAlpha::kVertex, 0, false};
        batch.Add({px, py, vw * measured_width, vh * measured_height, GlyphRect{},
                   static_cast<uint32_t>(s.box_alpha) << 24 | (s.box_colour & 0xFFFFFF)});
        batch.Flush();
    }

    // For empty text this reads the terminator, which is valid; no glyph follows, though a caret
    // still may.
    batch.state = GlyphState(slot, PageTexture(slot, text[0]));
    const GlyphRect& space = Rect(slot, kSpace);
    const float caret_width = (space.right - space.left) * s.x_scale * vw;
    const float caret_height = (space.bottom - space.top) * s.y_scale * vh;
    const GlyphRect& underscore = Rect(slot, kUnderscore);
    // The caret shows the underscore from the underscore's own page: on any other page its rectangle
    // would frame a piece of some other glyph.
    const int underscore_page = PageTexture(slot, kUnderscore);
    auto use_page = [&](int texture) {
        if (texture == batch.state.texture) return;
        // The waiting quads belong to the old page and must go out before the state changes.
        batch.Flush();
        batch.state = GlyphState(slot, texture);
    };
    auto add_caret = [&] {
        use_page(underscore_page);
        batch.Add({px, py, caret_width, caret_height, underscore, m_nCaretColour});
    };
    int index = 0;
    for (const char16_t* p = text; *p; ++p, ++index) {
        use_page(PageTexture(slot, *p));
        const GlyphRect& r = Rect(slot, *p);
        float w = (s.spacing_mode == 1 && IsSpace(*p)) ? m_fJustifiedSpace * vw : (r.right - r.left) * s.x_scale * vw;
        float h = (r.bottom - r.top) * s.y_scale * vh;
        // Shadow and glow come before the glyph so that it covers them. Both sit one pixel right
        // and down, with the glow over the shadow when both are on.
        if (s.shadow_on) batch.Add({px + 1, py + 1, w, h, r, kShadowColour});
        if (s.glow_on) batch.Add({px + 1, py + 1, w, h, r, kGlowColour});
        batch.Add({px, py, w, h, r, s.text_colour});
        // Tested before px moves on, so the caret stands under the character at its index. The
        // test after the loop handles a caret behind the last character, such as index 3 in "abc".
        if (m_bCaretOn && index == m_nCaretIndex) add_caret();
        px += w;
    }
    if (m_bCaretOn && index == m_nCaretIndex) add_caret();

    if (m_bClipOn && py <= m_fClipLine * vh) {
        batch.Discard();
        return true;
    }
    batch.Flush();
    if (keep) {
        // KeepText must come before the shift below: it is given quads relative to 0,0, with the
        // place passed separately when the text is shown. The shift then puts this first showing
        // at its origin.
        m_pRenderer->KeepText(m_KeptKey, m_KeptVertices, m_KeptDraws);
        for (ScreenVertex& v : m_KeptVertices) {
            v.x += static_cast<float>(origin_x);
            v.y += static_cast<float>(origin_y);
        }
        for (const FontTextDraw& d : m_KeptDraws) {
            m_pRenderer->DrawTriangles(&m_KeptVertices[size_t(d.first)], d.count, d.state);
        }
    }
    return true;
}

// Everything DrawText makes a text's quads from, but the place: the slot's state, the glyphs' generation,
// the viewport's size, the measured box and the characters.
void CFontManager::MakeKeptKey(int slot, const char16_t* text, float width, float height) {
    const FontSlot& s = m_Slots[slot];
    // Keys are compared as bytes, so anything new that alters the quads needs a field here, or a
    // text would be shown with an outdated look. Settings without effect, such as the box colour
    // while the box is off, are stored as 0 so that they don't split equal texts. In flags the
    // spacing mode has bits 3 to 7, which keeps modes up to 31 apart from the fallback bit.
    struct Head {
        int32_t slot;
        uint32_t generation;
        int32_t viewport_width, viewport_height;
        float x_scale, y_scale, justified_space, width, height;
        uint32_t text_colour, box_colour, box_alpha, flags;
    } head{slot,
           m_nGlyphGeneration,
           m_Viewport.width,
           m_Viewport.height,
           s.x_scale,
           s.y_scale,
           s.spacing_mode == 1 ? m_fJustifiedSpace : 0.0f,
           width,
           height,
           s.text_colour,
           s.box_on ? s.box_colour : 0u,
           s.box_on ? s.box_alpha : 0u,
           uint32_t(s.box_on) | uint32_t(s.shadow_on) << 1 | uint32_t(s.glow_on) << 2 | uint32_t(s.spacing_mode) << 3 |
               uint32_t(m_bGlowFallback) << 8 | uint32_t(s.inverse_blend) << 9};
    static_assert(sizeof(Head) == 13 * 4, "thirteen 32-bit fields without padding, compared as bytes");
    size_t length = 0;
    while (text[length]) ++length;
    // 52 bytes of head and two per character: "abc" makes a key of 58 bytes.
    m_KeptKey.resize(sizeof head + length * sizeof(char16_t));
    std::memcpy(m_KeptKey.data(), &head, sizeof head);
    if (length) std::memcpy(m_KeptKey.data() + sizeof head, text, length * sizeof(char16_t));
}

// Here x is the middle of the text. Use it with the slot's centred switch off, since DrawText
// would otherwise move the text left by half its width a second time.
bool CFontManager::DrawTextCentred(int slot, const char16_t* text, float x, float y) {
    float width = 0, height = 0;
    MeasureText(slot, text, &width, &height);
    return DrawText(slot, x - width / 2, y, text);
}

// Fills rect whether or not the text is drawn; drawing happens only when draw is exactly 1.
bool CFontManager::PlaceText(int slot, float x, float y, const char16_t* text, ScreenRect* rect, uint8_t draw) {
    float width = 0, height = 0;
    MeasureText(slot, text, &width, &height);
    *rect = {y, x, y + height, x + width};
    if (draw != 1) return true;
    FontSlot& s = m_Slots[slot];
    int mode = s.spacing_mode;
    // Spaces are drawn at their own glyph width here, so the mode is set aside for this one call
    // and put back afterwards.
    s.spacing_mode = 0;
    bool drawn = DrawText(slot, x, y, text);
    s.spacing_mode = mode;
    return drawn;
}

bool CFontManager::PlaceDefaultText(float x, float y, const char16_t* text, ScreenRect* rect, uint8_t draw) {
    return PlaceText(0, x, y, text, rect, draw);
}

bool CFontManager::PlaceTextWithCaret(float x, float y, const char16_t* text, ScreenRect* rect, int caret_index) {
    // DrawText reads the caret from these members rather than from arguments, so the switch is
    // turned off again straight after, or every later text would show a caret.
    m_bCaretOn = 1;
    m_nCaretIndex = caret_index;
    bool drawn = PlaceDefaultText(x, y, text, rect, 1);
    m_bCaretOn = 0;
    return drawn;
}

// Works out how wide each space must be for the text to fill width, and leaves it in
// m_fJustifiedSpace for measuring and drawing. Spaces are counted apart only in spacing mode 1;
// otherwise they add their glyph width like any character. When the letters already fill the
// width, the result stays 0.
bool CFontManager::SetJustifiedSpace(const char16_t* text, float width, int slot) {
    const FontSlot& s = m_Slots[slot];
    const GlyphRect& space = Rect(slot, kSpace);
    float full_space = (space.right - space.left) * s.x_scale;
    m_fJustifiedSpace = 0;
    if (!text || !*text) return true;
    int spaces = 0;
    float sum = 0;
    for (const char16_t* p = text; *p; ++p) {
        if (s.spacing_mode == 1 && IsSpace(*p)) {
            ++spaces;
        } else {
            sum += Rect(slot, *p).right - Rect(slot, *p).left;
        }
    }
    float rest = width - sum * s.x_scale;
    if (rest <= 0) return true;
    if (spaces == 0) {
        m_fJustifiedSpace = full_space;
        return true;
    }
    float j = rest / static_cast<float>(spaces);
    // With a natural space of 0.01, a share of 0.004 is under half of it and gives 0, 0.015 is
    // used as it is, and 0.03 exceeds 0.02 and falls back to 0.01.
    m_fJustifiedSpace = j < full_space / 2 ? 0 : j > 0.02f ? full_space : j;
    return true;
}

// Works on slot 0. The rectangle is input and output: its width is the one to fill, then right and
// bottom are overwritten with the measured extent, so reusing it justifies to that extent instead.
bool CFontManager::DrawTextJustified(const char16_t* text, ScreenRect* rect, uint8_t draw) {
    if (m_Slots[0].spacing_mode == 1) SetJustifiedSpace(text, rect->right - rect->left, 0);
    float width = 0, height = 0;
    MeasureText(0, text, &width, &height);
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
    if (draw == 1) DrawText(0, rect->left, rect->top, text);
    return true;
}

// Splits the text into words, packs them into lines and draws each line centred, with the block
// centred vertically. Words beyond the fiftieth are not drawn.
bool CFontManager::DrawTextInRect(int slot, const char16_t* text, const ScreenRect& rect) {
    if (!text || !*text) return true;
    const FontSlot& s = m_Slots[slot];
    const GlyphRect& space_rect = Rect(slot, kSpace);
    const float line_height = (space_rect.bottom - space_rect.top) * s.y_scale;
    const float space = (space_rect.right - space_rect.left) * s.x_scale;
    const float rect_width = rect.right - rect.left;

    // Words of at most 50, each its scaled width and its span of the text.
    struct Span {
        float width;
        size_t start, end;
    };
    std::u16string copy(text);
    Span words[kMaxRectWords];
    int word_count = 0;
    for (const char16_t* p = copy.c_str(); *p && word_count < kMaxRectWords;) {
        const char16_t* after = p;
        float w = GetWordWidth(slot, p, &after) * s.x_scale;
        size_t start = static_cast<size_t>(p - copy.c_str());
        size_t end = static_cast<size_t>(after - copy.c_str());
        // The span ends behind the space GetWordWidth stepped over, so it is taken back by one:
        // "ab cd" gives 0 to 2 and 3 to 5. Further spaces in a run give empty spans, which are
        // dropped.
        if (end > start && (copy[end - 1] == 0 || IsSpace(copy[end - 1]))) --end;
        if (end > start) words[word_count++] = {w, start, end};
        p = after;
    }

    // Lines filled greedily; a word wider than the rectangle takes a line of its own.
    Span lines[kMaxRectWords];
    int line_count = 0;
    for (int i = 0; i < word_count;) {
        // The running width includes the space after the last word, so a new word is tested with
        // its gap counted. With words of 0.3, a space of 0.05 and a rectangle of 0.7, the second
        // word fits (0.35 + 0.3) and the third does not (0.7 + 0.3). Each line takes at least one
        // word, so lines cannot outgrow its array.
        Span line{words[i].width + space, words[i].start, words[i].end};
        for (++i; i < word_count && line.width + words[i].width <= rect_width; ++i) {
            line.width += words[i].width + space;
            line.end = words[i].end;
        }
        line.width -= space;
        lines[line_count++] = line;
    }

    // Three lines of 0.1 in a height of 0.5 start 0.1 down; a block taller than the rectangle
    // starts at its top edge.
    float top = std::max(0.0f, ((rect.bottom - rect.top) - static_cast<float>(line_count) * line_height) / 2);
    uint8_t centred = s.centred;
    // With the switch on, DrawText centres each line on the x it is given, here the rectangle's
    // middle. The caller's setting is put back after the loop.
    m_Slots[slot].centred = 1;
    for (int i = 0; i < line_count; ++i) {
        std::u16string line = copy.substr(lines[i].start, lines[i].end - lines[i].start);
        DrawText(slot, rect.left + rect_width / 2, rect.top + top + static_cast<float>(i) * line_height, line.c_str());
    }
    m_Slots[slot].centred = centred;
    return true;
}

// Uses the slot's scale as it is now, so the result has to be computed again after SetScale or a
// rebuild.
void CFontManager::ComputeLineHeight(int slot) {
    FontSlot& s = m_Slots[slot];
    float tallest = 0;
    for (const GlyphRect& r : s.glyph_rects) tallest = std::max(tallest, r.bottom - r.top);
    s.line_height = tallest * s.y_scale;
}

// Writes slot 0's rectangles only; the page number of each glyph is not part of the file.
bool CFontManager::SaveGlyphTable() {
    std::string path = std::string(g_Globals.GetFontFileStem()) + ".tfi";
    return sys::WriteRecordFile(path.c_str(), m_Slots[0].glyph_rects, kGlyphTableBytes);
}

bool CFontManager::LoadGlyphTable() {
    std::string path = std::string(g_Globals.GetFontFileStem()) + ".tfi";
    GlyphRect rects[256];
    // Read into a local table first, so a failed read leaves the slot's own table as it was.
    long read = sys::ReadRecordFile(path.c_str(), rects, kGlyphTableBytes);
    if (read < 0) return false;
    // A short file fills the table from its start, as far as it goes.
    std::memcpy(m_Slots[0].glyph_rects, rects, static_cast<size_t>(read));
    // The key of a kept text does not hold the rectangles, so only the new generation keeps texts
    // made from the old table from being shown.
    ++m_nGlyphGeneration;
    return true;
}

void CFontManager::CreateTextureAndLoadFont(const char* path) {
    std::unique_ptr<uint8_t[]> alpha(new uint8_t[kAlphaFileBytes]);
    long read = sys::ReadRecordFile(path, alpha.get(), kAlphaFileBytes);
    if (read < 0) {
        CGlobals::Log("CFontManager::CreateTextureAndLoadFont() - failed to open %s \n", path);
        return;
    }
    // The file must fill a whole page; a short one is refused, whereas LoadGlyphTable accepts one.
    if (read != static_cast<long>(kAlphaFileBytes)) {
        CGlobals::Log("CFontManager::CreateTextureAndLoadFont() - failed to load %s \n", path);
        return;
    }
    if (!m_pRenderer) return;
    for (PageFormat format : {PageFormat::kA8R8G8B8, PageFormat::kA4R4G4B4, PageFormat::kA1R5G5B5}) {
        if (!m_pRenderer->SupportsPageFormat(format)) continue;
        int texture = m_pRenderer->CreatePageTexture(format, kFontPageSize, kFontPageSize);
        if (texture == -1) continue;
        std::vector<uint32_t> texels(kAlphaFileBytes);
        for (size_t i = 0; i < kAlphaFileBytes; ++i) {
            // In the 4-bit form an alpha of 200 becomes 200 / 16 = 12, stored as 0xC000.
            uint8_t a = alpha[i];
            // Alpha only, colour 0 in the 16-bit form too.
            texels[i] = format == PageFormat::kA4R4G4B4 ? static_cast<uint32_t>(a / 16) << 12 : AtlasTexel(format, a);
        }
        m_pRenderer->FillPageTexture(texture, texels);
        return;
    }
}

bool CFontManager::SaveAlphaFile(const char* path, int texture) {
    PageFormat format = PageFormat::kNone;
    std::vector<uint32_t> texels;
    // Without a renderer or a readable texture this fails before the file is touched.
    if (!m_pRenderer || !m_pRenderer->ReadPageTexture(texture, &format, &texels)) return false;
    // The texel's top byte: the alpha of a 32-bit texel, the alpha nibble and red of a 16-bit one.
    const int shift = format == PageFormat::kA8R8G8B8 ? 24 : 8;
    std::vector<uint8_t> alpha(texels.size());
    // The cast keeps eight bits: 0x80FFFFFF shifted by 24 gives 0x80, and the 16-bit texel 0xCFFF
    // shifted by 8 gives 0xCF.
    for (size_t i = 0; i < texels.size(); ++i) alpha[i] = static_cast<uint8_t>(texels[i] >> shift);
    return sys::WriteRecordFile(path, alpha.data(), alpha.size());
}
