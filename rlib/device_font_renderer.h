#pragma once
#include <memory>
#include <vector>

#include "platform/gfx/device.h"
#include "rlib/font_renderer.h"

// The font's pages in the texture cache, its vertex buffer and its draws on the program's device.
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

private:
    std::unique_ptr<gfx::VertexBuffer> m_pVertexBuffer;
    int m_nVertexCapacity = 0;
};
