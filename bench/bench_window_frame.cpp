// Frames on a real window (a wxGLCanvas of 1024x768 under the X server, as the scene view hosts the device):
// an empty frame (clear and present), the main menu's frame (its background picture over the whole view,
// drawn by the draw manager), a paint's re-presentation of the kept frame, and the copy of the back buffer
// that presenting keeps. Processor time counts every thread (the rasteriser's too). Needs a display:
// xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/bench_window_frame
#include <benchmark/benchmark.h>

// Before the toolkit's GL header, so the 3.3 entry points are declared.
#include "platform/gfx/gl_api.h"

#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/init.h>
#include <wx/wx.h>

#include <ctime>
#include <memory>
#include <string>

#include "rlib/display_device.h"
#include "rlib/draw_manager.h"
#include "rlib/engine_assembly_rlib.h"
#include "rlib/texture_manager.h"

namespace {

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

class CanvasSurface : public gfx::GlSurface {
public:
    CanvasSurface(wxGLCanvas* canvas, wxGLContext* context) : canvas_(canvas), context_(context) {}
    bool MakeCurrent() override { return canvas_->SetCurrent(*context_); }
    void PresentFrame() override { canvas_->SwapBuffers(); }
    gfx::Size FramebufferSize() const override {
        const wxSize size = canvas_->GetClientSize() * canvas_->GetContentScaleFactor();
        return {size.x, size.y};
    }
    bool HasWindow() const override { return true; }

private:
    wxGLCanvas* canvas_;
    wxGLContext* context_;
};

// The window, its device and the main menu's picture, made once for all the benchmarks.
struct WindowScene {
    bool Open(std::string* error) {
        int argc = 1;
        static char name[] = "bench_window_frame";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        if (!wxEntryStart(argc, argv)) return *error = "no display", false;
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxDefaultSize);
        frame->SetClientSize(1024, 768);
        wxGLAttributes pixel;
        pixel.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).Stencil(8).EndList();
        canvas = new wxGLCanvas(frame, pixel);
        frame->Show();
        for (int i = 0; i < 100 && !canvas->IsShownOnScreen(); ++i) wxYield();
        wxYield();
        wxGLContextAttrs attributes;
        attributes.PlatformDefaults().CoreProfile().OGLVersion(3, 3).EndList();
        context = std::make_unique<wxGLContext>(canvas, nullptr, &attributes);
        surface = std::make_unique<CanvasSurface>(canvas, context.get());
        const gfx::Size size = surface->FramebufferSize();
        if (StartDisplayDevice(surface.get(), {0, 0, size.width, size.height}, {0, 0, size.width, size.height}) != 0)
            return *error = "display device start failed", false;
        AddRlibManagers(engine);
        engine.Create(EngineSelection::Only({EngineManager::Texture, EngineManager::Draw}));
        engine.Init(EngineSelection::Only({EngineManager::Texture, EngineManager::Draw}));
        picture = g_pTextureManager->CreateTexture(gfx::Format::A8R8G8B8, __FILE__, __LINE__, 1024, 768);
        gfx::LockedRect rect;
        gfx::Texture* texture = g_pTextureManager->GetTexture(picture);
        if (!texture || !texture->LockRect(0, &rect)) return *error = "picture texture failed", false;
        auto* texels = static_cast<uint32_t*>(rect.bits);
        for (uint32_t y = 0; y < 768; ++y)
            for (uint32_t x = 0; x < 1024; ++x) texels[y * 1024 + x] = 0xFF000000u | (x / 4) << 16 | (y / 3) << 8 | 0x40;
        texture->UnlockRect(0);
        return true;
    }

    void Frame(bool withPicture) {
        gfx::Device& d = *g_pDevice;
        d.Clear(gfx::clear::Target | gfx::clear::ZBuffer | gfx::clear::Stencil, 0, 1.0f, 0);
        d.BeginScene();
        if (withPicture) g_pDrawManager->DrawSprite(picture, 0, 0, 1.0f, 1.0f, false, 0, 0);
        d.EndScene();
        d.Present();
        glFinish();
    }

    wxFrame* frame = nullptr;
    wxGLCanvas* canvas = nullptr;
    std::unique_ptr<wxGLContext> context;
    std::unique_ptr<CanvasSurface> surface;
    CEngineAssembly engine;
    int picture = -1;
};

WindowScene* Scene(benchmark::State& state) {
    static WindowScene* scene = nullptr;
    static std::string error;
    if (!scene) {
        scene = new WindowScene;
        if (!scene->Open(&error)) scene->frame = nullptr;
    }
    if (!scene->frame) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    return scene;
}

template <typename Step>
void Measure(benchmark::State& state, Step step) {
    step();  // warm-up
    const double cpu = ProcessCpuSeconds();
    for (auto _ : state) step();
    state.counters["cpu_ms"] = (ProcessCpuSeconds() - cpu) / double(state.iterations()) * 1e3;
    state.counters["width"] = g_pDevice->BackBufferWidth();
}

// Argument: whether Present keeps the frame (as for a still screen) or not (a moving screen).
void BM_WindowEmptyFrame(benchmark::State& state) {
    if (WindowScene* s = Scene(state)) {
        g_pDevice->KeepFrames(state.range(0) != 0);
        Measure(state, [s] { s->Frame(false); });
    }
}
void BM_WindowMainMenuFrame(benchmark::State& state) {
    if (WindowScene* s = Scene(state)) {
        g_pDevice->KeepFrames(state.range(0) != 0);
        Measure(state, [s] { s->Frame(true); });
    }
}
void BM_WindowPresentAgain(benchmark::State& state) {
    WindowScene* s = Scene(state);
    if (!s) return;
    g_pDevice->KeepFrames(true);
    s->Frame(true);
    Measure(state, [] {
        g_pDevice->PresentAgain();
        glFinish();
    });
}
// The copy that Present makes to keep the frame: the window's back buffer into an off-screen frame.
void BM_WindowBackBufferCopy(benchmark::State& state) {
    if (!Scene(state)) return;
    const int w = g_pDevice->BackBufferWidth(), h = g_pDevice->BackBufferHeight();
    GLuint frame = 0, colour = 0;
    glGenFramebuffers(1, &frame);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    Measure(state, [&] {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glFinish();
    });
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &frame);
    glDeleteRenderbuffers(1, &colour);
}
BENCHMARK(BM_WindowEmptyFrame)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_WindowMainMenuFrame)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_WindowPresentAgain)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_WindowBackBufferCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace
