// Real clicks on the scene, sent through the X server with xdotool as a learner's quick clicks and
// touchpad taps come: the pointer moved and the button pressed and released all before the program's
// next frame. In a copy of the built installation: the shipped lesson, lists, speech, letters and models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/toolbar.h>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/options_data.h"
#include "data/list_record.h"
#include "data/wide_text.h"
#include "mindmap/object_manager.h"
#include "mindmap/text3d_manager.h"
#include "platform/sys/record_file.h"
#include "rlib/camera_manager.h"
#include "screens/command_ids.h"
#include "screens/edit_mindmap_screen.h"
#include "screens/frame_driver.h"
#include "screens/pronunciation_screen.h"
#include "screens/run_state.h"
#include "screens/spell_words_screen.h"
#include "shell/command_table.h"
#include "shell/scene_view.h"
#include "shell/tests/window/app_fixture.h"
#include "tests/support/desktop_session.h"
#include "tests/support/file_bytes.h"
#include "tests/support/installation_copy.h"

#ifdef TAVELION_PROGRAM
namespace {

namespace fs = std::filesystem;

// The combo box's entries of the two games.
constexpr int kSpellWordsEntry = 7;
constexpr int kPronunciationEntry = 8;

// Where a world point is drawn, on the screen.
std::optional<wxPoint> OnScreen(gfx::Vec3 world) {
    if (!g_pCameraManager->WorldToScreen(&world)) return std::nullopt;
    CSceneView* view = g_pMainFrame->GetSceneView();
    const wxSize size = view->GetClientSize();
    return view->ClientToScreen(wxPoint(static_cast<int>(world.x * static_cast<float>(size.x)),
                                        static_cast<int>(world.y * static_cast<float>(size.y))));
}

gfx::Vec3 Centre(const gfx::Vec3* box) {
    gfx::Vec3 c{};
    for (int i = 0; i < 8; ++i) c = {c.x + box[i].x / 8, c.y + box[i].y / 8, c.z + box[i].z / 8};
    return c;
}

// The smallest box around a scene object's world box.
void Bounds(const gfx::Vec3* box, gfx::Vec3* min, gfx::Vec3* max) {
    *min = *max = box[0];
    for (int i = 1; i < 8; ++i) {
        *min = {std::min(min->x, box[i].x), std::min(min->y, box[i].y), std::min(min->z, box[i].z)};
        *max = {std::max(max->x, box[i].x), std::max(max->y, box[i].y), std::max(max->z, box[i].z)};
    }
}

class SceneClicksTest : public RunningAppTest {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!std::getenv("TAVELION_OWN_DISPLAY") || !display || !*display) {
            GTEST_SKIP() << "real clicks need a display of their own (CTest gives every window test one)";
        }
        m_display = display;
        RunningAppTest::SetUp();
    }
    void TearDown() override {
        if (m_display.empty()) return;
        RunningAppTest::TearDown();
        m_copy.reset();
        for (const auto& [name, value] : m_kept) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    void PrepareInstallation() override {
        const fs::path app = fs::path(TAVELION_PROGRAM).parent_path().parent_path();
        m_copy.emplace(app.string(), "scene-clicks");
        // What the program plays goes to a file, in real time.
        Keep("SDL_AUDIODRIVER", "disk");
        Keep("SDL_DISKAUDIOFILE", (fs::current_path() / "played.raw").string());
    }
    void Keep(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        m_kept.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }

    // The pointer moved to a point of the screen and a button clicked there, as one quick action.
    void RealClick(wxPoint screen, int button) {
        testing_support::CommandOutput("DISPLAY=" + m_display + " timeout 10 xdotool mousemove --sync " +
                                       std::to_string(screen.x) + " " + std::to_string(screen.y) + " click " +
                                       std::to_string(button) + " 2>&1");
    }
    void RealMove(wxPoint screen) {
        testing_support::CommandOutput("DISPLAY=" + m_display + " timeout 10 xdotool mousemove --sync " +
                                       std::to_string(screen.x) + " " + std::to_string(screen.y) + " 2>&1");
    }
    bool OpenCurrentList() {
        Command(cmd::kListOpen);
        return Pump([] { return g_RunState.nCurrentScreen == kEditMindmapScreenId; }) && RunFrames(8);
    }
    bool Choose(int entry, ScreenId screen) {
        g_pMainFrame->GetScreenCombo()->SetSelection(entry);
        return Pump([&] { return g_RunState.nCurrentScreen == screen; }) && RunFrames(4);
    }

    std::string m_display;
    std::optional<testing_support::InstallationCopy> m_copy;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_kept;
};

