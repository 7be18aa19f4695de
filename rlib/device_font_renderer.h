#pragma once
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/gfx/device.h"
#include "rlib/font_renderer.h"
#include "rlib/text_image_cache.h"

// The font's pages in the texture cache and its draws on the program's device.
//
// Each page is also copied into a sheet, one texture holding four pages stacked over a strip of full
// coverage: a text whose glyphs lie on several pages and the box under it then draw with one texture
// and one set of states, and the device joins one text's quads to the next text's (a list scene shows a
// hundred labels; a software rasteriser pays for every draw and every change of texture or program).
class DeviceFontRenderer : public FontRenderer {
public:
    DeviceFontRenderer();
    ~DeviceFontRenderer() override;

    bool SupportsPageFormat(PageFormat format) const override;
    int CreatePageTexture(PageFormat format, int width, int height) override;
    void FillPageTexture(int texture, const std::vector<uint32_t>& texels) override;
    void ReleasePageTexture(int texture) override;
    bool ReadPageTexture(int texture, PageFormat* format, std::vector<uint32_t>* texels) const override;
    bool CreateVertexBuffer(int vertex_count) override;
    void ReleaseVertexBuffer() override;
    bool CanModulateTextureByVertexAlpha() const override { return true; }
    FontViewport GetViewport() const override;
    void DrawTriangles(const ScreenVertex* vertices, int vertex_count, const FontDrawState& state) override;
    void ApplyTextStates(const FontDrawState& state) override;
    // A kept text is drawn into an image on one of the renderer's pages (see TextImageCache) and shown
    // from there as one quad, which joins the next kept text's quad on the same page. The images of the
    // texts taken in one frame are all made at the first kept text of a later frame, together: making an
    // image waits for the rasteriser, and once a frame is cheaper than once a text. Texts under the
    // inverse blend are not kept.
    bool ShowKeptText(const std::vector<uint8_t>& key, int x, int y) override;
    void KeepText(const std::vector<uint8_t>& key, const std::vector<ScreenVertex>& vertices,
                  const std::vector<FontTextDraw>& draws) override;
    // Kept texts' images so far, and pages made for them, for tests and benchmarks.
    size_t KeptImageCount() const { return m_Images.ImageCount(); }
    uint32_t ImagesDrawn() const { return m_nImagesDrawn; }
    // Sheets whose texture has been made, for tests.
    int SheetTexturesMade() const {
        return static_cast<int>(
            std::count_if(m_Sheets.begin(), m_Sheets.end(), [](const Sheet& s) { return s.texture != -1; }));
    }

    // Rows of a sheet in pages: four pages, the solid strip, and three unused so that a page's texture
    // coordinates move into the sheet exactly (a division by a power of two).
    static constexpr int kSheetPages = 4;
    static constexpr int kSheetRows = 8;
    static constexpr int kSolidRow = 4;

private:
    struct Sheet {
        int texture = -1;  // made at the first draw from the sheet
        PageFormat format = PageFormat::kNone;
        int pages[kSheetPages] = {-1, -1, -1, -1};
        bool stale = true;  // a page changed since the sheet was last filled
        // How many texels with any coverage lie above and left of each texel corner (a summed-area table
        // of (width + 1) x (height + 1)), so that a quad over empty texels, a space's, costs no draw. The
        // counts are kept modulo 2^16, which gives the count of any rectangle of fewer texels exactly.
        std::vector<uint16_t> ink;
    };
    // Whether a texture rectangle of the sheet (in its coordinates, any corner order) covers no texel
    // with coverage, with a texel's margin around it for the rasteriser's rounding.
    static bool Inkless(const Sheet& sheet, float u0, float v0, float u1, float v1);
    void AddToSheet(int page, PageFormat format);
    // Makes the sheet's texture when it has none yet; false when it cannot be made.
    bool MakeSheetTexture(Sheet& sheet);
    void RemoveFromSheet(int page);
    void RefillSheet(Sheet& sheet);
    void DropInklessQuads(const Sheet& sheet);
    const Sheet* FindSheet(int page, int* row) const;
    Sheet* FindSheet(int page, int* row);

    struct PendingText {
        std::vector<uint8_t> key;
        std::vector<ScreenVertex> vertices;
        std::vector<FontTextDraw> draws;
    };
    static constexpr size_t kMaxPendingTexts = 256;
    // A pending text's pixels: where it lies from its origin and where it is drawn on the sheet.
    struct SheetImage {
        const PendingText* text;
        int left, top, width, height;
        int x, y;
    };
    void MakePendingImages();
    void DrawOnSheet(const SheetImage& image, const gfx::Viewport& sheet);
    void CopyToPages(const std::vector<SheetImage>& drawn);
    void ShowImage(const TextImageCache::Image& image, int x, int y);
    void ForgetImages();

    TextImageCache m_Images;
    std::vector<std::unique_ptr<gfx::Texture>> m_ImagePages;
    std::unique_ptr<gfx::Texture> m_pDrawingSheet;  // where images are drawn before they go onto their page
    gfx::Device* m_pImageDevice = nullptr;  // the device the pages belong to
    uint32_t m_nImagesDrawn = 0;
    std::vector<ScreenVertex> m_Placed;
    std::vector<PendingText> m_Pending;
    ShelfPacker m_SheetPacker;
    uint64_t m_nPendingScene = 0;  // the scene the pending texts were taken in

    int m_nVertexCapacity = 0;
    std::vector<Sheet> m_Sheets;
    int m_nLastSheet = -1;  // the sheet of the last text drawn, which a box joins
    std::vector<ScreenVertex> m_Moved;
};
