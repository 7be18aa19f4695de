// Playing the list by position on the headless device: the words in order of x, largest first, the
// start at the rightmost word in view (or the camera sent to the rightmost word of all), the camera
// panning to each next word before it is spoken, and Stop.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "data/options_data.h"
#include "mindmap/mind_map_manager.h"
#include "mindmap/tests/scene_device_fixture.h"
#include "sound/audio_manager.h"
#include "sound/speech_manager.h"
#include "sound/tests/spoken_tones.h"

namespace {

using namespace scene_test;

constexpr int kSounds = 8;

class PlayByPositionTest : public SceneDeviceFixture {
protected:
    void SetUp() override {
        SceneDeviceFixture::SetUp();
        if (HasFatalFailure()) return;
        // Four lesson entries; entry i is spoken from recording 2i.
        g_LessonData.nPhraseCount = 4;
        WideCopy(g_LessonData.phrases[3].szText, kPhraseTextWidth, u"cuatro");
        WideCopy(g_LessonData.szEnglish[3], kEnglishTextWidth, u"four");
        g_LessonData.phrases[3].nSound[0] = 6;
        g_LessonData.phrases[3].nSound[1] = 7;
        ASSERT_NO_FATAL_FAILURE(tones.Start(kSounds, &TestClock));
        scene.Engine().Create(kMindMap);
        ASSERT_TRUE(scene.Engine().Init(kMindMap));
        g_pMindMapManager->EnablePlayAll(true);
    }
    void TearDown() override {
        scene.Engine().Destroy(kMindMap);
        tones.Stop();
        SceneDeviceFixture::TearDown();
    }

    // Word i of the list is row i, entry i, at x = xs[i], all at the camera's height and depth 30.
    void MakeWords(const std::vector<float>& xs) {
        for (size_t i = 0; i < xs.size(); ++i) {
            AddWordRow(*list, static_cast<int>(i), static_cast<int>(i), {xs[i], 3.95f, 30}, 0.4f);
        }
        ASSERT_TRUE(g_Globals.BuildListScene());
        Frame();  // the view flags and the drawn-word count of one render
    }

    // One frame of the Listen screen: the scene, then speech, then the manager's per-frame pass.
    void Step() {
        Frame();
        tones.Speech().Update();
        g_pMindMapManager->Update(5);
    }
    int Lit() const {
        int lit = -1;
        for (int id = 0; id < 4; ++id) {
            if (g_pObjectManager->GetObject(id) && g_pObjectManager->IsHighlighted(id)) lit = id;
        }
        return lit;
    }
    bool Speaking(int id) const { return tones.Speech().IsPlaying(g_pObjectManager->GetObjectSound(id, -1)); }
    // Frames until word `id` is lit and spoken, at most `frames`; the camera's x at each frame meanwhile.
    std::vector<float> StepUntilSpoken(int id, int frames) {
        std::vector<float> xs;
        for (int f = 0; f < frames && !(Lit() == id && Speaking(id)); ++f) {
            Step();
            xs.push_back(g_pCameraManager->GetPanX());
        }
        return xs;
    }

