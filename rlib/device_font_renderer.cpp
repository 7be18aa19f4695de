#include "rlib/device_font_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "rlib/display_device.h"
#include "rlib/screen_quad_clip.h"
#include "rlib/texture_manager.h"

namespace {

using gfx::RenderState;
using gfx::StageOp;
using gfx::StageState;
namespace arg = gfx::stage_arg;

gfx::Format DeviceFormat(PageFormat format) {
    switch (format) {
        case PageFormat::kA8R8G8B8:
            return gfx::Format::A8R8G8B8;
        case PageFormat::kA4R4G4B4:
            return gfx::Format::A4R4G4B4;
        case PageFormat::kA1R5G5B5:
            return gfx::Format::A1R5G5B5;
        case PageFormat::kNone:
            break;
    }
    return gfx::Format::Unknown;
}

// How a page or sheet of the given format is kept on the device. The 32-bit pages hold black with the
// coverage in the alpha (AtlasTexel), which one byte of alpha, sampled as black with that alpha, keeps
// whole in a quarter of the memory.
gfx::Format StorageFormat(PageFormat format) {
    return format == PageFormat::kA8R8G8B8 && g_TextureFormats.a8 ? gfx::Format::A8 : DeviceFormat(format);
}

}  // namespace

DeviceFontRenderer::DeviceFontRenderer() = default;
DeviceFontRenderer::~DeviceFontRenderer() = default;

bool DeviceFontRenderer::SupportsPageFormat(PageFormat format) const {
    switch (format) {
        case PageFormat::kA8R8G8B8:
            return g_TextureFormats.a8r8g8b8;
        case PageFormat::kA4R4G4B4:
            return g_TextureFormats.a4r4g4b4;
        case PageFormat::kA1R5G5B5:
            return g_TextureFormats.a1r5g5b5;
        case PageFormat::kNone:
            break;
    }
    return false;
}

int DeviceFontRenderer::CreatePageTexture(PageFormat format, int width, int height) {
    if (!g_pTextureManager) return -1;
    const int page = g_pTextureManager->CreateTexture(StorageFormat(format), "FontManager", __LINE__, width, height);
    if (page != -1 && width == kFontPageSize && height == kFontPageSize) AddToSheet(page, format);
    return page;
}

namespace {

// The alpha bits of a texel in one of the font's formats.
uint32_t TexelAlpha(PageFormat format, uint32_t texel) {
    switch (format) {
        case PageFormat::kA8R8G8B8: return texel >> 24;
        case PageFormat::kA4R4G4B4: return (texel >> 12) & 0xF;
        case PageFormat::kA1R5G5B5: return (texel >> 15) & 1;
        case PageFormat::kNone: break;
    }
    return 0;
}

gfx::Texture* CachedTexture(int id) { return g_pTextureManager && id >= 0 ? g_pTextureManager->GetTexture(id) : nullptr; }

// Texels row by row into a texture of the font's formats (16-bit formats in the low half; a 32-bit
// page kept as one byte of alpha takes the texels' alpha).
void WriteTexels(gfx::Texture* texture, const std::vector<uint32_t>& texels) {
    gfx::LockedRect locked;
    if (!texture || !texture->LockRect(0, &locked)) return;
    const uint32_t width = texture->Width(), height = texture->Height();
    const bool wide = texture->GetFormat() == gfx::Format::A8R8G8B8;
    const bool alpha_only = texture->GetFormat() == gfx::Format::A8;
    for (uint32_t y = 0; y < height && (y + 1) * width <= texels.size(); ++y) {
        uint8_t* row = static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t texel = texels[static_cast<size_t>(y) * width + x];
            if (wide) {
                std::memcpy(row + 4 * x, &texel, 4);
            } else if (alpha_only) {
                row[x] = static_cast<uint8_t>(texel >> 24);
            } else {
                uint16_t narrow = static_cast<uint16_t>(texel);
                std::memcpy(row + 2 * x, &narrow, 2);
            }
        }
    }
    texture->UnlockRect(0);
}

}  // namespace

void DeviceFontRenderer::FillPageTexture(int id, const std::vector<uint32_t>& texels) {
    WriteTexels(CachedTexture(id), texels);
    // Drawn from the glyphs as they were.
    m_Images.Clear();
    m_Pending.clear();
    int row = 0;
    if (Sheet* sheet = FindSheet(id, &row)) sheet->stale = true;
}

void DeviceFontRenderer::AddToSheet(int page, PageFormat format) {
    for (Sheet& sheet : m_Sheets) {
        if (sheet.format != format) continue;
        for (int& slot : sheet.pages) {
            if (slot != -1) continue;
            slot = page;
            sheet.stale = true;
            return;
        }
    }
    // Its texture is made when a text first draws from it: screens without texts (the main menu) never
    // need it.
    Sheet sheet;
    sheet.format = format;
    sheet.pages[0] = page;
    m_Sheets.push_back(sheet);
}

bool DeviceFontRenderer::MakeSheetTexture(Sheet& sheet) {
    if (sheet.texture != -1) return true;
    sheet.texture = g_pTextureManager ? g_pTextureManager->CreateTexture(StorageFormat(sheet.format), "FontManager",
                                                                         __LINE__, kFontPageSize,
                                                                         kFontPageSize * kSheetRows)
                                      : -1;
    sheet.stale = true;
    return sheet.texture != -1;  // without it the pages still draw, each on its own
}

const DeviceFontRenderer::Sheet* DeviceFontRenderer::FindSheet(int page, int* row) const {
    for (const Sheet& sheet : m_Sheets) {
        for (int r = 0; r < kSheetPages; ++r) {
            if (sheet.pages[r] != page) continue;
            *row = r;
            return &sheet;
        }
    }
    return nullptr;
}

DeviceFontRenderer::Sheet* DeviceFontRenderer::FindSheet(int page, int* row) {
    return const_cast<Sheet*>(std::as_const(*this).FindSheet(page, row));
}

void DeviceFontRenderer::RemoveFromSheet(int page) {
    int row = 0;
    Sheet* sheet = FindSheet(page, &row);
    if (!sheet) return;
    sheet->pages[row] = -1;
    sheet->stale = true;
    if (std::all_of(std::begin(sheet->pages), std::end(sheet->pages), [](int p) { return p == -1; })) {
        g_pTextureManager->ReleaseTexture(sheet->texture);
        if (m_nLastSheet == sheet->texture) m_nLastSheet = -1;
        m_Sheets.erase(m_Sheets.begin() + (sheet - m_Sheets.data()));
    }
}

// The pages as they are now, each in its row, and the strip of full coverage; rows without a page stay
// empty.
void DeviceFontRenderer::RefillSheet(Sheet& sheet) {
    sheet.stale = false;
    constexpr size_t kPageTexels = size_t(kFontPageSize) * kFontPageSize;
    std::vector<uint32_t> texels(kPageTexels * kSheetRows, 0);
    std::fill_n(texels.begin() + long(kPageTexels * kSolidRow), kPageTexels, AtlasTexel(sheet.format, 255));
    for (int row = 0; row < kSheetPages; ++row) {
        PageFormat format = PageFormat::kNone;
        std::vector<uint32_t> page;
        if (sheet.pages[row] == -1 || !ReadPageTexture(sheet.pages[row], &format, &page) ||
            page.size() != kPageTexels)
            continue;
        std::copy(page.begin(), page.end(), texels.begin() + long(kPageTexels * size_t(row)));
    }
    WriteTexels(CachedTexture(sheet.texture), texels);

    const size_t width = kFontPageSize, height = size_t(kFontPageSize) * kSheetRows;
    sheet.ink.assign((width + 1) * (height + 1), 0);
    for (size_t y = 0; y < height; ++y) {
        uint32_t row = 0;
        for (size_t x = 0; x < width; ++x) {
            row += TexelAlpha(sheet.format, texels[y * width + x]) != 0 ? 1 : 0;
            sheet.ink[(y + 1) * (width + 1) + x + 1] = static_cast<uint16_t>(sheet.ink[y * (width + 1) + x + 1] + row);
        }
    }
}

