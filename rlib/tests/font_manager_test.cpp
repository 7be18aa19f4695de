/*
 * Runs the font manager against an in-memory renderer that keeps page textures, texels and
 * triangle batches, so what was drawn can be checked without a graphics device. The shared fixture
 * sets the face, attaches the renderer, initialises the manager and builds slot 0, in that order,
 * since drawing needs both the pages and the vertex buffer. Vertices are unpacked six at a time
 * into quads and compared with positions worked out from the slot's own glyph rectangles, so
 * expectations follow the face instead of fixed widths. Tests that touch files work in a temporary
 * install folder with managers of their own.
 */
#include "rlib/font_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/globals.h"
#include "platform/font/font_registry.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

namespace {

// Keeps what the font asks of the device: pages, their texels and every batch drawn.
class RecordingRenderer : public FontRenderer {
public:
    // One DrawTriangles call. The vertices are copied, so a test can still read them after the
    // font has filled its buffer again.
    struct Draw {
        std::vector<ScreenVertex> vertices;
        FontDrawState state;
    };

    // The formats SupportsPageFormat says yes to. A test narrows the set before building pages, to
    // force a later choice or a failure.
    std::set<PageFormat> formats{PageFormat::kA8R8G8B8, PageFormat::kA4R4G4B4, PageFormat::kA1R5G5B5};
    bool modulates = true;
    bool buffer_fails = false;
    // Format by texture id. Releasing a page does not remove its entry, so the size counts every
    // page ever created, not those still held.
    std::map<int, PageFormat> textures;
    std::map<int, std::vector<uint32_t>> texels;
    std::vector<int> released;
    std::vector<Draw> draws;
    // Ids start at 7, so none equals a page number from 0 to 3; a page number passed where a
    // texture id belongs shows up as a mismatch.
    int next_texture = 7;
    // Buffers created minus buffers released: 1 while drawing is possible, 0 after a release, and
    // below zero if one were released twice.
    int buffers = 0;

    bool SupportsPageFormat(PageFormat format) const override { return formats.count(format) != 0; }
    int CreatePageTexture(PageFormat format, int width, int height) override {
        EXPECT_EQ(width, 256);
        EXPECT_EQ(height, 256);
        textures[next_texture] = format;
        return next_texture++;
    }
    // Texels arrive as one 32-bit value each, also for the 16-bit formats, where only the low 16
    // bits carry the texel.
    void FillPageTexture(int texture, const std::vector<uint32_t>& t) override {
        EXPECT_EQ(t.size(), 256u * 256u);
        texels[texture] = t;
    }
    void ReleasePageTexture(int texture) override { released.push_back(texture); }
    // Answers false, with both outputs untouched, for a texture that was never filled;
    // SaveAlphaFile's failure case rests on this.
    bool ReadPageTexture(int texture, PageFormat* format, std::vector<uint32_t>* t) const override {
        auto it = texels.find(texture);
        if (it == texels.end()) return false;
        *format = textures.at(texture);
        *t = it->second;
        return true;
    }
    // 2400 vertices are 400 quads of six. A refused buffer leaves the count alone, so the balance
    // stays right when creation fails.
    bool CreateVertexBuffer(int count) override {
        EXPECT_EQ(count, 2400);
        if (buffer_fails) return false;
        ++buffers;
        return true;
    }
    void ReleaseVertexBuffer() override { --buffers; }
    bool CanModulateTextureByVertexAlpha() const override { return modulates; }
    // Text positions are fractions of this viewport: x 0.1 becomes pixel 80 and y 0.2 becomes
    // pixel 120. The pixel numbers in the tests below all come from 800 by 600.
    FontViewport GetViewport() const override { return {0, 0, 800, 600}; }
    void DrawTriangles(const ScreenVertex* v, int count, const FontDrawState& state) override {
        EXPECT_EQ(count % 6, 0);
        EXPECT_LE(count, 2400);
        EXPECT_EQ(buffers, 1) << "drawn without a vertex buffer";
        draws.push_back({std::vector<ScreenVertex>(v, v + count), state});
    }

