// A full list scene on the headless device at 800x600: 50 words and 50 shapes (25 cubes, 25 picture frames
// with gallery pictures) from the shipped lesson, letter meshes, models and pictures, in edit mode with the
// cursor over the scene, as the list editor draws and picks it every frame.
//   BM_ListSceneUpdateAndRender  the object manager's Render and UpdateAndPick, and the draw of the label
//                                quads the device holds back after them, CPU time per frame (the
//                                rasteriser's own work is waited for outside the timed part), as wall
//                                time and as the main thread's own processor time (thread_cpu_ms);
//                                "draws" and "triangles" count what the frame gave GL; "label_images"
//                                how many label images were drawn in the timed frames (the labels are
//                                drawn once into images and shown from them while they stay the same);
//                                "model_draws", "picture_draws" and "model_builds" count, per frame, the
//                                shape pass's merged model draws, its picture draws and the model
//                                batches it had to build (0 while the scene stands still)
//   BM_ListScenePanning          the same while the camera pans a little every frame, so that every label
//                                moves on the screen (its image is shown at the new place) and every
//                                shape's merged batch is built again
//   BM_ListSceneLabelsRedrawn    the worst case for the labels: every foreign label takes a new colour every
//                                frame, so each is drawn into a new image before it is shown
//   BM_ListSceneWholeFrame       the whole frame: clear, camera, objects, pick pass, present, read back
//   BM_EmptyMainMenuFrame        the main menu's frame for comparison: clear, the background picture
//                                over the view, present, read back
// Runs in the build's installation folder; installs the model copies there as start-up does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/cpu_clock.h"
#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/list_record.h"
#include "data/wide_text.h"
#include "mindmap/info_field.h"
#include "mindmap/model_installation.h"
#include "mindmap/object_manager.h"
#include "mindmap/tests/headless_scene.h"
#include "rlib/camera_manager.h"
#include "rlib/device_font_renderer.h"
#include "rlib/font_manager.h"
#include "tests/support/installation_copy.h"


namespace {

constexpr int kWidth = 800, kHeight = 600;

class ListScene {
public:
    bool Open(std::string* error) {
        // A copy of its own: the model installation below writes into common/meshdata/.
        std::error_code missing;
        if (!std::filesystem::is_directory(TAVELION_APP_DIR, missing)) return Fail(error, "no installation folder");
        m_copy = std::make_unique<testing_support::InstallationCopy>(TAVELION_APP_DIR, "bench-list-scene");
        g_Globals.InitPaths();
        g_Globals.SetLessonFolder("");
        g_Globals.SetFontFolders("");
        if (!g_Globals.LoadLesson(g_Globals.GetLessonPath()) || g_LessonData.nPhraseCount < 50) {
            return Fail(error, "no shipped lesson");
        }
        InstallModelFiles();
        // No main frame here: the info field's texts go nowhere.
        ConnectInfoFieldServices({[](const char16_t*, uint32_t) {}});
        if (!m_scene.Start({kWidth, kHeight, nullptr, true}, error)) return false;
        g_pInputManager->OnCursorMoved(kWidth / 2 + 7, kHeight / 2 + 5);
        g_pObjectManager->SetDrawShapes(true);
        g_pObjectManager->SetEditMode(true);
        if (!FillList(error)) return false;
        g_Globals.BuildListScene();
        int shapes = 0;
        for (int id = 0; id < kMaxSceneObjects; ++id) shapes += g_pObjectManager->IsObjectCreated(id, 0) && !g_pObjectManager->IsWord(id);
        if (shapes != 50) return Fail(error, "not every shape loaded");
        return true;
    }

    // One list-editor frame; returns the seconds of the object manager's render and pick pass.
    double SceneFrame(double* pickSeconds = nullptr) {
        m_scene.BeginFrame();
        const double thread_start = bench_support::ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        g_pObjectManager->Render();
        const auto rendered = std::chrono::steady_clock::now();
        g_pObjectManager->UpdateAndPick(3);
        const auto picked = std::chrono::steady_clock::now();
        // The labels' quads the device still holds are part of the render's cost.
        g_pDevice->DrawJoined();
        const auto end = std::chrono::steady_clock::now();
        m_fThreadSeconds += bench_support::ThreadCpuSeconds() - thread_start;
        const double seconds = std::chrono::duration<double>(end - start).count();
        if (pickSeconds) *pickSeconds += std::chrono::duration<double>(picked - rendered).count();
        g_pDevice->EndScene();
        m_nDrawCalls = g_pDevice->Counters().drawCalls;
        m_nTriangles = g_pDevice->Counters().primitives;
        g_pDevice->Present();
        g_pDevice->ReadPixel(kWidth / 2, kHeight / 2);  // waits for the frame to finish
        g_pInputManager->ClearEvents();
        return seconds;
    }

