// One frame on the headless device at 800x600: 2,000 screen-space textured quads drawn the way the 2D
// drawing does them (standard states, a dynamic buffer locked with discard, one draw each) and 50 lit
// meshes of 1,000 triangles each with their own world matrix. Reports the frame time and the CPU time
// our layer spends per draw call (issuing, without waiting for the rasteriser).
//
// Then the main menu's frame (its background picture over the whole view, drawn by the draw manager as the
// screen draws it) against an empty frame (clear and present), at 800x600 and 1024x768, with their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/gfx/egl_headless_surface.h"
#include "rlib/display_device.h"
#include "rlib/draw_manager.h"
#include "rlib/engine_assembly_rlib.h"
#include "rlib/texture_manager.h"

namespace {

struct ScreenVertex {
    float x, y, z, rhw;
    gfx::Color color;
    float u, v;
};
struct GridVertex {
    float x, y, z, nx, ny, nz;
    gfx::Color color;
    float u, v;
};
constexpr uint32_t kScreenFormat =
    gfx::vertex_format::PositionRhw | gfx::vertex_format::Diffuse | gfx::vertex_format::Tex1;
constexpr uint32_t kGridFormat = gfx::vertex_format::Position | gfx::vertex_format::Normal |
                                 gfx::vertex_format::Diffuse | gfx::vertex_format::Tex1;

// Left-handed perspective, field of view pi/4, near 1, far 1000.
gfx::Matrix Perspective(float aspect) {
    return gfx::PerspectiveFovLH(3.14159265f / 4, aspect, 1, 1000);
}

// Processor time of every thread of the process, the rasteriser's included.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

class FrameScene {
public:
    bool Open(std::string* error) {
        surface_ = gfx::EglHeadlessSurface::Create(800, 600, error);
        if (!surface_) return false;
        if (StartDisplayDevice(surface_.get(), {0, 0, 800, 600}, {0, 0, 800, 600}) != 0) {
            *error = "display device start failed";
            return false;
        }
        gfx::Device& d = *g_pDevice;
        quadBuffer_ = d.CreateVertexBuffer(32 * sizeof(ScreenVertex), gfx::usage::Dynamic | gfx::usage::WriteOnly, 0,
                                           gfx::Pool::Default);
        texture_ = d.CreateTexture(64, 64, 1, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
        gfx::LockedRect rect;
        texture_->LockRect(0, &rect);
        auto* texels = static_cast<uint32_t*>(rect.bits);
        for (int i = 0; i < 64 * 64; ++i) texels[i] = ((i / 8 + i / 512) & 1) ? 0xFFFFFFFF : 0xFF4080C0;
        texture_->UnlockRect(0);

        // A 1,000-triangle grid: 20 x 25 cells, two triangles each.
        std::vector<GridVertex> vertices;
        std::vector<uint16_t> indices;
        for (int y = 0; y <= 25; ++y)
            for (int x = 0; x <= 20; ++x)
                vertices.push_back({x * 0.5f - 5, y * 0.4f - 5, std::sin(x * 0.3f) * 0.5f, 0, 0, -1, 0xFF80A0C0,
                                    x / 20.0f, y / 25.0f});
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 20; ++x) {
                const uint16_t a = uint16_t(y * 21 + x), b = uint16_t(a + 1), c = uint16_t(a + 21), e = uint16_t(c + 1);
                for (uint16_t i : {c, a, e, e, a, b}) indices.push_back(i);
            }
        meshVertices_ = uint32_t(vertices.size());
        meshVb_ = d.CreateVertexBuffer(uint32_t(vertices.size() * sizeof(GridVertex)), 0, kGridFormat, gfx::Pool::Managed);
        meshIb_ = d.CreateIndexBuffer(uint32_t(indices.size() * 2), 0, gfx::IndexFormat::Index16, gfx::Pool::Managed);
        void* p = nullptr;
        meshVb_->Lock(0, 0, &p);
        std::memcpy(p, vertices.data(), vertices.size() * sizeof(GridVertex));
        meshVb_->Unlock();
        meshIb_->Lock(0, 0, &p);
        std::memcpy(p, indices.data(), indices.size() * 2);
        meshIb_->Unlock();
        return true;
    }