bool DeviceFontRenderer::Inkless(const Sheet& sheet, float u0, float v0, float u1, float v1) {
    const int width = kFontPageSize, height = kFontPageSize * kSheetRows;
    if (sheet.ink.size() != size_t(width + 1) * size_t(height + 1)) return false;
    const auto column = [&](float u, int step) {
        return std::clamp(static_cast<int>(std::floor(u * width)) + step, 0, width);
    };
    const auto line = [&](float v, int step) {
        return std::clamp(static_cast<int>(std::floor(v * height)) + step, 0, height);
    };
    if (!(std::isfinite(u0) && std::isfinite(u1) && std::isfinite(v0) && std::isfinite(v1))) return false;
    const int x0 = column(std::min(u0, u1), -1), x1 = column(std::max(u0, u1), 2);
    const int y0 = line(std::min(v0, v1), -1), y1 = line(std::max(v0, v1), 2);
    // A rectangle of 2^16 texels or more could hold a multiple of 2^16 inked ones: it is drawn.
    if ((x1 - x0) * (y1 - y0) >= 0x10000) return false;
    const auto at = [&](int x, int y) { return sheet.ink[size_t(y) * size_t(width + 1) + size_t(x)]; };
    return static_cast<uint16_t>(at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0)) == 0;
}

void DeviceFontRenderer::DropInklessQuads(const Sheet& sheet) {
    size_t kept = 0;
    for (size_t q = 0; q + 6 <= m_Moved.size(); q += 6) {
        float u0 = m_Moved[q].u, u1 = u0, v0 = m_Moved[q].v, v1 = v0;
        for (size_t k = q + 1; k < q + 6; ++k) {
            u0 = std::min(u0, m_Moved[k].u);
            u1 = std::max(u1, m_Moved[k].u);
            v0 = std::min(v0, m_Moved[k].v);
            v1 = std::max(v1, m_Moved[k].v);
        }
        if (Inkless(sheet, u0, v0, u1, v1)) continue;
        if (kept != q) std::copy(m_Moved.begin() + long(q), m_Moved.begin() + long(q + 6), m_Moved.begin() + long(kept));
        kept += 6;
    }
    const size_t tail = m_Moved.size() % 6;  // never the font's, kept as it came
    std::copy(m_Moved.end() - long(tail), m_Moved.end(), m_Moved.begin() + long(kept));
    m_Moved.resize(kept + tail);
}

bool DeviceFontRenderer::ReadPageTexture(int id, PageFormat* format, std::vector<uint32_t>* texels) const {
    gfx::Texture* texture = CachedTexture(id);
    gfx::LockedRect locked;
    if (!texture || !texture->LockRect(0, &locked, gfx::lock::ReadOnly)) return false;
    const uint32_t width = texture->Width(), height = texture->Height();
    const gfx::Format device_format = texture->GetFormat();
    const bool wide = device_format == gfx::Format::A8R8G8B8;
    const bool alpha_only = device_format == gfx::Format::A8;
    *format = wide || alpha_only ? PageFormat::kA8R8G8B8
              : device_format == gfx::Format::A4R4G4B4 ? PageFormat::kA4R4G4B4 : PageFormat::kA1R5G5B5;
    texels->assign(static_cast<size_t>(width) * height, 0);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t texel = 0;
            if (wide) {
                std::memcpy(&texel, row + 4 * x, 4);
            } else if (alpha_only) {
                texel = static_cast<uint32_t>(row[x]) << 24;
            } else {
                uint16_t narrow = 0;
                std::memcpy(&narrow, row + 2 * x, 2);
                texel = narrow;
            }
            (*texels)[static_cast<size_t>(y) * width + x] = texel;
        }
    }
    texture->UnlockRect(0);
    return true;
}

