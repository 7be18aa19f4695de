// The learner's first action right after the main menu shows, while start-up is still making what only
// the other screens use (the gallery strip, the interface sounds, the letter meshes and the list's scene):
// whatever he does first finds all of it made. In a copy of the built installation: the shipped lesson,
// lists, letters, gallery and sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <tuple>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <wx/menu.h>

#include "data/gallery_names.h"
#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/list_record.h"
#include "data/options_data.h"
#include "mindmap/object_manager.h"
#include "mindmap/scene_object.h"
#include "platform/sys/record_file.h"
#include "rlib/mesh_font_manager.h"
#include "rlib/picture_manager.h"
#include "screens/command_ids.h"
#include "screens/frame_driver.h"
#include "screens/run_state.h"
#include "screens/startup_remainder.h"
#include "shell/frame_guard.h"
#include "shell/frame_loop.h"
#include "shell/list_window.h"
#include "shell/scene_view.h"
#include "shell/tests/window/app_fixture.h"
#include "sound/audio_manager.h"
#include "tests/support/file_bytes.h"
#include "tests/support/installation_copy.h"

#ifdef TAVELION_PROGRAM
namespace {

namespace fs = std::filesystem;

// The gallery pictures of the installation's gallery folder, as many as the gallery holds.
int GalleryPicturesInFolder() {
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("common/pictures")) {
        if (entry.is_regular_file() && IsGalleryName(entry.path().filename().string().c_str())) ++count;
    }
    return std::min(count, kGalleryCapacity);
}

int WordObjects() {
    int count = 0;
    for (int id = 0; id < kMaxSceneObjects; ++id) count += g_pObjectManager->IsWord(id) ? 1 : 0;
    return count;
}

// Everything start-up makes after the main menu's first frame, as the other screens need it.
void ExpectEverythingMade() {
    EXPECT_FALSE(IsStartupRemainderPending());
    ASSERT_NE(g_pPictureManager, nullptr);
    // The gallery strip: both scroll-bar pictures and every picture of the folder.
    EXPECT_NE(g_pPictureManager->GetSlot(2).textureId, -1);
    EXPECT_NE(g_pPictureManager->GetSlot(19).textureId, -1);
    EXPECT_GT(g_Globals.GetGalleryCount(), 0);
    EXPECT_EQ(g_Globals.GetGalleryCount(), GalleryPicturesInFolder());
    ASSERT_NE(g_pAudioManager, nullptr);
    for (int slot = 0; slot < 4; ++slot) EXPECT_TRUE(g_pAudioManager->IsValidSlot(slot)) << "sound " << slot;
    // The current list's scene, with a letter mesh for every letter its words show.
    const ListRecord& list = g_ListRecords[g_Globals.GetCurrentListSlot()];
    int usedRows = 0;
    for (const ListWordRow& row : list.words) {
        if (row.bUsed != 1) continue;
        ++usedRows;
        const auto expectLetters = [](const char16_t* text, int width) {
            for (int i = 0; i < width && text[i]; ++i) {
                if (text[i] != u' ') {
                    EXPECT_TRUE(g_pMeshFontManager->HasGlyph(text[i])) << int(text[i]);
                }
            }
        };
        expectLetters(g_LessonData.szEnglish[row.nEntry], kEnglishTextWidth);
        expectLetters(g_LessonData.phrases[row.nEntry].szText, kPhraseTextWidth);
    }
    EXPECT_GT(usedRows, 0);
    EXPECT_EQ(g_Globals.GetBuiltListSlot(), g_Globals.GetCurrentListSlot());
    EXPECT_EQ(WordObjects(), usedRows);
    // Each word was made with its letters: a word made before them keeps the empty box it measured then,
    // and is centred, picked and boxed by it.
    for (int id = 0; id < kMaxSceneObjects; ++id) {
        if (!g_pObjectManager->IsWord(id)) continue;
        for (int side = 0; side < 2; ++side) {
            gfx::Vec3 min{}, max{};
            g_pObjectManager->GetObject(id)->GetBounds(side, &min, &max);
            EXPECT_GT(max.x - min.x, 0.0f) << "word " << id << " side " << side;
        }
    }
}