    static inline const EngineSelection kMindMap = EngineSelection::Only({EngineManager::MindMap});
    sound_fixture::SpokenTones tones;
};

struct StartCase {
    const char* name;
    std::vector<float> xs;
    std::vector<bool> inView;   // which words the render found wholly in view (the set-up, checked)
    std::vector<int> order;     // word ids largest x first
    int first;                  // the word spoken first
    int firstPosition;
    float cameraX;              // where the camera stands once play has started
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class PlayByPositionStart : public PlayByPositionTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(PlayByPositionStart, OrderAndFirstWord) {
    const StartCase& c = GetParam();
    MakeWords(c.xs);
    for (size_t i = 0; i < c.inView.size(); ++i) {
        ASSERT_EQ(g_pObjectManager->IsFullyInView(static_cast<int>(i)), c.inView[i]) << "word " << i;
    }
    ASSERT_TRUE(g_pMindMapManager->PlayAllByPosition());
    std::vector<int> order;
    for (int i = 0; i < g_pMindMapManager->GetSortedCount(); ++i) order.push_back(g_pMindMapManager->GetSortedId(i));
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(g_pMindMapManager->GetPlayPosition(), c.firstPosition);
    EXPECT_EQ(Lit(), c.first);
    EXPECT_TRUE(Speaking(c.first));
    EXPECT_TRUE(g_pMindMapManager->IsPlayingByPosition());
    EXPECT_FALSE(g_pMindMapManager->IsPanPending());
    EXPECT_FLOAT_EQ(g_pCameraManager->GetPanX(), c.cameraX);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, PlayByPositionStart,
    ::testing::Values(
        // The rightmost word wholly in view starts, though one out of view lies farther right.
        StartCase{"RightmostInView", {0, 6, -8, 60}, {true, true, true, false}, {3, 1, 0, 2}, 1, 1, 0},
        // Nothing in view: the rightmost word of all, with the camera moved to it.
        StartCase{"NoneInView", {60, 200, -60}, {false, false, false}, {1, 0, 2}, 1, 0, 200},
        StartCase{"OneWord", {-5}, {true}, {0}, 0, 0, 0},
        // Slot order is not x order: the sort puts the largest first wherever it stood.
        StartCase{"ReverseSlots", {-9, -3, 3, 9}, {true, true, true, true}, {3, 2, 1, 0}, 3, 0, 0}),
    [](const ::testing::TestParamInfo<StartCase>& start) { return std::string(start.param.name); });

TEST_F(PlayByPositionTest, EachSpokenWordSendsTheCameraToTheNextWhichIsSpokenOnArrivalUntilStopped) {
    MakeWords({0, 6, -8});
    ASSERT_TRUE(g_pMindMapManager->PlayAllByPosition());
    ASSERT_EQ(Lit(), 1);  // x 6 first, then 0, then -8, then round again

    // Word 0 stands where the camera is: it is spoken as soon as word 1 has ended.
    for (float x : StepUntilSpoken(0, 40)) EXPECT_FLOAT_EQ(x, 0) << "no pan to a word where the camera is";
    ASSERT_EQ(Lit(), 0);
    ASSERT_TRUE(Speaking(0));
    EXPECT_FLOAT_EQ(g_pCameraManager->GetPanX(), 0);
    EXPECT_FALSE(g_pMindMapManager->IsPanPending());

    // Word 2 is 8 units left: the camera pans there at 15 units a second, nothing lit or spoken meanwhile.
    for (int f = 0; f < 40 && !g_pMindMapManager->IsPanPending(); ++f) Step();
    ASSERT_TRUE(g_pMindMapManager->IsPanPending());
    EXPECT_FLOAT_EQ(g_pMindMapManager->GetPanTargetX(), -8);
    EXPECT_EQ(Lit(), -1);
    float last = g_pCameraManager->GetPanX();
    int frames = 0;
    while (g_pMindMapManager->IsPanPending() && frames < 200) {
        Step();
        ++frames;
        const float x = g_pCameraManager->GetPanX();
        EXPECT_LE(x, last);
        EXPECT_LE(last - x, CMindMapManager::kPanSpeed * 0.016f + 1e-3f);
        if (g_pMindMapManager->IsPanPending()) {
            EXPECT_FALSE(Speaking(2));
        }
        last = x;
    }
    EXPECT_GE(frames, 30) << "8 units at 15 a second take over half a second";
    EXPECT_FLOAT_EQ(g_pCameraManager->GetPanX(), -8);
    EXPECT_EQ(Lit(), 2);
    EXPECT_TRUE(Speaking(2));

    // After the last word the walk starts over at the rightmost.
    const std::vector<float> back = StepUntilSpoken(1, 200);
    for (size_t i = 1; i < back.size(); ++i) EXPECT_GE(back[i], back[i - 1]) << "straight back to the right";
    EXPECT_EQ(Lit(), 1);
    EXPECT_FLOAT_EQ(g_pCameraManager->GetPanX(), 6);

    g_pMindMapManager->StopPlaying();
    EXPECT_FALSE(g_pMindMapManager->IsPlayingByPosition());
    EXPECT_FALSE(g_pMindMapManager->IsPanPending());
    for (int f = 0; f < 40; ++f) {
        Step();
        EXPECT_EQ(Lit(), -1);
        for (int id = 0; id < 3; ++id) EXPECT_FALSE(Speaking(id));
    }
    EXPECT_FLOAT_EQ(g_pCameraManager->GetPanX(), 6) << "the camera stays where play stopped";
}

TEST_F(PlayByPositionTest, AWordWithoutRecordingIsPassedOverAndTheWalkGoesOn) {
    g_LessonData.phrases[1].nSound[0] = 1500;  // no such sound row
    MakeWords({0, 6, -8});
    ASSERT_TRUE(g_pMindMapManager->PlayAllByPosition());  // word 1 (x 6) cannot be spoken
    EXPECT_TRUE(g_pMindMapManager->IsPanPending());
    EXPECT_FLOAT_EQ(g_pMindMapManager->GetPanTargetX(), 0);
    StepUntilSpoken(0, 10);
    EXPECT_EQ(Lit(), 0);
    EXPECT_TRUE(Speaking(0));
}

TEST_F(PlayByPositionTest, NeedsDrawnWordsAndPlayAllAllowed) {
    EXPECT_FALSE(g_pMindMapManager->PlayAllByPosition()) << "no words drawn";
    MakeWords({0});
    g_pMindMapManager->EnablePlayAll(false);
    EXPECT_FALSE(g_pMindMapManager->PlayAllByPosition());
    EXPECT_FALSE(g_pMindMapManager->IsPlayingByPosition());
    EXPECT_EQ(Lit(), -1);
}

TEST_F(PlayByPositionTest, PlayAllInTurnEndsPlayByPosition) {
    MakeWords({0, 6});
    ASSERT_TRUE(g_pMindMapManager->PlayAllByPosition());
    ASSERT_TRUE(g_pMindMapManager->PlayAllInTurn());
    EXPECT_FALSE(g_pMindMapManager->IsPlayingByPosition());
    // Play-all speaks slot order: word 0, then word 1; the camera never pans.
    StepUntilSpoken(1, 40);
    EXPECT_EQ(Lit(), 1);
    EXPECT_FLOAT_EQ(g_pCameraManager->GetPanX(), 0);
}

TEST_F(PlayByPositionTest, MoveWordToCameraPutsTheWordAtTheLookAtXHeightTwoDepthThirty) {
    MakeWords({-8, 6});
    g_pCameraManager->MoveToX(120);
    g_pMindMapManager->MoveWordToCamera(1);
    float x = 0, y = 0, z = 0;
    g_pObjectManager->GetObjectPosition(1, &x, &y, &z);
    EXPECT_FLOAT_EQ(x, 120);
    EXPECT_FLOAT_EQ(y, 2);
    EXPECT_FLOAT_EQ(z, 30);
    g_pObjectManager->GetObjectPosition(0, &x, &y, &z);
    EXPECT_FLOAT_EQ(x, -8) << "the other word stays";
    g_pMindMapManager->MoveWordToCamera(7);  // an empty slot: nothing happens
}

TEST_F(PlayByPositionTest, PhrasesInViewCountOnlyWordsWithASpaceWhollyInView) {
    WideCopy(g_LessonData.phrases[0].szText, kPhraseTextWidth, u"muy bien");
    WideCopy(g_LessonData.phrases[3].szText, kPhraseTextWidth, u"de nada");
    MakeWords({0, 4, -6, 300});  // phrases: 0 in view, 3 out of view
    EXPECT_EQ(g_pMindMapManager->GetPhrasesInViewCount(), 1);
}

TEST(UnpackArgb, SplitsTheFourBytes) {
    struct Case {
        ArgbColour value;
        uint8_t r, g, b, a;
    };
    for (const Case c : {Case{MakeArgb(255, 1, 2, 3), 1, 2, 3, 255}, Case{0x80FF0040u, 0xFF, 0x00, 0x40, 0x80},
                         Case{0, 0, 0, 0, 0}}) {
        uint8_t r = 9, g = 9, b = 9, a = 9;
        UnpackArgb(c.value, &r, &g, &b, &a);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
        EXPECT_EQ(a, c.a);
    }
}

}  // namespace