void DeviceFontRenderer::ReleasePageTexture(int id) {
    if (!g_pTextureManager || id < 0) return;
    m_Images.Clear();
    m_Pending.clear();
    RemoveFromSheet(id);
    g_pTextureManager->ReleaseTexture(id);
}

// The quads go to the device from the font's own memory (the device keeps them until it draws them), so
// the "vertex buffer" is the batch size the font may hand over at once.
bool DeviceFontRenderer::CreateVertexBuffer(int vertex_count) {
    m_nVertexCapacity = g_pDevice && vertex_count > 0 ? vertex_count : 0;
    return m_nVertexCapacity > 0;
}

// The device is being reset or let go: the kept images go with it (after a reset the view's size has
// usually changed, and every label's image with it).
void DeviceFontRenderer::ReleaseVertexBuffer() {
    m_nVertexCapacity = 0;
    ForgetImages();
}

FontViewport DeviceFontRenderer::GetViewport() const {
    if (!g_pDevice) return {};
    const gfx::Viewport& vp = g_pDevice->GetViewport();
    return {static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(vp.width), static_cast<int>(vp.height)};
}

void DeviceFontRenderer::ApplyTextStates(const FontDrawState& state) {
    if (!g_pDevice) return;
    gfx::Device& d = *g_pDevice;
    SetDefaultRenderStates();
    d.SetRenderState(RenderState::SpecularEnable, 1u);
    d.SetRenderState(RenderState::Lighting, 1u);
    d.SetVertexFormat(kScreenVertexFormat);
    gfx::Material material;
    material.diffuse = material.ambient = {1, 1, 1, 1};
    d.SetMaterial(material);
    if (state.inverse_blend) {
        d.SetRenderState(RenderState::SrcBlend, gfx::BlendFactor::InvSrcAlpha);
        d.SetRenderState(RenderState::DestBlend, gfx::BlendFactor::SrcAlpha);
    }
    d.SetTextureStageState(0, StageState::ColorOp, StageOp::SelectArg1);
    d.SetTextureStageState(0, StageState::ColorArg1, arg::Diffuse);
    d.SetTextureStageState(0, StageState::MinFilter, gfx::TextureFilter::Point);
    d.SetTextureStageState(0, StageState::MagFilter, gfx::TextureFilter::Point);
    switch (state.alpha) {
        case FontAlpha::kTexture:
            d.SetTextureStageState(0, StageState::AlphaOp, StageOp::SelectArg1);
            d.SetTextureStageState(0, StageState::AlphaArg1, arg::Texture);
            break;
        case FontAlpha::kTextureTimesVertex:
            d.SetTextureStageState(0, StageState::AlphaOp, StageOp::Modulate);
            d.SetTextureStageState(0, StageState::AlphaArg1, arg::Texture);
            d.SetTextureStageState(0, StageState::AlphaArg2, arg::Diffuse);
            break;
        case FontAlpha::kTextureTimesFactor:
            d.SetRenderState(RenderState::TextureFactor, state.texture_factor);
            d.SetTextureStageState(0, StageState::AlphaOp, StageOp::Modulate);
            d.SetTextureStageState(0, StageState::AlphaArg1, arg::Texture);
            d.SetTextureStageState(0, StageState::AlphaArg2, arg::Factor);
            break;
        case FontAlpha::kVertex:
            d.SetTextureStageState(0, StageState::AlphaOp, StageOp::SelectArg1);
            d.SetTextureStageState(0, StageState::AlphaArg1, arg::Diffuse);
            break;
    }
}

