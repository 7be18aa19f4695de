// The per-frame camera work and the cull test that every scene object and terrain cell runs each frame.
#include <benchmark/benchmark.h>

#include "rlib/camera_manager.h"

namespace {

// Times FrameMove alone, then a batch of 1000 CullTest calls on a frustum fetched once. Both set
// the host before InitCamera, and the cull case runs FrameMove once, untimed, before it tests any
// box.
void BM_FrameMove(benchmark::State& state) {
    CameraHostValues host;
    CCameraManager camera;
    camera.SetHost(&host);
    camera.InitCamera(0.5f, 3.95f, 1.0f);
    for (auto _ : state) benchmark::DoNotOptimize(camera.FrameMove());
}
BENCHMARK(BM_FrameMove);

void BM_CullTestThousandBoxes(benchmark::State& state) {
    CameraHostValues host;
    CCameraManager camera;
    camera.SetHost(&host);
    camera.InitCamera(0.5f, 3.95f, 1.0f);
    camera.FrameMove();
    const ViewFrustum* volume = camera.GetFrustum();
    for (auto _ : state) {
        int inside = 0;
        for (int i = 0; i < 1000; ++i) {
            // The boxes form a grid 40 across and 25 deep: i = 0 is centred at x = -20, z = 5 and
            // i = 999 at x = 19, z = 101.
            float x = static_cast<float>(i % 40) - 20, z = static_cast<float>(i / 40) * 4 + 5;
            gfx::Vec3 centre{x, 3.95f, z}, lo{x - 1, 3, z - 1}, hi{x + 1, 5, z + 1};
            inside += camera.CullTest(volume, 2, centre, &lo, &hi);
        }
        benchmark::DoNotOptimize(inside);
    }
}
BENCHMARK(BM_CullTestThousandBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace
