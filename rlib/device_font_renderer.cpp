#include "rlib/device_font_renderer.h"

#include <cstring>

#include "rlib/display_device.h"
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
    return g_pTextureManager->CreateTexture(DeviceFormat(format), "FontManager", __LINE__, width, height);
}

namespace {

gfx::Texture* CachedTexture(int id) { return g_pTextureManager && id >= 0 ? g_pTextureManager->GetTexture(id) : nullptr; }

}  // namespace

void DeviceFontRenderer::FillPageTexture(int id, const std::vector<uint32_t>& texels) {
    gfx::Texture* texture = CachedTexture(id);
    gfx::LockedRect locked;
    if (!texture || !texture->LockRect(0, &locked)) return;
    const uint32_t width = texture->Width(), height = texture->Height();
    const bool wide = texture->GetFormat() == gfx::Format::A8R8G8B8;
    for (uint32_t y = 0; y < height && (y + 1) * width <= texels.size(); ++y) {
        uint8_t* row = static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t texel = texels[static_cast<size_t>(y) * width + x];
            if (wide) {
                std::memcpy(row + 4 * x, &texel, 4);
            } else {
                uint16_t narrow = static_cast<uint16_t>(texel);
                std::memcpy(row + 2 * x, &narrow, 2);
            }
        }
    }
    texture->UnlockRect(0);
}

bool DeviceFontRenderer::ReadPageTexture(int id, PageFormat* format, std::vector<uint32_t>* texels) const {
    gfx::Texture* texture = CachedTexture(id);
    gfx::LockedRect locked;
    if (!texture || !texture->LockRect(0, &locked, gfx::lock::ReadOnly)) return false;
    const uint32_t width = texture->Width(), height = texture->Height();
    const gfx::Format device_format = texture->GetFormat();
    const bool wide = device_format == gfx::Format::A8R8G8B8;
    *format = wide ? PageFormat::kA8R8G8B8
                   : device_format == gfx::Format::A4R4G4B4 ? PageFormat::kA4R4G4B4 : PageFormat::kA1R5G5B5;
    texels->assign(static_cast<size_t>(width) * height, 0);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t texel = 0;
            if (wide) {
                std::memcpy(&texel, row + 4 * x, 4);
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
    if (g_pTextureManager && id >= 0) g_pTextureManager->ReleaseTexture(id);
}

bool DeviceFontRenderer::CreateVertexBuffer(int vertex_count) {
    if (!g_pDevice) return false;
    m_pVertexBuffer = g_pDevice->CreateVertexBuffer(static_cast<uint32_t>(vertex_count) * sizeof(ScreenVertex),
                                                    gfx::usage::Dynamic | gfx::usage::WriteOnly, 0, gfx::Pool::Default);
    m_nVertexCapacity = m_pVertexBuffer ? vertex_count : 0;
    return m_pVertexBuffer != nullptr;
}

void DeviceFontRenderer::ReleaseVertexBuffer() {
    m_pVertexBuffer.reset();
    m_nVertexCapacity = 0;
}

FontViewport DeviceFontRenderer::GetViewport() const {
    if (!g_pDevice) return {};
    const gfx::Viewport& vp = g_pDevice->GetViewport();
    return {static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(vp.width), static_cast<int>(vp.height)};
}

void DeviceFontRenderer::DrawTriangles(const ScreenVertex* vertices, int vertex_count, const FontDrawState& state) {
    if (!g_pDevice || !m_pVertexBuffer || vertex_count <= 0 || vertex_count > m_nVertexCapacity) return;
    gfx::Device& d = *g_pDevice;
    void* bytes = nullptr;
    const uint32_t size = static_cast<uint32_t>(vertex_count) * sizeof(ScreenVertex);
    if (!m_pVertexBuffer->Lock(0, size, &bytes, gfx::lock::Discard)) return;
    std::memcpy(bytes, vertices, size);
    m_pVertexBuffer->Unlock();

    SetDefaultRenderStates();
    d.SetRenderState(RenderState::SpecularEnable, 1u);
    d.SetRenderState(RenderState::Lighting, 1u);
    d.SetVertexFormat(kScreenVertexFormat);
    d.SetStreamSource(m_pVertexBuffer.get(), sizeof(ScreenVertex));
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
    d.SetTexture(0, state.alpha == FontAlpha::kVertex ? nullptr : CachedTexture(state.texture));
    d.DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, static_cast<uint32_t>(vertex_count / 3));
    d.SetTexture(0, nullptr);
}