void DeviceFontRenderer::DrawTriangles(const ScreenVertex* vertices, int vertex_count, const FontDrawState& given) {
    if (!g_pDevice || vertex_count <= 0 || vertex_count > m_nVertexCapacity) return;
    gfx::Device& d = *g_pDevice;
    FontDrawState state = given;
    gfx::Texture* texture = nullptr;
    // Cut to the view: a joined draw with one vertex outside it would take the rasteriser's slow
    // clipping path for all its triangles.
    m_Moved.clear();
    ClipScreenQuads(vertices, vertex_count, d.ScreenSpaceInterior(), &m_Moved);
    if (m_Moved.empty()) return;
    int sheet_texture = -1, row = 0;
    // A sheet's empty rows hold -1: no page is looked for there.
    Sheet* page_sheet =
        state.alpha != FontAlpha::kVertex && state.texture >= 0 ? FindSheet(state.texture, &row) : nullptr;
    if (page_sheet && MakeSheetTexture(*page_sheet)) {
        sheet_texture = page_sheet->texture;
        // The page's rows of the sheet: v moves by whole pages and shrinks by the sheet's rows.
        for (ScreenVertex& v : m_Moved) v.v = (static_cast<float>(row) + v.v) / kSheetRows;
        m_nLastSheet = sheet_texture;
    } else if (state.alpha == FontAlpha::kVertex && !state.inverse_blend && !m_Sheets.empty() &&
               CanModulateTextureByVertexAlpha() && (m_nLastSheet != -1 || MakeSheetTexture(m_Sheets.front()))) {
        // A box takes its alpha from the solid strip times the vertex alpha, which is the vertex alpha:
        // the same picture under the states of the text drawn over it (most likely on the sheet the
        // last text used).
        sheet_texture = m_nLastSheet != -1 ? m_nLastSheet : m_Sheets.front().texture;
        state.alpha = FontAlpha::kTextureTimesVertex;
        for (ScreenVertex& v : m_Moved) {
            v.u = 0.5f;
            v.v = (kSolidRow + 0.5f) / kSheetRows;
        }
    }
    if (sheet_texture != -1) {
        for (Sheet& sheet : m_Sheets) {
            if (sheet.texture != sheet_texture) continue;
            if (sheet.stale) RefillSheet(sheet);
            // Quads over empty texels (spaces) add alpha 0 under the standard blend: they change nothing.
            if (state.alpha != FontAlpha::kVertex && !state.inverse_blend) DropInklessQuads(sheet);
        }
        texture = CachedTexture(sheet_texture);
        if (m_Moved.empty()) return;
    } else if (state.alpha != FontAlpha::kVertex) {
        texture = CachedTexture(state.texture);
    }

    ApplyTextStates(state);
    d.SetTexture(0, texture);
    d.DrawTrianglesJoined(static_cast<uint32_t>(m_Moved.size() / 3), m_Moved.data(), sizeof(ScreenVertex));
    d.SetTexture(0, nullptr);
}

void DeviceFontRenderer::ForgetImages() {
    m_Images = TextImageCache();
    m_Pending.clear();
    m_ImagePages.clear();
    m_pDrawingSheet.reset();
    m_pImageDevice = g_pDevice;
}

bool DeviceFontRenderer::ShowKeptText(const std::vector<uint8_t>& key, int x, int y) {
    if (!g_pDevice) return false;
    if (m_pImageDevice != g_pDevice) ForgetImages();
    if (!m_Pending.empty() && g_pDevice->ScenesBegun() != m_nPendingScene) MakePendingImages();
    const TextImageCache::Image* kept = m_Images.Find(TextImageCache::Hash(key), key);
    if (!kept) return false;
    ShowImage(*kept, x, y);
    return true;
}

void DeviceFontRenderer::KeepText(const std::vector<uint8_t>& key, const std::vector<ScreenVertex>& vertices,
                                  const std::vector<FontTextDraw>& draws) {
    if (!g_pDevice || vertices.empty() || draws.empty() || m_Pending.size() >= kMaxPendingTexts) return;
    if (m_pImageDevice != g_pDevice) ForgetImages();
    for (const FontTextDraw& d : draws) {
        // The inverse blend lets the frame through where the text has no coverage: no image can hold that.
        if (d.state.inverse_blend || d.first < 0 || d.count <= 0 || d.count > m_nVertexCapacity ||
            size_t(d.first) + size_t(d.count) > vertices.size())
            return;
    }
    for (const PendingText& p : m_Pending) {
        if (p.key == key) return;  // the same text shown twice in a frame
    }
    if (m_Pending.empty()) m_nPendingScene = g_pDevice->ScenesBegun();
    m_Pending.push_back({key, vertices, draws});
}

