#pragma once
#include <cstdint>
#include <vector>

#include "rlib/font_renderer.h"

namespace testing_support {

// A font renderer that keeps no page pixels and no device buffers, for tests and benchmarks that look only
// at the vertices the font hands to DrawTriangles. Page textures are numbered from 1.
class VertexOnlyFontRenderer : public FontRenderer {
public:
    explicit VertexOnlyFontRenderer(FontViewport viewport = {}) : m_viewport(viewport) {}
    void SetViewport(FontViewport viewport) { m_viewport = viewport; }

    bool SupportsPageFormat(PageFormat format) const override { return format == PageFormat::kA8R8G8B8; }
    int CreatePageTexture(PageFormat, int, int) override { return m_nextTexture++; }
    void FillPageTexture(int, const std::vector<uint32_t>&) override {}
    void ReleasePageTexture(int) override {}
    bool ReadPageTexture(int, PageFormat*, std::vector<uint32_t>*) const override { return false; }
    bool CreateVertexBuffer(int) override { return true; }
    void ReleaseVertexBuffer() override {}
    bool CanModulateTextureByVertexAlpha() const override { return true; }
    FontViewport GetViewport() const override { return m_viewport; }

private:
    FontViewport m_viewport;
    int m_nextTexture = 1;
};

}  // namespace testing_support
