// Every word of every shipped list, drawn by the program's own scene code from the installation folder,
// lies inside the view every scene screen opens with (edge panning is off there, so nothing outside it
// can be brought in): its letter boxes wholly inside the camera's view volume, both its labels drawn
// inside the view, no label over another word's, on the scene view of the 1024x768 frame and on that of
// a frame that fits a 1024x600 screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/list_record.h"
#include "data/options_data.h"
#include "data/wide_text.h"
#include "mindmap/engine_assembly_mindmap.h"
#include "mindmap/info_field.h"
#include "mindmap/object_manager.h"
#include "mindmap/scene_object.h"
#include "rlib/camera_manager.h"
#include "rlib/engine_assembly_rlib.h"
#include "rlib/font_manager.h"
#include "rlib/mesh_font_manager.h"
#include "tests/support/vertex_only_font_renderer.h"

namespace fs = std::filesystem;

namespace {

const fs::path kApp = TAVELION_APP_DIR;

// The scene view's client area (width, height) under openbox: the 1024x768 frame, and a frame of
// 1024x600 less its title and borders, each less the menu, the three bars and the status bar.
struct ViewSize {
    int width, height;
};
constexpr ViewSize kViews[] = {{1020, 610}, {1020, 442}};

// Keeps the quads the font draws: a label is its box quad and the glyph quads after it.
class LabelRecorder : public testing_support::VertexOnlyFontRenderer {
public:
    struct Rect {
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        void Add(float x, float y) {
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        bool Overlaps(const Rect& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    };
    struct Label {
        Rect box, drawn;  // the white box, and everything drawn for it (box, glyphs and their shadows)
    };

    std::vector<Label> labels;

    void DrawTriangles(const ScreenVertex* v, int count, const FontDrawState& state) override {
        const bool box = state.texture == -1 && state.alpha == FontAlpha::kVertex;
        if (box) labels.emplace_back();
        if (labels.empty()) return;
        for (int i = 0; i < count; ++i) {
            if (box) labels.back().box.Add(v[i].x, v[i].y);
            labels.back().drawn.Add(v[i].x, v[i].y);
        }
    }
};

class ShippedListsInView : public ::testing::Test {
protected:
    void SetUp() override {
        previous = fs::current_path();
        fs::current_path(kApp);
        g_Globals.SetLessonFolder("");
        g_Globals.SetFontFolders("");
        g_Globals.InitPaths();
        g_Globals.SetFontFile1("vera.ttf");
        g_Globals.SetFontFace1("Bitstream Vera Sans");
        ASSERT_TRUE(g_Globals.LoadLesson(g_Globals.GetLessonPath()));
        g_Globals.LoadLists();
        // The frame's info field, which the screens provide; drawing a list never fills it.
        ASSERT_EQ(ConnectInfoFieldServices({[](const char16_t*, uint32_t) {}}), nullptr);

        using M = EngineManager;
        const EngineSelection managers = EngineSelection::Only({M::MeshFont, M::Font, M::Camera, M::Objects});
        AddRlibManagers(engine);
        AddMindMapManagers(engine);
        engine.Create(managers);
        g_pMeshFontManager->BuildGlyphs();
        g_pFontManager->SetRenderer(&recorder);
        g_pCameraManager->SetHost(&host);
        engine.Init(managers);
        g_pFontManager->AddFontFile(0);
        ASSERT_TRUE(g_pFontManager->BuildFontTextures(0)) << "the shipped font did not open";
    }

    void TearDown() override {
        if (g_pFontManager) g_pFontManager->ReleaseManager();
        engine.Destroy();
        g_Globals.InvalidateBuiltList();
        DisconnectInfoFieldServices();
        fs::current_path(previous);
    }

    // The camera as every scene screen's reset leaves it, on a view of this size.
    void ResetCamera(ViewSize view) {
        host.back_buffer = host.viewport = host.client = {view.width, view.height};
        recorder.SetViewport({0, 0, view.width, view.height});
        g_pCameraManager->SetPanLimits(1, 0.0f, 0.0f);
        g_pCameraManager->BackToSavedView(0.01f);
        g_pCameraManager->FrameMove();
    }

    fs::path previous;
    CameraHostValues host;
    LabelRecorder recorder;
    CEngineAssembly engine;  // after the recorder and host its managers are handed
};

TEST_F(ShippedListsInView, EveryWordAndBothItsLabelsLieInsideTheResetViewApartFromTheOthers) {
    const ListDirectory& dir = g_LessonData.directory;
    int lists = 0, words = 0, outside = 0;
    for (int entry = 0; entry < kMaxLists; ++entry) {
        if (!dir.bPresent[entry]) continue;
        ++lists;
        g_OptionsData.nCurrentList = entry;
        g_Globals.InvalidateBuiltList();
        ASSERT_TRUE(g_Globals.BuildListScene());
        const ListRecord& list = g_ListRecords[g_Globals.GetCurrentListSlot()];
        const std::string name = WideToUtf8(dir.szNames[entry]);
        words += list.nWordCount;

        for (const ViewSize& view : kViews) {
            ResetCamera(view);
            const std::string where = name + " on " + std::to_string(view.width) + "x" + std::to_string(view.height);
            std::vector<int> owner;  // the word of each label drawn
            recorder.labels.clear();
            int ids = 0;
            for (int id = 0; id < kMaxSceneObjects; ++id) {
                const CSceneObject* object = g_pObjectManager->GetObject(id);
                if (!object || object->GetType() != kSceneObjectWord) continue;
                ++ids;
                const size_t before = recorder.labels.size();
                g_pObjectManager->RenderWord(id);
                const std::string word = where + ", " + WideToUtf8(object->GetText(0));
                const size_t drawn = recorder.labels.size() - before;
                owner.resize(recorder.labels.size(), id);
                bool inside = drawn == 2;
                for (int side = 0; side < 2; ++side) {
                    for (int c = 0; c < 8; ++c) {
                        inside = inside && g_pCameraManager->CullTest(g_pCameraManager->GetFrustum(), 0,
                                                                      object->GetWorldBox(side)[c], nullptr, nullptr) == 2;
                    }
                }
                for (size_t label = before; label < recorder.labels.size(); ++label) {
                    const LabelRecorder::Rect& r = recorder.labels[label].drawn;
                    inside = inside && r.left >= 0 && r.top >= 0 && r.right <= float(view.width) &&
                             r.bottom <= float(view.height);
                }
                if (!inside) {
                    ++outside;
                    ADD_FAILURE() << word << ": " << drawn << " of its 2 labels drawn; a label or a letter box "
                                  << "is not wholly inside the view";
                } else {
                    EXPECT_FALSE(recorder.labels[before].box.Overlaps(recorder.labels[before + 1].box))
                        << word << ": its English label over its foreign one";
                }
            }
            EXPECT_EQ(ids, list.nWordCount) << where;
            for (size_t a = 0; a < recorder.labels.size(); ++a) {
                for (size_t b = 0; b < a; ++b) {
                    if (owner[a] == owner[b]) continue;
                    EXPECT_FALSE(recorder.labels[a].drawn.Overlaps(recorder.labels[b].drawn))
                        << where << ": labels of " << WideToUtf8(g_pObjectManager->GetObject(owner[a])->GetText(0))
                        << " and " << WideToUtf8(g_pObjectManager->GetObject(owner[b])->GetText(0)) << " overlap";
                }
            }
        }
    }
    EXPECT_EQ(outside, 0) << "words outside the view, counted once for each view size, of " << words;
    EXPECT_GE(lists, 8);
    EXPECT_GE(words, 200);
}

}  // namespace