    void MainMenuFrame() { m_scene.MainMenuFrame(); }

    // The main thread's own processor time in the timed parts so far (the wall time above also holds
    // what the machine's other work takes from it).
    double TimedThreadSeconds() const { return m_fThreadSeconds; }
    // GL draws and triangles of the last list-editor frame.
    uint32_t DrawCalls() const { return m_nDrawCalls; }
    uint32_t Triangles() const { return m_nTriangles; }

    // The shape pass's own counts so far.
    struct ShapeCounts {
        double models, pictures, builds;
    };
    static ShapeCounts ShapePassCounts() {
        const CShapePass& pass = g_pObjectManager->GetShapePass();
        return {double(pass.GetModelDrawCount()), double(pass.GetPictureDrawCount()), double(pass.GetModelBuildCount())};
    }
    static void ReportShapeCounts(benchmark::State& state, const ShapeCounts& before) {
        const ShapeCounts after = ShapePassCounts();
        const double frames = double(state.iterations());
        state.counters["model_draws"] = (after.models - before.models) / frames;
        state.counters["picture_draws"] = (after.pictures - before.pictures) / frames;
        state.counters["model_builds"] = (after.builds - before.builds) / frames;
    }

private:
    double m_fThreadSeconds = 0;
    uint32_t m_nDrawCalls = 0, m_nTriangles = 0;
    static bool Fail(std::string* error, const char* why) {
        *error = why;
        return false;
    }

    bool FillList(std::string* error) {
        std::vector<std::string> pictures;
        if (DIR* dir = ::opendir("common/pictures")) {
            while (const dirent* e = ::readdir(dir)) {
                const std::string name = e->d_name;
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0 && name != "shift.jpg" &&
                    name != "enter.jpg") {
                    pictures.push_back(name);
                }
            }
            ::closedir(dir);
        }
        if (pictures.size() < 25) return Fail(error, "fewer than 25 gallery pictures");
        ListDirectory& directory = g_LessonData.directory;
        std::memset(&directory, 0, sizeof directory);
        directory.bPresent[0] = 1;
        directory.nListCount = 1;
        ListRecord& list = g_ListRecords[0];
        std::memset(&list, 0, sizeof list);
        InitNewListRecord(list);
        g_Globals.InvalidateBuiltList();
        g_Globals.SelectFirstList();
        // Words in a grid over the view at depths 30 to 60; shapes in front of and among them.
        for (int i = 0; i < kMaxListWords; ++i) {
            ListWordRow& w = list.words[i];
            w.bUsed = 1;
            w.nEntry = i;
            w.position = {float(i % 10) * 5 - 22, float(i / 10) * 3 - 2, 30 + float(i % 7) * 5};
            w.scale = {0.4f, 0.4f, 0.4f};
            w.colour[0] = MakeArgb(255, 255, 255, 255);
            w.colour[1] = MakeArgb(255, 0, 255, 0);
        }
        list.nWordCount = kMaxListWords;
        for (int i = 0; i < kMaxListModels; ++i) {
            ListModelRow& m = list.models[i];
            m.bUsed = 1;
            m.position = {float(i % 10) * 5 - 22, float(i / 10) * 3 - 3, 35 + float(i % 5) * 6};
            const bool picture = i % 2 == 1;
            m.scale = picture ? Float3{0.3f, 0.3f, 0.1f} : Float3{0.1f, 0.1f, 0.1f};
            WideCopy(m.szMeshName, kModelNameWidth, picture ? u"pictureframe" : u"cube");
            if (picture) {
                const std::u16string name = Utf8ToWide(pictures[size_t(i / 2)]);
                WideCopy(m.szPictureName, kModelNameWidth, name.c_str());
            }
        }
        list.nModelCount = kMaxListModels;
        return true;
    }

    std::unique_ptr<testing_support::InstallationCopy> m_copy;
    scene_test::HeadlessScene m_scene;
};

ListScene* OpenScene(benchmark::State& state) {
    static std::unique_ptr<ListScene> scene;
    static std::string error;
    static bool tried = false;
    if (!tried) {
        tried = true;
        scene = std::make_unique<ListScene>();
        if (!scene->Open(&error)) scene.reset();
    }
    if (!scene) state.SkipWithError(error.c_str());
    return scene.get();
}

// Label images drawn so far.
uint32_t LabelImages() {
    const FontRenderer* renderer = g_pFontManager ? g_pFontManager->GetRenderer() : nullptr;
    const auto* device_renderer = dynamic_cast<const DeviceFontRenderer*>(renderer);
    return device_renderer ? device_renderer->ImagesDrawn() : 0;
}