    ~FrameScene() {
        quadBuffer_.reset();
        texture_.reset();
        meshVb_.reset();
        meshIb_.reset();
        ReleaseDisplayDevice();
    }

    // Draws one frame; returns the seconds spent issuing draws (state, lock, draw calls).
    double Draw() {
        gfx::Device& d = *g_pDevice;
        d.Clear(gfx::clear::Target | gfx::clear::ZBuffer, 0xFF000000, 1.0f, 0);
        d.BeginScene();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 2000; ++i) {
            SetDefaultRenderStates();
            d.SetRenderState(gfx::RenderState::Lighting, 0u);
            d.SetTexture(0, texture_.get());
            d.SetTextureStageState(0, gfx::StageState::ColorOp, gfx::StageOp::SelectArg1);
            d.SetTextureStageState(0, gfx::StageState::AlphaOp, gfx::StageOp::SelectArg1);
            d.SetTextureStageState(0, gfx::StageState::AlphaArg1, gfx::stage_arg::Diffuse);
            const float x = float((i * 37) % 780), y = float((i * 53) % 580), w = 20, h = 20;
            const gfx::Color c = 0xFFFFFFFF;
            const ScreenVertex v[6] = {{x, y + h, 0, 1, c, 0.01f, 0.99f}, {x, y, 0, 1, c, 0.01f, 0.01f},
                                       {x + w, y + h, 0, 1, c, 0.99f, 0.99f}, {x + w, y, 0, 1, c, 0.99f, 0.01f},
                                       {x + w, y + h, 0, 1, c, 0.99f, 0.99f}, {x, y, 0, 1, c, 0.01f, 0.01f}};
            void* p = nullptr;
            quadBuffer_->Lock(0, 0, &p, gfx::lock::Discard);
            std::memcpy(p, v, sizeof v);
            quadBuffer_->Unlock();
            d.SetVertexFormat(kScreenFormat);
            d.SetStreamSource(quadBuffer_.get(), sizeof(ScreenVertex));
            d.DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, 2);
        }
        gfx::Light light;
        light.type = gfx::LightType::Directional;
        light.direction = {0.3f, -0.2f, 1};
        light.diffuse = {1, 1, 1, 1};
        d.SetTransform(gfx::TransformKind::View, gfx::Identity());
        d.SetTransform(gfx::TransformKind::Projection, Perspective(800.0f / 600.0f));
        for (int i = 0; i < 50; ++i) {
            SetDefaultRenderStates();
            d.SetLight(0, light);
            d.LightEnable(0, true);
            d.SetTransform(gfx::TransformKind::World,
                           gfx::Translation(float(i % 10) * 4 - 18, float(i / 10) * 4 - 8, 40));
            d.SetVertexFormat(kGridFormat);
            d.SetStreamSource(meshVb_.get(), sizeof(GridVertex));
            d.SetIndices(meshIb_.get(), 0);
            d.DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, meshVertices_, 0, 1000);
        }
        const double issuing = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        d.EndScene();
        d.Present();
        d.ReadPixel(400, 300);  // waits for the frame to finish
        return issuing;
    }

private:
    std::unique_ptr<gfx::EglHeadlessSurface> surface_;
    std::unique_ptr<gfx::VertexBuffer> quadBuffer_;
    std::unique_ptr<gfx::Texture> texture_;
    std::unique_ptr<gfx::VertexBuffer> meshVb_;
    std::unique_ptr<gfx::IndexBuffer> meshIb_;
    uint32_t meshVertices_ = 0;
};