    // Counts quads over all batches, with shadow, glow, box and caret quads included, so one
    // character may count for three.
    int QuadCount() const {
        size_t n = 0;
        for (const Draw& d : draws) n += d.vertices.size() / 6;
        return static_cast<int>(n);
    }
};

// One quad of a draw, by its top left corner, size and texture rectangle.
struct QuadView {
    float left, top, right, bottom, u_left, v_top, u_right, v_bottom;
    uint32_t colour;
};

// Rebuilds a quad from corner 1 (left-top) and corner 2 (right-bottom), after checking that the
// other corners agree with them. The colour is read from corner 0 alone. The index is not checked,
// so callers must first know how many quads the draw holds.
QuadView QuadAt(const RecordingRenderer::Draw& d, int quad) {
    const ScreenVertex* v = &d.vertices[static_cast<size_t>(quad) * 6];
    // Corners in the order left-bottom, left-top, right-bottom, right-top, right-bottom, left-top.
    EXPECT_EQ(v[0].x, v[1].x);
    EXPECT_EQ(v[2].x, v[3].x);
    EXPECT_EQ(v[0].y, v[2].y);
    EXPECT_EQ(v[1].y, v[3].y);
    EXPECT_EQ(v[4].x, v[2].x);
    EXPECT_EQ(v[5].y, v[1].y);
    // Depth 0 and rhw 1 mark vertices already in screen space, which is why x and y can be
    // compared directly with pixels.
    EXPECT_EQ(v[0].z, 0);
    EXPECT_EQ(v[0].rhw, 1);
    return {v[1].x, v[1].y, v[2].x, v[2].y, v[1].u, v[1].v, v[2].u, v[2].v, v[0].colour};
}

// Flattens the batches in drawing order, so an index runs on across page changes: with six letter
// quads in the first batch, the caret in the second is quad 6.
std::vector<QuadView> AllQuads(const RecordingRenderer& renderer) {
    std::vector<QuadView> quads;
    for (const RecordingRenderer::Draw& d : renderer.draws) {
        for (size_t i = 0; i < d.vertices.size() / 6; ++i) quads.push_back(QuadAt(d, static_cast<int>(i)));
    }
    return quads;
}

// A second font on its own renderer, set up as start-up does.
std::unique_ptr<CFontManager> StartedOn(RecordingRenderer& renderer) {
    // Builds no pages, so the caller still has to call BuildFontTextures. InitManager's result is
    // dropped, which lets the test with a failing vertex buffer start here too. The renderer is
    // passed by address and must outlive the returned font.
    auto fonts = std::make_unique<CFontManager>();
    fonts->SetRenderer(&renderer);
    fonts->InitManager();
    return fonts;
}

class FontManagerTest : public ::testing::Test {
protected:
    // The face has to be set before the pages are built from it. Only slot 0 gets pages; the other
    // slots stay unbuilt.
    void SetUp() override {
        g_Globals.SetFontFace1("Bitstream Vera Sans");
        fonts.SetRenderer(&renderer);
        ASSERT_TRUE(fonts.InitManager());
        ASSERT_TRUE(fonts.BuildFontTextures(0));
    }

    // Width in pixels of a character at the default scale of 0.175: a glyph rectangle 0.1 of a
    // page wide gives 0.1 * 0.175 * 800 = 14 pixels. The mask picks the glyph by the low byte, as
    // drawing does.
    float Width(char16_t c) const {
        const GlyphRect& r = fonts.GetSlot(0).glyph_rects[c & 0xFF];
        return (r.right - r.left) * 0.175f * 800;
    }

    // Declared before the font, so it is destroyed after it; the font holds only a pointer to it.
    RecordingRenderer renderer;
    CFontManager fonts;
};

TEST_F(FontManagerTest, BuildsFourPagesOfTheFirstSupportedFormat) {
    const FontSlot& slot = fonts.GetSlot(0);
    EXPECT_EQ(slot.loaded, 1);
    // A set drops duplicates, so a size of 4 shows that no two pages share a texture.
    std::set<int> pages(std::begin(slot.page_textures), std::end(slot.page_textures));
    EXPECT_EQ(pages.size(), 4u);
    for (int page : slot.page_textures) {
        EXPECT_EQ(renderer.textures[page], PageFormat::kA8R8G8B8);
        ASSERT_EQ(renderer.texels.count(page), 1u);
        bool any = false;
        for (uint32_t t : renderer.texels[page]) {
            ASSERT_EQ(t & 0x00FFFFFF, 0u);  // black, the shape all in the alpha
            any |= t != 0;
        }
        // Each page must hold at least one visible texel, which shows that the glyphs really
        // spread over all four.
        EXPECT_TRUE(any);
    }
    EXPECT_EQ(renderer.textures.size(), 4u);

    // The other formats follow in order when the first is missing.
    RecordingRenderer only_16;
    only_16.formats = {PageFormat::kA4R4G4B4, PageFormat::kA1R5G5B5};
    auto other = StartedOn(only_16);
    ASSERT_TRUE(other->BuildFontTextures(0));
    int page = other->GetSlot(0).page_textures[0];
    EXPECT_EQ(only_16.textures[page], PageFormat::kA4R4G4B4);
    // In A4R4G4B4 the top four bits are alpha. A texel is either wholly zero or white with its
    // coverage there: 0x8FFF passes, 0x8000 does not.
    for (uint32_t t : only_16.texels[page]) ASSERT_TRUE(t == 0 || (t & 0x0FFF) == 0x0FFF) << t;

    // Building the slot again gives back the earlier pages, so a rebuild never holds two sets.
    std::vector<int> first(std::begin(other->GetSlot(0).page_textures), std::end(other->GetSlot(0).page_textures));
    ASSERT_TRUE(other->BuildFontTextures(0));
    EXPECT_EQ(only_16.released, first);
    EXPECT_EQ(only_16.textures.size(), 8u);  // four pages a build, the first four given back

    RecordingRenderer none;
    // With no usable format the build fails as a whole: every page stays at -1 and the slot is not
    // marked as loaded.
    none.formats.clear();
    auto failing = StartedOn(none);
    EXPECT_FALSE(failing->BuildFontTextures(0));
    for (int p : failing->GetSlot(0).page_textures) EXPECT_EQ(p, -1);
    EXPECT_EQ(failing->GetSlot(0).loaded, 0);
}

TEST_F(FontManagerTest, MeasuresInViewportFractions) {
    const GlyphRect& space = fonts.GetSlot(0).glyph_rects[u' '];
    // Starting from -1 shows that the zero width below was written by the call and not left over.
    float w = -1, h = -1;
    // An empty text has no width but still the height of one line, taken from the space glyph. A
    // null text also measures as zero wide.
    fonts.MeasureText(0, u"", &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_FLOAT_EQ(h, (space.bottom - space.top) * 0.175f);
    fonts.MeasureText(0, nullptr, &w, &h);
    EXPECT_EQ(w, 0);

    fonts.MeasureText(0, u"Año", &w, &h);
    EXPECT_FLOAT_EQ(w * 800, Width(u'A') + Width(u'ñ') + Width(u'o'));
    EXPECT_FLOAT_EQ(h, (space.bottom - space.top) * 0.175f);

    // The factors multiply the base scale: 0.175 * 2 = 0.35. The slot given is 3, yet all slots
    // change, and the reset through slot 0 brings slot 4 back as well.
    fonts.SetScale(3, 2, 2);  // every slot, whatever the argument
    for (int slot = 0; slot < kFontSlotCount; ++slot) EXPECT_FLOAT_EQ(fonts.GetSlot(slot).x_scale, 0.35f);
    fonts.SetScale(0, 1, 1);
    EXPECT_FLOAT_EQ(fonts.GetSlot(4).y_scale, 0.175f);

    const char16_t* after = nullptr;
    const char16_t* text = u"mesa grande";
    const GlyphRect* r = fonts.GetSlot(0).glyph_rects;
    float word = 0;
    for (char16_t c : std::u16string(u"mesa")) word += r[c].right - r[c].left;
    // The word width is the plain sum of page fractions, without the 0.175 scale, unlike
    // MeasureText. The out pointer skips the space after the word, so "mesa" ends at offset 5; the
    // last word stops at the terminator, offset 11.
    EXPECT_FLOAT_EQ(fonts.GetWordWidth(0, text, &after), word);
    EXPECT_EQ(after, text + 5);
    fonts.GetWordWidth(0, after, &after);
    EXPECT_EQ(after, text + 11);
}

TEST_F(FontManagerTest, DrawsALineWithShadowGlowAndCaret) {
    fonts.SetShadow(1);
    fonts.SetGlow(1);
    fonts.SetTextColour(0xC0FFFF00);
    fonts.SetCaretColour(0xFF00FF00);
    ScreenRect rect;
    // Batches break where the page changes, so the two draws expected below hold only if H and O
    // share a page and the underscore lies on another. Both are asserted because the layout
    // depends on the face.
    ASSERT_EQ(fonts.GetSlot(0).glyph_page[u'H'], fonts.GetSlot(0).glyph_page[u'O']);
    ASSERT_TRUE(fonts.PlaceTextWithCaret(0.1f, 0.2f, u"HO", &rect, 1));
    // The letters on their page, then the caret on the underscore's page.
    const FontSlot& slot = fonts.GetSlot(0);
    ASSERT_NE(slot.glyph_page[u'_'], slot.glyph_page[u'H']);
    ASSERT_EQ(renderer.draws.size(), 2u);
    ASSERT_EQ(renderer.draws[0].vertices.size(), 6u * 6);  // two characters of three quads
    ASSERT_EQ(renderer.draws[1].vertices.size(), 6u);
    EXPECT_EQ(renderer.draws[0].state.alpha, FontAlpha::kTextureTimesVertex);
    EXPECT_EQ(renderer.draws[0].state.texture, slot.page_textures[slot.glyph_page[u'H']]);
    EXPECT_EQ(renderer.draws[1].state.texture, slot.page_textures[slot.glyph_page[u'_']]);
    std::vector<QuadView> all = AllQuads(renderer);

    const GlyphRect& h = fonts.GetSlot(0).glyph_rects[u'H'];
    const GlyphRect& underscore = fonts.GetSlot(0).glyph_rects[u'_'];
    // Each character puts down shadow, glow and letter in that order, so the letter covers the
    // other two. Shadow and glow sit one pixel right and down, hence 81, 121 against 80, 120. The
    // caret before character 1 starts where O starts, without that offset.
    struct Expected {
        float left, top;
        uint32_t colour;
        char16_t glyph;
    } quads[] = {
        {81, 121, 0xFF000000, u'H'}, {81, 121, 0x900000FF, u'H'}, {80, 120, 0xC0FFFF00, u'H'},
        {81 + Width(u'H'), 121, 0xFF000000, u'O'}, {81 + Width(u'H'), 121, 0x900000FF, u'O'},
        {80 + Width(u'H'), 120, 0xC0FFFF00, u'O'}, {80 + Width(u'H'), 120, 0xFF00FF00, u'_'},
    };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const QuadView& q = all[static_cast<size_t>(i)];
        EXPECT_NEAR(q.left, quads[i].left, 1e-3f);
        EXPECT_NEAR(q.top, quads[i].top, 1e-3f);
        EXPECT_EQ(q.colour, quads[i].colour);
        const GlyphRect& r = fonts.GetSlot(0).glyph_rects[quads[i].glyph];
        EXPECT_FLOAT_EQ(q.u_left, r.left);
        EXPECT_FLOAT_EQ(q.v_bottom, r.bottom);
    }
    const QuadView& glyph = all[2];
    EXPECT_NEAR(glyph.right - glyph.left, Width(u'H'), 1e-3f);
    EXPECT_NEAR(glyph.bottom - glyph.top, (h.bottom - h.top) * 0.175f * 600, 1e-3f);
    const QuadView& caret = all[6];
    // The caret takes its picture from the underscore but its width from the space.
    EXPECT_NEAR(caret.right - caret.left, Width(u' '), 1e-3f);
    EXPECT_FLOAT_EQ(caret.v_top, underscore.top);
    // The returned rectangle spans the letters alone, in viewport fractions; the caret adds
    // nothing to it.
    EXPECT_NEAR(rect.right - rect.left, (Width(u'H') + Width(u'O')) / 800, 1e-6f);
    EXPECT_FLOAT_EQ(rect.top, 0.2f);

    // The caret was for that one call.
    renderer.draws.clear();
    fonts.DrawText(0, 0.1f, 0.2f, u"HO");
    EXPECT_EQ(renderer.QuadCount(), 6);
}

// The caret's position counts the characters before it: 0 suits an empty text, 2 is the end of
// "ab", and 5 lies beyond the end, so no caret is drawn and only the two letters remain.
TEST_F(FontManagerTest, EmptyTextDrawsOnlyItsCaretAndCaretAtTheEnd) {
    ScreenRect rect;
    fonts.PlaceTextWithCaret(0.5f, 0.5f, u"", &rect, 0);
    ASSERT_EQ(renderer.QuadCount(), 1);
    EXPECT_EQ(QuadAt(renderer.draws[0], 0).left, 400);
    // On the underscore's page, though an empty text starts on page 0.
    const FontSlot& slot = fonts.GetSlot(0);
    EXPECT_EQ(renderer.draws[0].state.texture, slot.page_textures[slot.glyph_page[u'_']]);
    EXPECT_NE(slot.glyph_page[u'_'], 0);
    renderer.draws.clear();
    fonts.PlaceTextWithCaret(0.5f, 0.5f, u"ab", &rect, 2);
    ASSERT_EQ(renderer.QuadCount(), 3);
    // Reading the caret as quad 2 of the first draw needs a, b and the underscore on one page, so
    // that they form a single batch.
    EXPECT_NEAR(QuadAt(renderer.draws[0], 2).left, 400 + Width(u'a') + Width(u'b'), 1e-3f);
    renderer.draws.clear();
    fonts.PlaceTextWithCaret(0.5f, 0.5f, u"ab", &rect, 5);
    EXPECT_EQ(renderer.QuadCount(), 2);
}

TEST_F(FontManagerTest, BoxComesFirstUntexturedInItsOwnColour) {
    fonts.SetBoxEnabled(0, 1);
    fonts.SetBoxColour(0, 0x123456);
    fonts.SetBoxAlpha(0, 0x50);
    fonts.DrawText(0, 0.25f, 0.5f, u"SOL");
    ASSERT_EQ(renderer.draws.size(), 2u);
    const RecordingRenderer::Draw& box = renderer.draws[0];
    ASSERT_EQ(box.vertices.size(), 6u);
    EXPECT_EQ(box.state.texture, -1);
    EXPECT_EQ(box.state.alpha, FontAlpha::kVertex);
    QuadView q = QuadAt(box, 0);
    // The box colour gives the low 24 bits and the box alpha the top byte: 0x50 over 0x123456
    // makes 0x50123456.
    EXPECT_EQ(q.colour, 0x50123456u);
    float w = 0, h = 0;
    fonts.MeasureText(0, u"SOL", &w, &h);
    EXPECT_FLOAT_EQ(q.left, 200);
    EXPECT_FLOAT_EQ(q.top, 300);
    EXPECT_NEAR(q.right - q.left, 800 * w, 1e-3f);
    EXPECT_NEAR(q.bottom - q.top, 600 * h, 1e-3f);

    // Centred: x names the middle of the text, box included.
    renderer.draws.clear();
    fonts.SetCentred(0, 1);
    fonts.DrawText(0, 0.5f, 0.5f, u"SOL");
    // w is a fraction of 800 pixels, so half the text is 400 * w: with w = 0.1 the text would
    // start at 360 and end at 440. Box and first letter must start at the same place.
    EXPECT_NEAR(QuadAt(renderer.draws[0], 0).left, 400 - 400 * w, 1e-3f);
    EXPECT_NEAR(QuadAt(renderer.draws[1], 0).left, 400 - 400 * w, 1e-3f);
}

TEST_F(FontManagerTest, AlphaModeFollowsTheTextColour) {
    // A zero alpha byte in the text colour selects the texture's alpha alone, so the text is not
    // multiplied away to nothing.
    fonts.SetTextColour(0x00FFFF00);
    fonts.DrawText(0, 0, 0, u"a");
    EXPECT_EQ(renderer.draws.back().state.alpha, FontAlpha::kTexture);

    RecordingRenderer weak;
    weak.modulates = false;
    auto fallback = StartedOn(weak);
    ASSERT_TRUE(fallback->BuildFontTextures(0));
    EXPECT_TRUE(fallback->HasGlowFallback());
    fallback->SetTextColour(0x80FFFFFF);
    fallback->DrawText(0, 0, 0, u"a");
    EXPECT_EQ(weak.draws.back().state.alpha, FontAlpha::kTextureTimesFactor);
    // A device that cannot multiply by vertex alpha gets the text's alpha through the constant
    // factor instead, repeated in all four bytes: 0x80 becomes 0x80808080.
    EXPECT_EQ(weak.draws.back().state.texture_factor, 0x80808080u);

    fonts.SetInverseBlend(0, 1);
    fonts.DrawText(0, 0, 0, u"a");
    EXPECT_TRUE(renderer.draws.back().state.inverse_blend);
}

TEST_F(FontManagerTest, PagesSplitBatchesAndCharactersUseTheirLowByte) {
    const FontSlot& slot = fonts.GetSlot(0);
    ASSERT_NE(slot.glyph_page[u'A'], slot.glyph_page[0xF1]);
    fonts.DrawText(0, 0, 0, u"AñA");
    // The second A opens a third batch although its page was used before: characters are drawn in
    // text order and not gathered by page.
    ASSERT_EQ(renderer.draws.size(), 3u);
    EXPECT_EQ(renderer.draws[0].state.texture, slot.page_textures[slot.glyph_page[u'A']]);
    EXPECT_EQ(renderer.draws[1].state.texture, slot.page_textures[slot.glyph_page[0xF1]]);

    renderer.draws.clear();
    fonts.DrawText(0, 0, 0, u"\u0141");  // drawn with the glyph of its low byte, "A"
    ASSERT_EQ(renderer.QuadCount(), 1);
    EXPECT_FLOAT_EQ(QuadAt(renderer.draws[0], 0).u_left, slot.glyph_rects[u'A'].left);
}

TEST_F(FontManagerTest, LongTextsFlushFullBatchesAndClipDropsTexts) {
    fonts.SetShadow(1);
    fonts.SetGlow(1);
    std::u16string text(150, u'e');  // 450 quads on one page
    fonts.DrawText(0, 0, 0.5f, text.c_str());
    // 450 quads are 2700 vertices. The first 2400 fill the buffer and are drawn at once; the
    // remaining 50 quads follow as 300 vertices.
    ASSERT_EQ(renderer.draws.size(), 2u);
    EXPECT_EQ(renderer.draws[0].vertices.size(), 2400u);
    EXPECT_EQ(renderer.QuadCount(), 450);

    renderer.draws.clear();
    // The clip limit itself is excluded: a text at y 0.5 is dropped whole, one at 0.51 is drawn.
    fonts.SetClip(1, 0.5f);
    fonts.DrawText(0, 0, 0.5f, u"cut");
    EXPECT_TRUE(renderer.draws.empty());
    fonts.DrawText(0, 0, 0.51f, u"kept");
    EXPECT_FALSE(renderer.draws.empty());
}

TEST_F(FontManagerTest, DeviceResetReleasesAndRecreatesTheVertexBuffer) {
    EXPECT_EQ(renderer.buffers, 1);
    fonts.InvalidateDeviceObjects();
    EXPECT_EQ(renderer.buffers, 0);
    // Without a vertex buffer DrawText still returns true and draws nothing, so its result does
    // not tell a caller whether anything appeared.
    EXPECT_TRUE(fonts.DrawText(0, 0, 0, u"lost"));
    EXPECT_TRUE(renderer.draws.empty());
    ASSERT_TRUE(fonts.RestoreDeviceObjects());
    fonts.DrawText(0, 0, 0, u"back");
    EXPECT_EQ(renderer.QuadCount(), 4);
    // The pages are managed: they survive and are released once at exit.
    std::vector<int> pages(std::begin(fonts.GetSlot(0).page_textures), std::end(fonts.GetSlot(0).page_textures));
    fonts.ReleaseManager();
    // The comparison is ordered and exact: each page goes back once, in page order, and none went
    // back during the earlier invalidate and restore.
    EXPECT_EQ(renderer.released, pages);
    EXPECT_EQ(renderer.buffers, 0);
    for (int p : fonts.GetSlot(0).page_textures) EXPECT_EQ(p, -1);

    RecordingRenderer broken;
    // A vertex buffer that cannot be created at start-up does not stop the pages from being built;
    // drawing then behaves as it does after a lost device.
    broken.buffer_fails = true;
    auto without = StartedOn(broken);
    ASSERT_TRUE(without->BuildFontTextures(0));
    EXPECT_TRUE(without->DrawText(0, 0, 0, u"nothing"));
    EXPECT_TRUE(broken.draws.empty());
}

TEST_F(FontManagerTest, PlaceTextMeasuresOnlyUnlessAskedToDraw) {
    ScreenRect rect;
    EXPECT_TRUE(fonts.PlaceDefaultText(0.1f, 0.1f, u"hola", &rect, 0));
    EXPECT_TRUE(renderer.draws.empty());
    float w = 0, h = 0;
    fonts.MeasureText(0, u"hola", &w, &h);
    // The rectangle comes back as the position plus the measured size, in viewport fractions,
    // whether or not the text is drawn.
    EXPECT_FLOAT_EQ(rect.right, 0.1f + w);
    EXPECT_FLOAT_EQ(rect.bottom, 0.1f + h);

    // A justified slot is measured justified but drawn with plain spaces.
    fonts.SetSpacingMode(1);
    fonts.SetJustifiedSpace(u"a b", 0.2f, 0);
    fonts.PlaceDefaultText(0, 0, u"a b", &rect, 1);
    EXPECT_EQ(fonts.GetSlot(0).spacing_mode, 1);
    std::vector<QuadView> quads = AllQuads(renderer);
    ASSERT_EQ(quads.size(), 3u);
    // The space is a quad of its own, so b is quad 2. It starts one plain space after a, although
    // a justified space was computed and the slot's mode is still 1 afterwards.
    EXPECT_NEAR(quads[2].left, Width(u'a') + Width(u' '), 1e-3f);
}

TEST_F(FontManagerTest, JustifiedSpaceWidths) {
    fonts.SetSpacingMode(1);
    const GlyphRect* r = fonts.GetSlot(0).glyph_rects;
    const float s = (r[u' '].right - r[u' '].left) * 0.175f;
    // The letters without any space. The room to share out is the wanted width less this, divided
    // among the spaces: a width of ab + 0.75 s leaves 0.75 s for the one space in "a b".
    const float ab = (r[u'a'].right - r[u'a'].left + r[u'b'].right - r[u'b'].left) * 0.175f;
    struct Case {
        const char16_t* text;
        float width;
        float expected;
    } cases[] = {
        {u"", 0.5f, 0},
        {u"ab", ab - 0.001f, 0},      // no room left
        {u"ab", ab + 0.001f, s},      // no spaces: a full space
        {u"a b", ab + s * 0.4f, 0},   // less than half a space
        {u"a b", ab + s * 0.75f, s * 0.75f},
        {u"a b", ab + 0.05f, s},      // more than 0.02 becomes a plain space
    };
    // Keeps the fifth case under the 0.02 limit; with a wider space glyph it would fall under the
    // rule of the last case instead.
    ASSERT_LT(s * 0.75f, 0.02f);
    for (const Case& c : cases) {
        fonts.SetJustifiedSpace(c.text, c.width, 0);
        EXPECT_NEAR(fonts.GetJustifiedSpace(), c.expected, 1e-6f) << c.width;
    }
    // The fields run top, left, bottom, right, so the text starts at x 0.2 and has ab + 0.75 s of
    // room. Its one space is stretched to fill that, and the right edge returned is the one passed
    // in.
    ScreenRect rect{0.1f, 0.2f, 0, 0.2f + ab + s * 0.75f};
    fonts.DrawTextJustified(u"a b", &rect, 0);
    EXPECT_NEAR(rect.right, 0.2f + ab + s * 0.75f, 1e-6f);
}

TEST_F(FontManagerTest, TextInARectangleIsCentredLineByLine) {
    // Top 0.2 and bottom 0.8 are pixels 120 and 480, left 0.1 and right 0.3 are 80 and 240. That
    // gives the middle of 160 and the height of 360 used below.
    ScreenRect rect{0.2f, 0.1f, 0.8f, 0.3f};
    fonts.DrawTextInRect(0, u"uno dos tres cuatro cinco seis siete", rect);
    // The lines by their top edge: leftmost and rightmost quad of each.
    std::map<float, std::pair<float, float>> lines;
    // The exact top edge serves as the key, which works because shadow and glow are off; their
    // one-pixel offset would make each line count twice.
    for (const QuadView& q : AllQuads(renderer)) {
        auto [it, fresh] = lines.try_emplace(q.top, q.left, q.right);
        it->second.first = std::min(it->second.first, q.left);
        it->second.second = std::max(it->second.second, q.right);
    }
    ASSERT_GE(lines.size(), 2u);
    float line = (fonts.GetSlot(0).glyph_rects[u' '].bottom - fonts.GetSlot(0).glyph_rects[u' '].top) * 0.175f * 600;
    float previous = -1;
    // The map is sorted by top edge, so each line is compared with the one directly above it.
    for (const auto& [top, span] : lines) {
        EXPECT_NEAR((span.first + span.second) / 2, 160, 1.0f);  // centred on the rectangle
        EXPECT_GE(span.first, 80 - 1.0f);
        EXPECT_LE(span.second, 240 + 1.0f);
        if (previous >= 0) {
            EXPECT_NEAR(top - previous, line, 1e-3f);
        }
        previous = top;
    }
    // The block of lines is centred vertically in the rectangle.
    float block = static_cast<float>(lines.size()) * line;
    // Half the height left over goes above the block: three lines of 40 pixels would fill 120 and
    // start at 120 + (360 - 120) / 2 = 240.
    EXPECT_NEAR(lines.begin()->first, 120 + (360 - block) / 2, 1e-3f);
    // A word wider than the rectangle takes a line of its own instead of opening lines without end.
    renderer.draws.clear();
    // This rectangle is 0.05 * 800 = 40 pixels wide. Three words on three distinct top edges mean
    // that the long one neither shares a line nor is split.
    fonts.DrawTextInRect(0, u"A EXTRAORDINARIAMENTE B", ScreenRect{0, 0, 1, 0.05f});
    std::set<float> tops;
    for (const QuadView& q : AllQuads(renderer)) tops.insert(q.top);
    EXPECT_EQ(tops.size(), 3u);
}

TEST(FontManagerFiles, GlyphTableRoundTripsThroughItsFile) {
    testing_support::TempInstallDir install;
    g_Globals.InitPaths();
    g_Globals.SetFontFolders("text/");
    g_Globals.SetFontFace1("Bitstream Vera Sans");
    RecordingRenderer renderer;
    CFontManager fonts;
    fonts.SetRenderer(&renderer);
    EXPECT_FALSE(fonts.LoadGlyphTable());
    ASSERT_TRUE(fonts.BuildFontTextures(0));
    ASSERT_TRUE(fonts.SaveGlyphTable());
    std::vector<uint8_t> bytes = testing_support::ReadBytes(std::string(g_Globals.GetFontFileStem()) + ".tfi");
    // 256 glyphs of four floats, 16 bytes each. The record of A starts at 16 * 65 = 1040 and its
    // first float is the top edge.
    ASSERT_EQ(bytes.size(), 4096u);
    float top_of_a = 0;
    std::memcpy(&top_of_a, &bytes[16 * 'A'], 4);
    EXPECT_EQ(top_of_a, fonts.GetSlot(0).glyph_rects[u'A'].top);

    CFontManager other;
    // Loading the table needs neither a renderer nor built pages; it fills in the glyph rectangles
    // alone.
    ASSERT_TRUE(other.LoadGlyphTable());
    EXPECT_EQ(other.GetSlot(0).glyph_rects[0xE9].right, fonts.GetSlot(0).glyph_rects[0xE9].right);

    // A table that cannot be written is reported, not passed off as saved.
    const std::filesystem::path table = std::string(g_Globals.GetFontFileStem()) + ".tfi";
    std::filesystem::remove(table);
    std::filesystem::create_directory(table);  // nothing can be renamed over a folder
    EXPECT_FALSE(fonts.SaveGlyphTable());
}

TEST(FontManagerFiles, AlphaFilesLoadIntoATextureAndSaveItsAlpha) {
    testing_support::TempInstallDir install;
    std::vector<uint8_t> alpha(256 * 256);
    // The cast keeps the low byte, so i = 37 gives 259 - 256 = 3. As 7 is odd, each run of 256
    // entries takes every byte value once.
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = static_cast<uint8_t>(i * 7);
    testing_support::WriteBytes("text/page.alpha", alpha);
    testing_support::WriteBytes("text/short.alpha", std::vector<uint8_t>(100, 1));

    for (PageFormat format : {PageFormat::kA8R8G8B8, PageFormat::kA4R4G4B4}) {
        RecordingRenderer renderer;
        renderer.formats = {format};
        CFontManager fonts;
        fonts.SetRenderer(&renderer);
        fonts.CreateTextureAndLoadFont("text/page.alpha");
        ASSERT_EQ(renderer.texels.size(), 1u);
        // CreateTextureAndLoadFont hands back no id, so the texture is found as the only one the
        // renderer was given texels for.
        int texture = renderer.texels.begin()->first;
        EXPECT_EQ(renderer.textures[texture], format);
        ASSERT_TRUE(fonts.SaveAlphaFile("text/saved.alpha", texture));
        std::vector<uint8_t> saved = testing_support::ReadBytes("text/saved.alpha");
        ASSERT_EQ(saved.size(), alpha.size());
        for (size_t i = 0; i < alpha.size(); ++i) {
            // The 16-bit form keeps the top four bits of each value.
            uint8_t want = format == PageFormat::kA8R8G8B8 ? alpha[i] : static_cast<uint8_t>((alpha[i] / 16) << 4);
            // The lost bits come back as zeros and not as a repeat of the upper four: 171 is saved
            // as 160.
            ASSERT_EQ(saved[i], want) << i;
        }
        EXPECT_FALSE(fonts.SaveAlphaFile("text/none.alpha", texture + 100));

        // A missing or short file makes no texture.
        fonts.CreateTextureAndLoadFont("text/missing.alpha");
        fonts.CreateTextureAndLoadFont("text/short.alpha");
        // Released textures would still be counted here, so a size of 1 shows that the file is
        // checked before any texture is created.
        EXPECT_EQ(renderer.textures.size(), 1u);
    }
}

TEST_F(FontManagerTest, LendsTheLetterMeshBuilderAnEighteenPixelFace) {
    // The face is on loan until ReleaseMeshFontDC, so it is used only between the two calls.
    const font::FontFace* face = fonts.GetMeshFontDC(0);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->PixelHeight(), 18);
    EXPECT_GT(face->MeasureChar(U'W').width, face->MeasureChar(U'i').width);
    fonts.ReleaseMeshFontDC();
}

