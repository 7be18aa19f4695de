// The scenery on the headless device at 800x600.
// - The cloud generator's frame: its arithmetic and the rewrite of the 256x256 texels, on the CPU alone
//   (BM_CloudGeneratorCpu) and with the upload through the texture lock (BM_CloudGeneratorFrame).
// - A whole frame of a list-editor scene in the Sky scheme: lights, sky, the globe, lake, horizon and
//   terrain steps, a list's worth of 100 lit plates drawn as the objects draw after the scenery, then the
//   scenery's per-frame updates; against the main menu's frame (its background picture over the view and
//   the scenery it keeps moving). The ratio of the two is reported as scene_to_menu.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/options_data.h"
#include "platform/gfx/egl_headless_surface.h"
#include "platform/image/picture.h"
#include "platform/image/picture_encoder.h"
#include "rlib/background_manager.h"
#include "rlib/camera_manager.h"
#include "rlib/display_device.h"
#include "rlib/draw_manager.h"
#include "rlib/light_manager.h"
#include "rlib/scenery/cloud_manager.h"
#include "rlib/scenery/globe_manager.h"
#include "rlib/scenery/horizon_manager.h"
#include "rlib/scenery/lake_manager.h"
#include "rlib/scenery/skydome_manager.h"
#include "rlib/scenery/terrain_manager.h"
#include "rlib/texture_manager.h"
#include "rlib/timer.h"
#include "screens/engine_assembly.h"
#include "screens/scene_scenery.h"
#include "screens/screen_types.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

namespace {

// Shared by the surface, the device's rectangles, the menu picture and the pixel read back at the
// centre, (400, 300).
constexpr int kWidth = 800, kHeight = 600;
// DrawListStandIn lays these out ten to a row, so 100 fills ten rows.
constexpr int kListObjects = 100;

// The program's managers as start-up makes them, on the headless device.
class SceneryProgram {
public:
    // The order matters: the device is started before the managers are made, and the menu picture
    // is on disk before the background manager loads it. On a false return the caller reports the
    // error text and runs no frame.
    bool Open(std::string* error) {
        surface_ = gfx::EglHeadlessSurface::Create(kWidth, kHeight, error);
        if (!surface_) return false;
        if (StartDisplayDevice(surface_.get(), {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight}) != 0) {
            *error = "display device start failed";
            return false;
        }
        g_Globals.InitPaths();
        WriteMenuPicture();
        // Sky is the only one of the four background flags left on, so every benchmark that opens
        // this program runs with the same scheme.
        g_OptionsData.bBackgroundSky = 1;
        g_OptionsData.bBackgroundBlue = g_OptionsData.bBackgroundWhite = g_OptionsData.bBackgroundBlack = 0;
        using M = EngineManager;
        const EngineSelection managers =
            EngineSelection::Only({M::Texture, M::Draw, M::Background, M::Timer, M::Camera, M::Lights, M::SkyDome,
                                   M::Clouds, M::Horizon, M::Terrain, M::Globes, M::Lake});
        AddAllManagers(engine_);
        engine_.Create(managers);
        engine_.Init(managers);
        g_pBackgroundManager->LoadPicture(kMainMenuBackground, "backgr1.jpg");
        // Done for every benchmark that opens the program, the menu's included, so the menu and
        // scene frames start from the same scenery.
        g_pCameraManager->FrameMove();
        EnterSceneScenery(kEditMindmapScreenId);
        return true;
    }

    // Also runs after an Open that failed early, when no draw manager may exist yet, hence the
    // null check. The managers go before the device, and the surface outlives both because members
    // are destroyed after this body.
    ~SceneryProgram() {
        if (g_pDrawManager) g_pDrawManager->ReleaseManager();
        engine_.Destroy();
        ReleaseDisplayDevice();
    }

    // The only picture drawn here directly is the background. The scenery is moved after Finish,
    // so its update counts towards the menu's time although it follows the present.
    void MenuFrame() {
        gfx::Device& d = *g_pDevice;
        d.Clear(gfx::clear::Target | gfx::clear::ZBuffer | gfx::clear::Stencil, 0, 1.0f, 0);
        d.BeginScene();
        g_pCameraManager->ApplyTransforms();
        g_pLightManager->PlaceAtCamera(kMainMenuScreenId);
        g_pLightManager->Apply();
        g_pBackgroundManager->DrawPicture(kMainMenuBackground);
        Finish();
        UpdateMenuScenery();
    }

    // The camera and scenery updates come after the frame is presented, so what they change is
    // first seen in the next frame.
    void SceneFrame() {
        gfx::Device& d = *g_pDevice;
        d.Clear(gfx::clear::Target | gfx::clear::ZBuffer | gfx::clear::Stencil, 0, 1.0f, 0);
        d.BeginScene();
        RenderSceneScenery(kEditMindmapScreenId);
        DrawListStandIn();
        Finish();
        g_pCameraManager->FrameMove();
        UpdateSceneScenery(kEditMindmapScreenId);
    }

private:
    // The file holds PNG data under the .jpg name that Open passes to LoadPicture.
    static void WriteMenuPicture() {
        image::Picture picture;
        picture.width = kWidth;
        picture.height = kHeight;
        picture.bgra.resize(size_t(kWidth) * kHeight * 4);
        // Every fourth byte is the alpha, kept at 255 so the picture is opaque. The others follow
        // a repeating pattern instead of one flat colour: bytes 0 to 4 become 0, 7, 14, 255 and
        // 28, and byte 36 wraps round to 1.
        for (size_t i = 0; i < picture.bgra.size(); ++i) picture.bgra[i] = uint8_t(i % 4 == 3 ? 255 : (i * 7) % 251);
        testing_support::WriteBytes("common/backgr1.jpg", image::EncodePng(picture));
    }

