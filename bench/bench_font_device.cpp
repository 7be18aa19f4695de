// The same frame of text on the headless device: the font's work plus the vertex uploads and draw calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/globals.h"
#include "platform/gfx/egl_headless_surface.h"
#include "rlib/device_font_renderer.h"
#include "rlib/display_device.h"
#include "rlib/font_manager.h"

namespace {

// Brings up an 800x600 device, builds the font atlas and then times 40 DrawText calls between
// BeginScene and EndScene, with no present. The text is prepared before the loop, so only drawing
// is measured. Teardown runs in reverse: fonts first, device last.
void BM_FortyLinesOnTheDevice(benchmark::State& state) {
    std::string error;
    auto surface = gfx::EglHeadlessSurface::Create(800, 600, &error);
    if (!surface || StartDisplayDevice(surface.get(), {0, 0, 800, 600}, {0, 0, 800, 600}) != 0) {
        state.SkipWithError("no headless device");
        return;
    }
    g_Globals.SetFontFace1("Bitstream Vera Sans");
    {
        // The inner block destroys the font manager and the renderer before ReleaseDisplayDevice
        // runs below.
        DeviceFontRenderer renderer;
        CFontManager fonts;
        fonts.SetRenderer(&renderer);
        fonts.InitManager();
        if (!fonts.BuildFontTextures(0)) {
            // No return here, so a failed build still reaches ReleaseManager and the device
            // release.
            state.SkipWithError("no face for the atlas");
        } else {
            fonts.SetShadow(1);
            std::u16string lines[40];
            for (int i = 0; i < 40; ++i) {
                for (int j = 0; j < 40; ++j) lines[i] += static_cast<char16_t>(u'a' + (i + j) % 26);
                // Overwrites letters in place, so the line keeps its 40 characters.
                lines[i][10] = u' ';
                lines[i][25] = u'\u00f1';
            }
            for (auto _ : state) {
                g_pDevice->BeginScene();
                for (int i = 0; i < 40; ++i) {
                    fonts.DrawText(0, 0.02f, 0.024f * static_cast<float>(i), lines[i].c_str());
                }
                g_pDevice->EndScene();
            }
        }
        fonts.ReleaseManager();
    }
    ReleaseDisplayDevice();
}
BENCHMARK(BM_FortyLinesOnTheDevice)->Unit(benchmark::kMicrosecond);

}  // namespace