// Started in a copy of the installation with the start dialog shown (true) or switched off; the test
// begins at once when the main menu shows, without waiting for the rest of start-up.
class QuickStartTest : public RunningAppTest {
protected:
    void PrepareInstallation() override {
        const fs::path app = fs::path(TAVELION_PROGRAM).parent_path().parent_path();
        m_copy.emplace(app.string(), "quick-start");
        m_nScreenFramesBeforeStart = PresentedFrames();
        g_Globals.SetDefaultOptions();
        g_OptionsData.bStartDialog = StartDialogShown() ? 1 : 0;
        ASSERT_TRUE(sys::WriteRecordFile("options.txt", &g_OptionsData, sizeof(g_OptionsData)));
        for (const fs::directory_entry& entry : fs::directory_iterator("lists")) {
            m_listsBefore[entry.path().string()] = testing_support::ReadBytes(entry.path().string());
        }
    }
    void TearDown() override {
        RunningAppTest::TearDown();
        m_copy.reset();
    }
    bool StartedEnough() const override { return !g_Globals.IsLoadingScreenOn(); }
    virtual bool StartDialogShown() const { return false; }

    // The moment the test acts: the main menu has shown its frame, the rest is not made yet.
    void ExpectMainMenuShownAndRestToCome() {
        ASSERT_TRUE(m_bStarted);
        EXPECT_FALSE(g_Globals.IsLoadingScreenOn());
        EXPECT_GT(PresentedFrames(), m_nScreenFramesBeforeStart);
        EXPECT_EQ(g_RunState.nCurrentScreen, kMainMenuScreenId);
        ASSERT_TRUE(IsStartupRemainderPending()) << "start-up made everything before the test could act";
    }

    std::optional<testing_support::InstallationCopy> m_copy;
    std::map<std::string, std::vector<uint8_t>> m_listsBefore;
    long m_nScreenFramesBeforeStart = 0;
};

TEST_F(QuickStartTest, TheMainMenuShowsBeforeTheRestWhichIdlePassesThenMake) {
    ExpectMainMenuShownAndRestToCome();
    EXPECT_EQ(g_pMeshFontManager->GetGlyphCount(), 0) << "the letters were built before the menu showed";
    EXPECT_EQ(WordObjects(), 0);
    ASSERT_TRUE(Pump([] { return !IsStartupRemainderPending(); }, 10.0));
    EXPECT_EQ(g_RunState.nCurrentScreen, kMainMenuScreenId);
    ExpectEverythingMade();
}

TEST_F(QuickStartTest, AFirstCommandOnTheMainMenuFindsEverythingMade) {
    ExpectMainMenuShownAndRestToCome();
    Command(cmd::kViewStatusBar);
    ExpectEverythingMade();
}

TEST_F(QuickStartTest, AStopSignalAtOnceSavesTheLearnersFilesAsTheyWere) {
    ExpectMainMenuShownAndRestToCome();
    std::raise(SIGTERM);
    ASSERT_TRUE(Pump([] { return g_pMainFrame == nullptr; }, 5.0));
    EXPECT_TRUE(m_pApp->HasShutDown());
    EXPECT_EQ(testing_support::ReadBytes("options.txt").size(), sizeof(OptionsData));
    EXPECT_EQ(testing_support::ReadBytes("text/savedlsn").size(), sizeof(LessonData));
    EXPECT_EQ(testing_support::ReadBytes("text/score.twb").size(), 8812u);
    ASSERT_FALSE(m_listsBefore.empty());
    for (const auto& [path, bytes] : m_listsBefore) EXPECT_EQ(testing_support::ReadBytes(path), bytes) << path;
}

