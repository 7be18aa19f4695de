// A moving frame of every screen in the running program, against the clear and swap of the same view: the
// program runs in-process on a real window in the Sky scheme (its clouds drifting), and each frame is drawn
// whole, as when the camera, a dragged word or a game moves, then the frame's toolkit update runs as in the
// idle pass. Both at the frame size the program starts with and at one with a view of about 1280x1000.
// Processor time counts every thread of the process (the rasteriser's too); cpu_ms is per frame, and
// to_clear_swap its ratio to the empty frame's cpu_ms at the same view; draws and triangles are the last
// frame's. The sky's pass alone (clear, sky, swap) gives the floor of every scene screen's frame.
// Needs an X display: xvfb-run -a -s "-screen 0 1600x1300x24" build/release/bench/bench_screen_frames
#include <benchmark/benchmark.h>

// Before the toolkit's GL header, so the 3.3 entry points are declared.
#include "platform/gfx/gl_api.h"

#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "bench/support/running_program.h"
#include "data/options_data.h"
#include "rlib/display_device.h"
#include "rlib/scenery/skydome_manager.h"
#include "screens/frame_driver.h"
#include "screens/run_state.h"
#include "shell/frame_loop.h"
#include "shell/main_frame.h"
#include "shell/scene_view.h"
#include "shell/screen_combo.h"

