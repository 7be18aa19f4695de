// One frame of text: 40 lines of 40 characters, with shadow, as the screens draw their labels. The
// renderer only takes the vertices, so this is the CPU cost of the font itself.
#include <benchmark/benchmark.h>

#include <string>

#include "data/globals.h"
#include "rlib/font_manager.h"

namespace {

class CountingRenderer : public FontRenderer {
public:
    bool SupportsPageFormat(PageFormat format) const override { return format == PageFormat::kA8R8G8B8; }
    int CreatePageTexture(PageFormat, int, int) override { return next++; }
    void FillPageTexture(int, const std::vector<uint32_t>&) override {}
    void ReleasePageTexture(int) override {}
    bool CreateVertexBuffer(int) override { return true; }
    void ReleaseVertexBuffer() override {}
    bool CanModulateTextureByVertexAlpha() const override { return true; }
    FontViewport GetViewport() const override { return {0, 0, 800, 600}; }
    void DrawTriangles(const FontVertex* vertices, int count, const FontDrawState&) override {
        benchmark::DoNotOptimize(vertices);
        this->vertices += count;
    }
    int next = 0;
    long vertices = 0;
};

void BM_FortyLinesOfFortyCharacters(benchmark::State& state) {
    g_Globals.SetFontFace1("Bitstream Vera Sans");
    CountingRenderer renderer;
    CFontManager fonts;
    fonts.SetRenderer(&renderer);
    fonts.InitManager();
    if (!fonts.BuildFontTextures(0)) {
        state.SkipWithError("no face for the atlas");
        return;
    }
    fonts.SetShadow(static_cast<uint8_t>(state.range(0)));
    std::u16string lines[40];
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 40; ++j) lines[i] += static_cast<char16_t>(u'a' + (i + j) % 26);
        lines[i][10] = u' ';
        lines[i][25] = u'\u00f1';
    }
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) fonts.DrawText(0, 0.02f, 0.024f * static_cast<float>(i), lines[i].c_str());
    }
    state.counters["vertices_per_frame"] =
        benchmark::Counter(static_cast<double>(renderer.vertices) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FortyLinesOfFortyCharacters)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
