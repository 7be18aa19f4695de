// One frame of text: 40 lines of 40 characters, with and without shadow, as the screens draw their
// labels. Once with a renderer that only takes the vertices (the CPU cost of the font itself), once on
// the headless device (which adds the uploads, the draw calls and Mesa's software rasteriser).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/globals.h"
#include "platform/gfx/egl_headless_surface.h"
#include "rlib/device_font_renderer.h"
#include "rlib/display_device.h"
#include "rlib/engine_assembly_rlib.h"
#include "rlib/font_manager.h"
#include "rlib/texture_manager.h"
#include "tests/support/vertex_only_font_renderer.h"

namespace {

class CountingRenderer : public testing_support::VertexOnlyFontRenderer {
public:
    CountingRenderer() : VertexOnlyFontRenderer({0, 0, 800, 600}) {}
    void DrawTriangles(const ScreenVertex* drawn, int count, const FontDrawState&) override {
        benchmark::DoNotOptimize(drawn);
        vertices += count;
    }
    long vertices = 0;
};

// Draws the frame's 40 lines on `renderer` for every iteration.
void DrawFrames(benchmark::State& state, FontRenderer& renderer, bool shadow, bool in_scene) {
    g_Globals.SetFontFace1("Bitstream Vera Sans");
    CFontManager fonts;
    fonts.SetRenderer(&renderer);
    fonts.InitManager();
    if (!fonts.BuildFontTextures(0)) {
        state.SkipWithError("no face for the atlas");
        return;
    }
    fonts.SetShadow(shadow ? 1 : 0);
    std::u16string lines[40];
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 40; ++j) lines[i] += static_cast<char16_t>(u'a' + (i + j) % 26);
        lines[i][10] = u' ';
        lines[i][25] = u'\u00f1';
    }
    for (auto _ : state) {
        // g_pDevice is touched only when in_scene is set, because the counting benchmark starts no
        // device.
        if (in_scene) g_pDevice->BeginScene();
        for (int i = 0; i < 40; ++i) fonts.DrawText(0, 0.02f, 0.024f * static_cast<float>(i), lines[i].c_str());
        if (in_scene) g_pDevice->EndScene();
    }
    fonts.ReleaseManager();
}

void BM_FortyLinesOfFortyCharacters(benchmark::State& state) {
    CountingRenderer renderer;
    DrawFrames(state, renderer, state.range(0) != 0, false);
    // The renderer's count grows over all iterations, so it is divided by them: 960000 vertices in
    // 100 iterations would give 9600 per frame.
    state.counters["vertices_per_frame"] =
        benchmark::Counter(static_cast<double>(renderer.vertices) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FortyLinesOfFortyCharacters)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FortyLinesOnTheHeadlessDevice(benchmark::State& state) {
    std::string error;
    auto surface = gfx::EglHeadlessSurface::Create(800, 600, &error);
    if (!surface || StartDisplayDevice(surface.get(), {0, 0, 800, 600}, {0, 0, 800, 600}) != 0) {
        state.SkipWithError("no headless device");
        return;
    }
    {
        CEngineAssembly engine;
        AddRlibManagers(engine);
        engine.Create(EngineSelection::Only({EngineManager::Texture}));
        engine.Init(EngineSelection::Only({EngineManager::Texture}));
        DeviceFontRenderer renderer;
        DrawFrames(state, renderer, true, true);
    }
    ReleaseDisplayDevice();
}
BENCHMARK(BM_FortyLinesOnTheHeadlessDevice)->Unit(benchmark::kMicrosecond);

}  // namespace