TEST(FontManagerFiles, TheTextFoldersFontIsRegisteredForTheProgramsLifetime) {
    testing_support::TempInstallDir install;
    // The test needs this system font to be installed, since a real font file must lie in the text
    // folder for the registration to succeed.
    testing_support::WriteBytes("text/vera.ttf",
                                testing_support::ReadBytes("/usr/share/fonts/truetype/ttf-bitstream-vera/Vera.ttf"));
    g_Globals.InitPaths();
    g_Globals.SetFontFolders("text/");
    g_Globals.SetFontFile1("vera.ttf");
    RecordingRenderer renderer;
    CFontManager fonts;
    fonts.SetRenderer(&renderer);
    for (int slot : {1, 2, 3}) {
        fonts.AddFontFile(slot);  // slots without a font file register nothing
        EXPECT_FALSE(fonts.IsFontFileAdded(slot));
    }
    // Checked before slot 0 is added, so the registration seen afterwards must come from that
    // call; ReleaseManager then has to take it back.
    EXPECT_FALSE(font::IsFontFileRegistered("text/vera.ttf"));
    fonts.AddFontFile(0);
    EXPECT_TRUE(fonts.IsFontFileAdded(0));
    EXPECT_TRUE(font::IsFontFileRegistered("text/vera.ttf"));
    fonts.ReleaseManager();
    EXPECT_FALSE(fonts.IsFontFileAdded(0));
    EXPECT_FALSE(font::IsFontFileRegistered("text/vera.ttf"));

    g_Globals.SetFontFile1("missing.ttf");
    fonts.AddFontFile(0);
    EXPECT_FALSE(fonts.IsFontFileAdded(0));
    // The globals outlive this test, so the name of the missing file is not left behind for later
    // ones.
    g_Globals.SetFontFile1("vera.ttf");
}

}  // namespace

namespace {

// With wrapping on, a text wider than the wrap width is measured as more lines of that width.
TEST_F(FontManagerTest, WrappingMeasuresMoreLinesOfTheWrapWidth) {
    float oneW = 0, oneH = 0;
    fonts.MeasureText(0, u"mesa grande azul", &oneW, &oneH);
    fonts.SetWrap(1);
    // Half the one-line width cannot hold the whole text, so at least one break is forced. The
    // height must then pass 1.5 lines, and switching wrapping off brings back exactly one line.
    fonts.SetWrapWidth(oneW / 2);
    float w = 0, h = 0;
    fonts.MeasureText(0, u"mesa grande azul", &w, &h);
    EXPECT_GT(h, oneH * 1.5f);
    EXPECT_LT(w, oneW);
    fonts.SetWrap(0);
    fonts.MeasureText(0, u"mesa grande azul", &w, &h);
    EXPECT_FLOAT_EQ(h, oneH);
    EXPECT_EQ(fonts.GetLineHeight(0), fonts.GetSlot(0).line_height);
}

}  // namespace