// The row of the current list that a word object shows.
int RowOf(int id) {
    const ListRecord& list = g_ListRecords[g_Globals.GetCurrentListSlot()];
    const CSceneObject* object = g_pObjectManager->GetObject(id);
    for (int row = 0; row < kMaxListWords; ++row) {
        if (object && object->GetRow().position == &list.words[row].position) return row;
    }
    return -1;
}

// Up to `n` word objects wholly in view, in slot order.
std::vector<int> WordsInView(int n) {
    std::vector<int> ids;
    for (int id = 0; id < kMaxSceneObjects && static_cast<int>(ids.size()) < n; ++id) {
        if (g_pObjectManager->IsWord(id) && g_pObjectManager->IsFullyInView(id)) ids.push_back(id);
    }
    return ids;
}

TEST_F(SceneClicksTest, ARightClickOverEachWordInTurnDeletesThatWordAndItsRowOfTheListFile) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(OpenCurrentList());
    const std::vector<int> words = WordsInView(3);
    ASSERT_EQ(words.size(), 3u) << "the shipped list shows fewer than three words";
    const int kept = words[0];
    std::vector<int> deletedRows;
    for (size_t i = 1; i < words.size(); ++i) {
        // The pointer rests on the kept word, then goes to the next one and clicks there at once.
        const std::optional<wxPoint> rest = OnScreen(Centre(g_pObjectManager->GetObject(kept)->GetWorldBox(0)));
        const std::optional<wxPoint> target = OnScreen(Centre(g_pObjectManager->GetObject(words[i])->GetWorldBox(0)));
        ASSERT_TRUE(rest && target);
        RealMove(*rest);
        ASSERT_TRUE(RunFrames(4));
        int hovered = -1;
        ASSERT_TRUE(g_pObjectManager->GetHoveredObject(&hovered));
        ASSERT_EQ(hovered, kept);
        const int row = RowOf(words[i]);
        RealClick(*target, 3);
        ASSERT_TRUE(RunFrames(4));
        EXPECT_EQ(g_pObjectManager->GetObject(words[i]), nullptr) << "word " << i;
        ASSERT_NE(g_pObjectManager->GetObject(kept), nullptr) << "the word the pointer left went instead";
        deletedRows.push_back(row);
    }
    const int keptRow = RowOf(kept);
    const int slot = g_Globals.GetCurrentListSlot();
    const std::string file = std::string("lists/") + g_LessonData.directory.szFileNames[g_OptionsData.nCurrentList];
    const int words0 = g_ListRecords[slot].nWordCount;
    Command(cmd::kAppExit);
    ASSERT_TRUE(Pump([] { return g_pMainFrame == nullptr; }, 10.0));

    const std::vector<uint8_t> bytes = testing_support::ReadBytes(file);
    ASSERT_EQ(bytes.size(), sizeof(ListRecord)) << file;
    ListRecord saved;
    std::memcpy(&saved, bytes.data(), sizeof(saved));
    EXPECT_EQ(saved.nWordCount, words0);
    EXPECT_EQ(saved.words[keptRow].bUsed, 1);
    for (int row : deletedRows) EXPECT_EQ(saved.words[row].bUsed, 0) << row;
}

