#pragma once
#include <memory>
#include <vector>

#include "platform/gfx/device.h"
#include "rlib/font_renderer.h"

// The font's pages, vertex buffer and draws on the program's device. The pages are managed textures
// kept here by id until the texture cache takes them over.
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
    void DrawTriangles(const FontVertex* vertices, int vertex_count, const FontDrawState& state) override;

    gfx::Texture* GetTexture(int texture) const;

private:
    std::vector<std::unique_ptr<gfx::Texture>> m_Textures;
    std::unique_ptr<gfx::VertexBuffer> m_pVertexBuffer;
    int m_nVertexCapacity = 0;
};