namespace {

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The program, started once for every benchmark of the run.
bench_support::RunningProgram* Program(benchmark::State& state) {
    static std::unique_ptr<bench_support::RunningProgram> program;
    if (!program) {
        program = std::make_unique<bench_support::RunningProgram>("bench-screen-frames", [] {
            g_OptionsData.bBackgroundSky = 1;
            g_OptionsData.bBackgroundBlue = g_OptionsData.bBackgroundWhite = g_OptionsData.bBackgroundBlack = 0;
        });
    }
    if (!program->Started()) {
        state.SkipWithError("the program could not start (no display?)");
        return nullptr;
    }
    return program.get();
}

// Lets the toolkit and the new screen finish what they started.
bool Settle(bench_support::RunningProgram& program) {
    program.Pump([] { return false; }, 0.5);
    return true;
}

// 0: the frame size the program starts with; 1: a frame whose view is about 1280x1000.
bool UseFrameSize(bench_support::RunningProgram& program, int size) {
    static wxSize startSize;
    if (startSize == wxSize()) startSize = g_pMainFrame->GetSize();
    const wxSize wanted = size == 0 ? startSize : wxSize(1300, 1160);
    if (g_pMainFrame->GetSize() != wanted) g_pMainFrame->SetSize(wanted);
    CSceneView* view = g_pMainFrame->GetSceneView();
    // The device follows the view's size once the toolkit has laid the frame out.
    return program.Pump(
        [view] {
            const wxSize client = view->GetClientSize();
            return client.x == g_pDevice->BackBufferWidth() &&
                   client.y == g_pDevice->BackBufferHeight() && client.x > 1;
        },
        3.0) &&
           Settle(program);
}

// -1 for the main menu, else an entry of the select-screen combo.
bool ShowScreen(bench_support::RunningProgram& program, int entry) {
    g_pMainFrame->DestroySelectListDialog();
    if (entry < 0) {
        g_RunState.nRequestedScreen = kMainMenuScreenId;
    } else {
        ApplyScreenComboEntry(entry);
    }
    const ScreenId wanted = entry < 0 ? kMainMenuScreenId : kScreenComboEntries[entry].screen;
    const bool shown = program.Pump([wanted] { return g_RunState.nCurrentScreen == wanted; });
    g_pMainFrame->DestroySelectListDialog();
    return Settle(program) && shown;
}

void Report(benchmark::State& state, double cpu) {
    state.counters["cpu_ms"] = cpu / double(state.iterations()) * 1e3;
    state.counters["view_w"] = g_pDevice->BackBufferWidth();
    state.counters["view_h"] = g_pDevice->BackBufferHeight();
    // The last frame's: the counts start again with each scene.
    state.counters["draws"] = g_pDevice->Counters().drawCalls;
    state.counters["triangles"] = g_pDevice->Counters().primitives;
}

double g_EmptyCpuMs[2] = {0, 0};

// Frames drawn straight on the device: the clear, what draw puts between begin and end of the scene (the sky
// or nothing), the swap. Argument: the frame size (0 start, 1 large). Gives the frame's cpu_ms.
double RunBareFrames(benchmark::State& state, void (*draw)()) {
    bench_support::RunningProgram* program = Program(state);
    if (!program) return 0;
    if (!UseFrameSize(*program, int(state.range(0)))) {
        state.SkipWithError("the view did not take the frame's size");
        return 0;
    }
    g_pMainFrame->GetSceneView()->MakeContextCurrent();
    g_pDevice->KeepFrames(false);
    const auto frame = [draw] {
        gfx::Device& d = *g_pDevice;
        d.Clear(gfx::clear::Target | gfx::clear::ZBuffer | gfx::clear::Stencil, 0, 1.0f, 0);
        d.BeginScene();
        draw();
        d.EndScene();
        d.Present();
        glFinish();
    };
    frame();
    const double cpu = ProcessCpuSeconds();
    for (auto _ : state) frame();
    Report(state, ProcessCpuSeconds() - cpu);
    RequestSceneRedraw();
    return state.counters["cpu_ms"];
}

void BM_ClearAndSwap(benchmark::State& state) {
    g_EmptyCpuMs[state.range(0)] = RunBareFrames(state, [] {});
}

// The floor of a scene screen's frame: the sky's gradient with its clouds and nothing else.
void BM_SkyPass(benchmark::State& state) {
    const double cpuMs = RunBareFrames(state, [] {
        if (g_pSkydomeManager) g_pSkydomeManager->Render();
    });
    const double empty = g_EmptyCpuMs[state.range(0)];
    if (cpuMs > 0 && empty > 0) state.counters["to_clear_swap"] = cpuMs / empty;
}

// Arguments: the frame size, and the screen (-1 the main menu, else a combo entry).
void BM_MovingFrame(benchmark::State& state) {
    bench_support::RunningProgram* program = Program(state);
    if (!program) return;
    const int size = int(state.range(0)), entry = int(state.range(1));
    if (!UseFrameSize(*program, size)) return state.SkipWithError("the view did not take the frame's size");
    if (!ShowScreen(*program, entry)) return state.SkipWithError("the screen was not reached");
    state.SetLabel(entry < 0 ? "Main menu" : kScreenComboEntries[entry].text);
    const auto frame = [program] {
        RequestSceneRedraw();
        DrawSceneFrame();
        g_pMainFrame->UpdateUserInterface();
        program->DispatchPending();
        glFinish();
    };
    frame();
    const double cpu = ProcessCpuSeconds();
    for (auto _ : state) frame();
    Report(state, ProcessCpuSeconds() - cpu);
    if (g_EmptyCpuMs[size] > 0) state.counters["to_clear_swap"] = state.counters["cpu_ms"] / g_EmptyCpuMs[size];
}

// Each size's empty frame runs before that size's screens, so their ratios have it.
void RegisterSize(int large) {
    // The sky's pass after the empty frame too, for its ratio.
    const std::pair<const char*, void (*)(benchmark::State&)> bare[] = {{"BM_ClearAndSwap", BM_ClearAndSwap},
                                                                         {"BM_SkyPass", BM_SkyPass}};
    for (const auto& [name, function] : bare)
        benchmark::RegisterBenchmark(name, function)
            ->ArgName("large")
            ->Arg(large)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0);
    benchmark::internal::Benchmark* moving =
        benchmark::RegisterBenchmark("BM_MovingFrame", BM_MovingFrame)->ArgNames({"large", "entry"});
    for (int entry = -1; entry < kScreenComboEntryCount; ++entry) moving->Args({large, entry});
    moving->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
}

const bool g_bRegistered = (RegisterSize(0), RegisterSize(1), true);

}  // namespace