// Times one list-editor frame per iteration, with `before(frame)` run untimed ahead of each, after two
// warm-up frames (shaders, first uploads, and the labels' images, made in the frame after the one that
// first shows a label). Reports the wall time and the main thread's CPU per frame, the last frame's
// draws and triangles, the label images made and the shape pass's counts in the timed frames.
template <typename Before>
void TimeSceneFrames(benchmark::State& state, ListScene& scene, Before before, double* pickSeconds = nullptr) {
    scene.SceneFrame();
    scene.SceneFrame();
    const uint32_t images_before = LabelImages();
    const double thread_before = scene.TimedThreadSeconds();
    const ListScene::ShapeCounts shapes_before = ListScene::ShapePassCounts();
    double seconds = 0;
    int frame = 0;
    for (auto _ : state) {
        before(frame++);
        const double s = scene.SceneFrame(pickSeconds);
        seconds += s;
        state.SetIterationTime(s);
    }
    const double frames = double(state.iterations());
    state.counters["cpu_ms_per_frame"] = seconds / frames * 1e3;
    state.counters["thread_cpu_ms"] = (scene.TimedThreadSeconds() - thread_before) / frames * 1e3;
    state.counters["draws"] = scene.DrawCalls();
    state.counters["triangles"] = scene.Triangles();
    state.counters["label_images"] = LabelImages() - images_before;
    ListScene::ReportShapeCounts(state, shapes_before);
}

void BM_ListSceneUpdateAndRender(benchmark::State& state) {
    ListScene* scene = OpenScene(state);
    if (!scene) return;
    double pick = 0;
    TimeSceneFrames(state, *scene, [](int) {}, &pick);
    state.counters["pick_pass_ms"] = pick / double(state.iterations()) * 1e3;
}

BENCHMARK(BM_ListSceneUpdateAndRender)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// The same pass with only the words drawn (shape drawing off) and with only the shapes (word texts hidden):
// where the time of the full pass goes.
void BM_ListScenePart(benchmark::State& state) {
    ListScene* scene = OpenScene(state);
    if (!scene) return;
    const bool words = state.range(0) == 0;
    g_pObjectManager->SetDrawShapes(!words);
    g_pObjectManager->ShowAllSide0Text(words);
    g_pObjectManager->ShowAllSide1Text(words);
    TimeSceneFrames(state, *scene, [](int) {});
    state.SetLabel(words ? "words only" : "shapes only");
    g_pObjectManager->SetDrawShapes(true);
    g_pObjectManager->ShowAllSide0Text(true);
    g_pObjectManager->ShowAllSide1Text(true);
}
BENCHMARK(BM_ListScenePart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

void BM_ListScenePanning(benchmark::State& state) {
    ListScene* scene = OpenScene(state);
    if (!scene) return;
    const float home = g_pCameraManager->GetPanX();
    // 0.7 units a frame to and fro: the labels move by a few pixels each frame.
    TimeSceneFrames(state, *scene, [home](int frame) {
        g_pCameraManager->MoveToX(home + 0.7f * float(frame % 20 < 10 ? frame % 20 : 20 - frame % 20));
    });
    g_pCameraManager->MoveToX(home);
}
BENCHMARK(BM_ListScenePanning)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

void BM_ListSceneLabelsRedrawn(benchmark::State& state) {
    ListScene* scene = OpenScene(state);
    if (!scene) return;
    TimeSceneFrames(state, *scene, [](int frame) {
        for (ListWordRow& w : g_ListRecords[0].words) w.colour[0] = MakeArgb(255, 255, 255, uint32_t(frame + 1) % 256);
    });
    for (ListWordRow& w : g_ListRecords[0].words) w.colour[0] = MakeArgb(255, 255, 255, 255);
    state.counters["label_images_per_frame"] = state.counters["label_images"] / double(state.iterations());
}
BENCHMARK(BM_ListSceneLabelsRedrawn)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

void BM_ListSceneWholeFrame(benchmark::State& state) {
    ListScene* scene = OpenScene(state);
    if (!scene) return;
    scene->SceneFrame();
    for (auto _ : state) scene->SceneFrame();
}
BENCHMARK(BM_ListSceneWholeFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_EmptyMainMenuFrame(benchmark::State& state) {
    ListScene* scene = OpenScene(state);
    if (!scene) return;
    scene->MainMenuFrame();
    for (auto _ : state) scene->MainMenuFrame();
}
BENCHMARK(BM_EmptyMainMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