// The pending texts are drawn on the drawing sheet side by side, as many as it holds, and then copied onto
// their pages: a copy waits for the rasteriser to finish the sheet, so once for all of them. A software
// rasteriser finishes all the work queued before a draw that samples a texture it has drawn into, so the
// pages shown every frame are never drawn into themselves.
void DeviceFontRenderer::MakePendingImages() {
    std::vector<PendingText> pending;
    pending.swap(m_Pending);
    gfx::Device& d = *g_pDevice;
    const uint32_t size = TextImageCache::kPageSize;
    if (!m_pDrawingSheet) m_pDrawingSheet = d.CreateTexture(size, size, 1, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
    if (!m_pDrawingSheet || !d.BeginDrawIntoTexture(m_pDrawingSheet.get())) return;
    const gfx::Viewport sheet = d.GetViewport();
    std::vector<SheetImage> drawn;
    m_SheetPacker.Reset();
    for (const PendingText& text : pending) {
        // The pixels the quads can touch, with a pixel to spare on each side for the rasteriser's rounding.
        float min_x = text.vertices[0].x, max_x = min_x, min_y = text.vertices[0].y, max_y = min_y;
        bool finite = true;
        for (const ScreenVertex& v : text.vertices) {
            finite = finite && std::isfinite(v.x) && std::isfinite(v.y);
            min_x = std::min(min_x, v.x);
            max_x = std::max(max_x, v.x);
            min_y = std::min(min_y, v.y);
            max_y = std::max(max_y, v.y);
        }
        if (!finite || max_x - min_x > float(size) - 4 || max_y - min_y > float(size) - 4) continue;
        SheetImage image{&text, static_cast<int>(std::floor(min_x)) - 1, static_cast<int>(std::floor(min_y)) - 1, 0, 0,
                         0, 0};
        image.width = static_cast<int>(std::ceil(max_x)) + 2 - image.left;
        image.height = static_cast<int>(std::ceil(max_y)) + 2 - image.top;
        if (!m_SheetPacker.Place(image.width, image.height, &image.x, &image.y)) {
            CopyToPages(drawn);
            drawn.clear();
            m_SheetPacker.Reset();
            if (!m_SheetPacker.Place(image.width, image.height, &image.x, &image.y)) continue;
        }
        DrawOnSheet(image, sheet);
        drawn.push_back(image);
    }
    CopyToPages(drawn);
    d.SetViewport(sheet);
    d.EndDrawIntoTexture();
}

// The text's quads moved onto its place on the sheet, cleared to nothing first, and drawn there as they
// would be on the frame. They are drawn under the viewport of the whole sheet: its power-of-two size maps
// positions to pixels exactly, so quad edges on pixel centres fall as they do on a view of such a size.
void DeviceFontRenderer::DrawOnSheet(const SheetImage& image, const gfx::Viewport& sheet) {
    gfx::Device& d = *g_pDevice;
    d.SetViewport({uint32_t(image.x), uint32_t(image.y), uint32_t(image.width), uint32_t(image.height), 0.0f, 1.0f});
    d.Clear(gfx::clear::Target, 0, 1.0f, 0);
    d.SetViewport(sheet);
    const float dx = static_cast<float>(image.x - image.left), dy = static_cast<float>(image.y - image.top);
    for (const FontTextDraw& draw : image.text->draws) {
        m_Placed.assign(image.text->vertices.begin() + draw.first,
                        image.text->vertices.begin() + draw.first + draw.count);
        for (ScreenVertex& v : m_Placed) {
            v.x += dx;
            v.y += dy;
        }
        DrawTriangles(m_Placed.data(), draw.count, draw.state);
    }
}

// Each drawn image gets its room on a page (which may give up the images of the page used longest ago)
// and is copied there.
void DeviceFontRenderer::CopyToPages(const std::vector<SheetImage>& drawn) {
    gfx::Device& d = *g_pDevice;
    const uint32_t size = TextImageCache::kPageSize;
    for (const SheetImage& image : drawn) {
        const uint64_t hash = TextImageCache::Hash(image.text->key);
        const TextImageCache::Image* room =
            m_Images.Add(hash, image.text->key, image.width, image.height, image.left, image.top);
        if (!room) continue;
        while (m_ImagePages.size() <= size_t(room->page)) {
            std::unique_ptr<gfx::Texture> page = d.CreateTexture(size, size, 1, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
            if (!page) break;
            m_ImagePages.push_back(std::move(page));
        }
        const gfx::Device::TexelRect from{uint32_t(image.x), uint32_t(image.y), uint32_t(image.width),
                                          uint32_t(image.height)};
        if (m_ImagePages.size() <= size_t(room->page) ||
            !d.CopyTargetRect(from, m_ImagePages[size_t(room->page)].get(), uint32_t(room->x), uint32_t(room->y))) {
            m_Images.Remove(hash);
            continue;
        }
        ++m_nImagesDrawn;
    }
}

// One quad over the image's pixels, each pixel on its texel: the image's top-left pixel at the origin
// plus the image's offset. The page holds the colour the text adds and its coverage, so it is laid over
// the frame with the factors One and InvSrcAlpha.
void DeviceFontRenderer::ShowImage(const TextImageCache::Image& image, int x, int y) {
    gfx::Device& d = *g_pDevice;
    const float page = TextImageCache::kPageSize;
    // A pixel's centre lies at (column, row + kRowShift - 1/2) in screen-space positions; the quad's
    // edges lie half a pixel either side of the centres.
    const float left = static_cast<float>(x + image.left) - gfx::kColumnShift;
    const float top = static_cast<float>(y + image.top) - gfx::kRowShift;
    // Rows drawn into a texture run bottom-up in its texels.
    const float u0 = static_cast<float>(image.x) / page, u1 = static_cast<float>(image.x + image.width) / page;
    const float v0 = (page - static_cast<float>(image.y)) / page;
    const float v1 = (page - static_cast<float>(image.y + image.height)) / page;
    ScreenVertex quad[6];
    MakeScreenQuad(quad, left, top, static_cast<float>(image.width), static_cast<float>(image.height), 0xFFFFFFFF, u0,
                   v0, u1, v1);
    m_Moved.clear();
    ClipScreenQuads(quad, 6, d.ScreenSpaceInterior(), &m_Moved);
    if (m_Moved.empty()) return;

    SetDefaultRenderStates();
    d.SetVertexFormat(kScreenVertexFormat);
    d.SetRenderState(RenderState::SrcBlend, gfx::BlendFactor::One);
    d.SetRenderState(RenderState::DestBlend, gfx::BlendFactor::InvSrcAlpha);
    d.SetRenderState(RenderState::AlphaTestEnable, 0u);
    d.SetTextureStageState(0, StageState::ColorOp, StageOp::SelectArg1);
    d.SetTextureStageState(0, StageState::ColorArg1, arg::Texture);
    d.SetTextureStageState(0, StageState::AlphaOp, StageOp::SelectArg1);
    d.SetTextureStageState(0, StageState::AlphaArg1, arg::Texture);
    d.SetTextureStageState(0, StageState::MinFilter, gfx::TextureFilter::Point);
    d.SetTextureStageState(0, StageState::MagFilter, gfx::TextureFilter::Point);
    d.SetTexture(0, m_ImagePages[size_t(image.page)].get());
    d.DrawTrianglesJoined(static_cast<uint32_t>(m_Moved.size() / 3), m_Moved.data(), sizeof(ScreenVertex));
    d.SetTexture(0, nullptr);
}