    // The objects of a full list, as lit plates across the scene in front of the camera.
    void DrawListStandIn() {
        gfx::Device& d = *g_pDevice;
        const gfx::Vec3 eye = *g_pCameraManager->GetEye();
        for (int k = 0; k < kListObjects; ++k) {
            // Set again for each plate, so a plate does not depend on states left by the scenery,
            // and the cost of the reset is paid 100 times a frame, once per object.
            SetDefaultRenderStates();
            // Columns are 5 apart and rows 1.3 apart, 30 in front of the eye along z. Plate 37 is
            // in column 7 of row 3, at x + 11 and y - 2.1 from the eye. Plates are 4 wide and 1
            // high, so neighbours do not overlap.
            const float x = eye.x - 24 + float(k % 10) * 5, y = eye.y - 6 + float(k / 10) * 1.3f, z = eye.z + 30;
            d.SetTransform(gfx::TransformKind::World, gfx::Translation(x, y, z));
            d.SetVertexFormat(kGridVertexFormat);
            const uint32_t c = 0xffc08040;
            // The corners run bottom left, top left, bottom right, top right, the order a strip
            // needs to form a rectangle. The normal points along -z, back towards the eye, so the
            // plate's front takes the light.
            const GridVertex plate[4] = {{-2, -0.5f, 0, 0, 0, -1, c, 0, 1},
                                         {-2, 0.5f, 0, 0, 0, -1, c, 0, 0},
                                         {2, -0.5f, 0, 0, 0, -1, c, 1, 1},
                                         {2, 0.5f, 0, 0, 0, -1, c, 1, 0}};
            // The 2 counts triangles, not vertices: a strip of four vertices makes two.
            d.DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, plate, sizeof(GridVertex));
        }
        // Without this, the last plate's translation would stay set as the world transform for
        // whatever is drawn next.
        d.SetTransform(gfx::TransformKind::World, gfx::Identity());
    }

    // Reading a pixel back makes the measured wall time include the drawing, not just the issuing
    // of commands. The timer steps here, before the scenery updates that both frames run after
    // this call.
    static void Finish() {
        g_pDevice->EndScene();
        g_pDevice->Present();
        g_pDevice->ReadPixel(kWidth / 2, kHeight / 2);  // waits for the frame to finish
        g_pTimer->FrameUpdate();
    }

    // The order of these members matters: they are destroyed in reverse, so the engine goes first,
    // then the surface, and the installation folder last.
    testing_support::TempInstallDir dir_;
    std::unique_ptr<gfx::EglHeadlessSurface> surface_;
    CEngineAssembly engine_;
};

// Carries the menu's time from BM_MainMenuFrame to BM_ListEditorSkyFrame, which is registered
// after it. It stays 0 when the menu benchmark did not run or could not open the program.
double g_fMenuSecondsPerFrame = 0;

void BM_CloudGeneratorCpu(benchmark::State& state) {
    CCloudManager clouds;
    clouds.InitManager();
    // One 256x256 image of four bytes a texel, 262144 bytes in all, with rows 1024 bytes apart as
    // passed to WriteTexels.
    std::vector<uint8_t> texels(256 * 256 * 4);
    for (auto _ : state) {
        // The four steps follow the data: the cover and the octaves move on by a sixtieth of a
        // second, the octaves are combined, and the result is written out as texels.
        clouds.UpdateCover(1.0f / 60);
        clouds.MorphOctaves(1.0f / 60);
        clouds.CombineOctaves(false);
        clouds.WriteTexels(texels.data(), 256 * 4, true);
        benchmark::DoNotOptimize(texels.data());
    }
}
BENCHMARK(BM_CloudGeneratorCpu)->Unit(benchmark::kMicrosecond);

void BM_CloudGeneratorFrame(benchmark::State& state) {
    SceneryProgram program;
    std::string error;
    if (!program.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Fetched once and reused by every step, so the loop times only Step.
    gfx::Texture* texture = g_pSkydomeManager->GetSkyTexture();
    for (auto _ : state) g_pCloudManager->Step(1.0f / 60, texture);
}
BENCHMARK(BM_CloudGeneratorFrame)->Unit(benchmark::kMicrosecond);

void BM_MainMenuFrame(benchmark::State& state) {
    SceneryProgram program;
    std::string error;
    if (!program.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // One frame is drawn before the clock starts, so work done only in the first frame stays out
    // of the average.
    program.MenuFrame();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) program.MenuFrame();
    // The benchmark library may call this function several times with growing iteration counts.
    // Each call overwrites the value, so the last run's average is the one kept.
    g_fMenuSecondsPerFrame =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_ListEditorSkyFrame(benchmark::State& state) {
    SceneryProgram program;
    std::string error;
    if (!program.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    program.SceneFrame();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) program.SceneFrame();
    // Measured the same way as the menu's time, by wall clock over whole frames after one untimed
    // frame, so the two can be divided.
    const double perFrame =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
    // A scene frame of 6 ms against a menu frame of 2 ms is reported as 3. With no menu time there
    // is nothing to divide by, and the counter is left out.
    if (g_fMenuSecondsPerFrame > 0) state.counters["scene_to_menu"] = perFrame / g_fMenuSecondsPerFrame;
}
BENCHMARK(BM_ListEditorSkyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