void BM_GfxFrame(benchmark::State& state) {
    FrameScene scene;
    std::string error;
    if (!scene.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    scene.Draw();  // warm-up: shader compile, first uploads
    double issuing = 0;
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) issuing += scene.Draw();
    const double frames = double(state.iterations());
    state.counters["cpu_ms_per_frame"] = (ProcessCpuSeconds() - cpuStart) / frames * 1e3;
    state.counters["issue_ms_per_frame"] = issuing / frames * 1e3;
    state.counters["us_per_draw_call"] = issuing / frames / 2050 * 1e6;
}
BENCHMARK(BM_GfxFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The main menu's set-up: the texture cache and the draw manager on the headless device, with a
// picture of the menu background's size in the cache.
class MenuScene {
public:
    bool Open(int width, int height, std::string* error) {
        surface_ = gfx::EglHeadlessSurface::Create(width, height, error);
        if (!surface_) return false;
        if (StartDisplayDevice(surface_.get(), {0, 0, width, height}, {0, 0, width, height}) != 0) {
            *error = "display device start failed";
            return false;
        }
        AddRlibManagers(engine_);
        engine_.Create(EngineSelection::Only({EngineManager::Texture, EngineManager::Draw}));
        engine_.Init(EngineSelection::Only({EngineManager::Texture, EngineManager::Draw}));
        picture_ = g_pTextureManager->CreateTexture(gfx::Format::A8R8G8B8, __FILE__, __LINE__, 1024, 768);
        gfx::Texture* texture = g_pTextureManager->GetTexture(picture_);
        gfx::LockedRect rect;
        if (!texture || !texture->LockRect(0, &rect)) {
            *error = "picture texture failed";
            return false;
        }
        auto* texels = static_cast<uint32_t*>(rect.bits);
        for (uint32_t y = 0; y < 768; ++y)
            for (uint32_t x = 0; x < 1024; ++x) texels[y * 1024 + x] = 0xFF000000u | (x / 4) << 16 | (y / 3) << 8 | 0x40;
        texture->UnlockRect(0);
        return true;
    }
    ~MenuScene() {
        if (g_pDrawManager) g_pDrawManager->ReleaseManager();
        engine_.Destroy();
        ReleaseDisplayDevice();
    }

    // One frame, waited for: the clear and present alone, or with the background picture drawn.
    void Draw(bool withPicture) {
        gfx::Device& d = *g_pDevice;
        d.Clear(gfx::clear::Target | gfx::clear::ZBuffer | gfx::clear::Stencil, 0x00000000, 1.0f, 0);
        d.BeginScene();
        if (withPicture) g_pDrawManager->DrawSprite(picture_, 0, 0, 1.0f, 1.0f, false, 0, 0);
        d.EndScene();
        d.Present();
        d.ReadPixel(1, 1);
    }

private:
    std::unique_ptr<gfx::EglHeadlessSurface> surface_;
    CEngineAssembly engine_;
    int picture_ = -1;
};

struct FrameCost {
    double wall = 0, cpu = 0;  // seconds per frame; cpu counts every thread of the process (the rasteriser's too)
};

FrameCost CostPerFrame(MenuScene& scene, bool withPicture, int frames) {
    const double cpu = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) scene.Draw(withPicture);
    FrameCost cost;
    cost.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
    cost.cpu = (ProcessCpuSeconds() - cpu) / frames;
    return cost;
}

// Each iteration draws a batch of empty frames and a batch of menu frames, so both see the same machine
// load; the counters give both costs and their ratios, in wall time and in processor time.
void BM_MainMenuAgainstEmptyFrame(benchmark::State& state) {
    MenuScene scene;
    std::string error;
    if (!scene.Open(int(state.range(0)), int(state.range(1)), &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    scene.Draw(true);  // warm-up: shader compile, first upload
    scene.Draw(false);
    FrameCost empty, menu;
    for (auto _ : state) {
        const FrameCost e = CostPerFrame(scene, false, 10), m = CostPerFrame(scene, true, 10);
        empty.wall += e.wall;
        empty.cpu += e.cpu;
        menu.wall += m.wall;
        menu.cpu += m.cpu;
    }
    const double n = double(state.iterations());
    state.counters["empty_ms"] = empty.wall / n * 1e3;
    state.counters["menu_ms"] = menu.wall / n * 1e3;
    state.counters["ratio"] = menu.wall / empty.wall;
    state.counters["empty_cpu_ms"] = empty.cpu / n * 1e3;
    state.counters["menu_cpu_ms"] = menu.cpu / n * 1e3;
    state.counters["cpu_ratio"] = menu.cpu / empty.cpu;
}
BENCHMARK(BM_MainMenuAgainstEmptyFrame)
    ->Args({800, 600})
    ->Args({1024, 768})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