// Started with the loading screen still drawing its bar in the frame loop.
class LoadingScreenTest : public QuickStartTest {
protected:
    bool StartedEnough() const override { return true; }
};

TEST_F(LoadingScreenTest, APaintWhileAMenuHoldsTheFramesDrawsTheBarAgainWithoutAStep) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(g_Globals.IsLoadingScreenOn());
    for (int i = 0; i < 3; ++i) PumpOnce();  // steps of the frame loop, which keeps none of their frames
    ASSERT_TRUE(g_Globals.IsLoadingScreenOn());
    const int steps = g_Globals.GetLoadingSteps();
    wxMenu* menu = g_pMainFrame->GetMenuBar()->GetMenu(0);
    wxMenuEvent open(wxEVT_MENU_OPEN, wxID_ANY, menu);
    g_pMainFrame->GetEventHandler()->ProcessEvent(open);
    ASSERT_FALSE(CFrameGuard::FramesAllowed());
    EXPECT_TRUE(g_pMainFrame->GetSceneView()->PresentLastFrame()) << "the paint left the view as it was";
    EXPECT_EQ(g_Globals.GetLoadingSteps(), steps);
    wxMenuEvent close(wxEVT_MENU_CLOSE, wxID_ANY, menu);
    g_pMainFrame->GetEventHandler()->ProcessEvent(close);
    EXPECT_TRUE(Pump([] { return !g_Globals.IsLoadingScreenOn(); }));
}

// The ways a learner leaves the main menu for the list editor at once: List > Open, the list window's
// Open, and the run-time record written alone, as any writer other than a command would.
enum class QuickSwitch { ListOpen, ListWindowOpen, RequestedScreenAlone };
// The way, and whether the start dialog came first.
using QuickCase = std::tuple<QuickSwitch, bool>;
constexpr const char* kQuickSwitchNames[] = {"ListOpen", "ListWindowOpen", "RequestedScreenAlone"};

class QuickSwitchTest : public QuickStartTest, public ::testing::WithParamInterface<QuickCase> {
protected:
    bool StartDialogShown() const override { return std::get<1>(GetParam()); }
    void Act(QuickSwitch way) {
        switch (way) {
            case QuickSwitch::ListOpen: Command(cmd::kListOpen); break;
            case QuickSwitch::ListWindowOpen: {
                CSelectListDialog* window = g_pMainFrame->GetSelectListDialog();
                ASSERT_NE(window, nullptr);
                wxCommandEvent click(wxEVT_BUTTON, CSelectListDialog::kOpenId);
                click.SetEventObject(window);
                window->GetEventHandler()->ProcessEvent(click);
                break;
            }
            case QuickSwitch::RequestedScreenAlone: g_RunState.nRequestedScreen = kEditMindmapScreenId; break;
        }
    }
};

TEST_P(QuickSwitchTest, FindsTheListEditorWithEverythingMade) {
    ExpectMainMenuShownAndRestToCome();
    if (StartDialogShown()) {
        // The dialog stood over the main menu's frame, the loading screen done.
        EXPECT_EQ(m_startDialog.shown, 1);
        EXPECT_FALSE(m_startDialog.loadingOnUnder);
        EXPECT_GT(m_startDialog.screenFramesUnder, m_nScreenFramesBeforeStart);
    }
    Act(std::get<0>(GetParam()));
    ASSERT_TRUE(Pump([] { return g_RunState.nCurrentScreen == kEditMindmapScreenId; }));
    ASSERT_TRUE(RunFrames(2));
    ExpectEverythingMade();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, QuickSwitchTest,
    ::testing::Combine(::testing::Values(QuickSwitch::ListOpen, QuickSwitch::ListWindowOpen,
                                         QuickSwitch::RequestedScreenAlone),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<QuickCase>& param) {
        return std::string(kQuickSwitchNames[static_cast<int>(std::get<0>(param.param))]) +
               (std::get<1>(param.param) ? "AfterTheStartDialog" : "");
    });

}  // namespace
#endif