// The 16-bit samples the disk driver has written from byte `from` on. The output closes while nothing
// plays, and the driver starts its file afresh when it opens again: a file shorter than `from` was begun
// since, and all of it is new.
std::vector<int16_t> PlayedSince(size_t from) {
    const std::vector<uint8_t> bytes = testing_support::ReadBytes("played.raw");
    if (bytes.size() < from) from = 0;
    std::vector<int16_t> samples;
    for (size_t i = from; i + 1 < bytes.size(); i += 2) {
        samples.push_back(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
    return samples;
}

bool Heard(const std::vector<int16_t>& samples) {
    int loud = 0;
    for (int16_t s : samples) loud += (s > 300 || s < -300) ? 1 : 0;
    return loud > 200;
}

TEST_F(SceneClicksTest, QuickClicksOnThePronunciationWaveformAreHeard) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(OpenCurrentList());
    ASSERT_TRUE(Choose(kPronunciationEntry, kPronunciationScreenId));
    auto* screen = static_cast<CPronunciationScreen*>(g_pPronunciationScreen);
    CWaveformObject* native = screen->GetPair().GetWaveform(0);
    ASSERT_NE(native, nullptr);
    ASSERT_TRUE(Pump([&] { return native->GetWaveformData()->nCount > 0; }, 20.0));
    // The word spoken on entry has ended.
    Pump([] { return false; }, 1.0 + static_cast<double>(screen->GetNativeSeconds()));
    ASSERT_TRUE(RunFrames(2));
    for (const float u : {0.1f, 0.3f, 0.5f}) {
        gfx::Vec3 min, max;
        Bounds(native->GetWorldBox(0), &min, &max);
        const std::optional<wxPoint> point = OnScreen({min.x + u * (max.x - min.x), (min.y + max.y) / 2, max.z});
        ASSERT_TRUE(point);
        const size_t before = testing_support::ReadBytes("played.raw").size() & ~size_t{3};
        ASSERT_FALSE(Heard(PlayedSince(before)));
        RealClick(*point, 1);
        Pump([] { return false; }, 1.0);
        EXPECT_TRUE(Heard(PlayedSince(before))) << "the quick click at " << u << " played nothing";
        // Silence again before the next click.
        Pump([] { return false; }, static_cast<double>(screen->GetNativeSeconds()));
    }
}

// The key of the on-screen keyboard that shows a character, in the plain rows drawn last.
std::optional<wxPoint> KeyOnScreen(char16_t key) {
    for (int line = kFirstPlainKeyLine; line < kFirstPlainKeyLine + 4; ++line) {
        const Text3DLine& l = *g_pText3DManager->GetLine(line);
        for (int j = 0; j < l.nLength; ++j) {
            if (l.szText[j] == key) return OnScreen((l.pickA[j] + l.pickD[j]) * 0.5f);
        }
    }
    return std::nullopt;
}

TEST_F(SceneClicksTest, QuickClicksOnTheOnScreenKeysTypeMananaAndTheLeftHalfOfEnterEntersIt) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(OpenCurrentList());
    ASSERT_TRUE(Choose(kSpellWordsEntry, kSpellWordsScreenId));
    Command(cmd::kStartTest);
    auto* game = static_cast<CSpellWordsScreen*>(g_pSpellWordsScreen);
    ASSERT_TRUE(Pump([&] { return game->GetGameState() == kGameWaitingForAnswer; }));
    ASSERT_TRUE(RunFrames(4));
    for (const char16_t key : std::u16string(u"ma\u00F1ana")) {
        const std::optional<wxPoint> point = KeyOnScreen(key);
        ASSERT_TRUE(point) << "no key " << static_cast<int>(key);
        RealClick(*point, 1);
        ASSERT_TRUE(RunFrames(4));
    }
    EXPECT_EQ(WideToUtf8(game->GetEntryBox().GetText()), WideToUtf8(u"ma\u00F1ana"));

    // Enter's left half lies over the + key of the second row.
    gfx::Vec3 min, max;
    Bounds(g_pText3DManager->GetKeyShape(kEnterKey)->GetWorldBox(0), &min, &max);
    const std::optional<wxPoint> enter = OnScreen({min.x + 0.25f * (max.x - min.x), (min.y + max.y) / 2, min.z});
    ASSERT_TRUE(enter);
    RealClick(*enter, 1);
    ASSERT_TRUE(RunFrames(4));
    EXPECT_EQ(WideToUtf8(game->GetEntryBox().GetText()).find('+'), std::string::npos);
    EXPECT_NE(game->GetGameState(), kGameWaitingForAnswer);
    EXPECT_EQ(game->GetScoreKeeper().GetRightCount() + game->GetScoreKeeper().GetWrongCount(), 1);
}

// An empty list opens with the word picker; the list editor's tools answer all the same.
class EmptyListTest : public SceneClicksTest {
protected:
    void PrepareInstallation() override {
        SceneClicksTest::PrepareInstallation();
        // The current list emptied in the copy.
        static LessonData lesson;
        ASSERT_GT(sys::ReadRecordFile("text/lesson", &lesson, sizeof(lesson)), 0);
        const int entry = 0;  // the current list of the default options
        static ListRecord list;
        std::memset(&list, 0, sizeof(list));
        InitNewListRecord(list);
        ASSERT_TRUE(sys::WriteRecordFile((std::string("lists/") + lesson.directory.szFileNames[entry]).c_str(),
                                         &list, sizeof(list)));
    }
};

TEST_F(EmptyListTest, TheToolsAnswerWhileThePickerShows) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(OpenCurrentList());
    ASSERT_TRUE(g_pMainFrame->IsWordPickerVisible());
    wxToolBar* bar = g_pMainFrame->GetEditorToolBar();
    EXPECT_TRUE(bar->GetToolEnabled(ToolkitId(cmd::kToolAddWords)));
    EXPECT_TRUE(bar->GetToolEnabled(ToolkitId(cmd::kToolAddPictures)));
    EXPECT_FALSE(bar->GetToolEnabled(ToolkitId(cmd::kDeleteSelected)));  // nothing is selected
}

}  // namespace
#endif
