// The mind-map manager without a device: the adaptive test queue under a scripted generator, the word
// cycle, adding words and shapes, play-all in slot order and the list's wave export.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/options_data.h"
#include "mindmap/engine_assembly_mindmap.h"
#include "mindmap/mind_map_manager.h"
#include "mindmap/object_manager.h"
#include "mindmap/tests/mind_map_test_support.h"
#include "mindmap/tests/scene_test_support.h"
#include "sound/audio_manager.h"
#include "sound/speech_manager.h"
#include "sound/tests/spoken_tones.h"
#include "tests/support/file_bytes.h"

namespace {

using namespace scene_test;
using mind_map_test::Draw;
using mind_map_test::IdentityShuffle;
using mind_map_test::ScriptDraws;

// A lesson of `count` entries and a current list whose first `count` rows name them in order, built into
// the scene: object i is row i.
class MindMapTest : public ::testing::Test {
protected:
    // The script is one static deque shared by all tests, so draws left by an earlier test are
    // dropped first. The managers must be registered before Create, and Create before Init; the
    // object manager is created here, but Init is asked for the mind map alone.
    void SetUp() override {
        mind_map_test::Script().clear();
        AddMindMapManagers(m_engine, &mind_map_test::ScriptedRandom);
        m_engine.Create(EngineSelection::Only({EngineManager::Objects, EngineManager::MindMap}));
        ASSERT_TRUE(m_engine.Init(EngineSelection::Only({EngineManager::MindMap})));
    }
    // The leftover check comes first, so a test that scripts more draws than the code takes fails
    // even when its own expectations held. The built list is marked stale because a scene is built
    // once until it is invalidated, and the next test brings its own list.
    void TearDown() override {
        EXPECT_TRUE(mind_map_test::Script().empty()) << "scripted draws were left over";
        m_engine.Destroy();
        g_Globals.InvalidateBuiltList();
    }

    // The lesson gets at least one entry even for a count of 0: BuildListScene refuses an empty
    // lesson, and what is wanted then is a scene without words. Row i names entry i, so the texts
    // are "palabra" and "word" followed by the row number, and object ids, rows and entries all
    // agree until a test changes the list.
    void MakeList(int count) {
        std::vector<std::pair<std::u16string, std::u16string>> entries;
        for (int i = 0; i < std::max(count, 1); ++i) {
            entries.push_back({u"palabra" + Utf8ToWide(std::to_string(i)), u"word" + Utf8ToWide(std::to_string(i))});
        }
        SetLesson(entries);
        list = &MakeCurrentList();
        for (int i = 0; i < count; ++i) AddWordRow(*list, i, i, {static_cast<float>(i), 0, 30});
        g_Globals.InvalidateBuiltList();
        ASSERT_TRUE(g_Globals.BuildListScene());
    }

    // The word ids from the head to the last place, copied so that a whole queue can be compared
    // at once.
    std::vector<int> Queue() const {
        std::vector<int> q;
        for (int i = 0; i < g_pMindMapManager->GetTestQueueCount(); ++i)
            q.push_back(g_pMindMapManager->GetTestQueueId(i));
        return q;
    }
    // The intervals in the same order as Queue(): element i belongs to the word at place i, not to
    // the word with id i.
    std::vector<int> Intervals() const {
        std::vector<int> q;
        for (int i = 0; i < g_pMindMapManager->GetTestQueueCount(); ++i)
            q.push_back(g_pMindMapManager->GetTestQueueInterval(i));
        return q;
    }

    InstallDir dir;
    CEngineAssembly m_engine;  // the objects and the mind map on the scripted generator, as the program makes them
    // Null until MakeList has run; it points at the current list that the managers read, so a
    // write through it is seen by them without a copy.
    ListRecord* list = nullptr;
};

// --- the test queue ---

struct Answer {
    // Whether the word at the head was answered right. A wrong answer leaves the word at the head
    // and takes no draws.
    bool right;
    std::vector<Draw> draws;  // what the generator gives for this answer
    std::vector<int> queue;   // the queue after it
    std::vector<int> intervals;
};

struct QueueCase {
    const char* name;
    int size;
    // Two draws for each word, each over 0..n-1, and none for a queue of two words or fewer.
    std::vector<Draw> shuffle;  // the draws of the build
    std::vector<int> built;     // the queue after the build
    std::vector<Answer> answers;
};

// Found by GoogleTest through argument lookup, so a failure prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture with the parameter interface: a case needs both the running managers and its
// row of the table.
class TestQueueRules : public MindMapTest, public ::testing::WithParamInterface<QueueCase> {};

// Replays one table row: build the queue, check it, then give the answers in turn and compare the
// whole queue after each. The states build on each other, so an answer's expected queue is also
// the starting point of the next answer.
TEST_P(TestQueueRules, QueueAndIntervalsAfterEachAnswer) {
    const QueueCase& c = GetParam();
    MakeList(c.size);
    ScriptDraws(c.shuffle);
    const int32_t* collected = g_pMindMapManager->BuildTestQueueFromList(false);
    // An empty queue is reported by a null table, not by a pointer to no elements.
    EXPECT_EQ(collected == nullptr, c.size == 0);
    EXPECT_EQ(Queue(), c.built);
    EXPECT_EQ(Intervals(), std::vector<int>(c.built.size(), 0));
    // -2 is neither an id nor the -1 written for an empty queue, so a call that leaves the
    // variable alone is noticed.
    int head = -2;
    EXPECT_EQ(g_pMindMapManager->GetCurrentTestWord(&head), c.size > 0);
    EXPECT_EQ(head, c.size > 0 ? c.built[0] : -1);
    for (size_t i = 0; i < c.answers.size(); ++i) {
        const Answer& a = c.answers[i];
        ScriptDraws(a.draws);
        g_pMindMapManager->AnswerTestWord(-1, a.right);
        // Checked after each answer and then cleared, so draws left by one answer cannot be taken
        // by the next and blur which answer went wrong.
        EXPECT_TRUE(mind_map_test::Script().empty()) << "answer " << i << " drew too few numbers";
        mind_map_test::Script().clear();
        EXPECT_EQ(Queue(), a.queue) << "answer " << i;
        EXPECT_EQ(Intervals(), a.intervals) << "answer " << i;
    }
}

// A right answer at interval 0 draws 0..n/2 and adds n/2 for the new place, then draws 0..10,
// where more than 4 means the last place. At a higher interval it doubles the interval, caps it at
// n - 1 and moves the word to that place without drawing. A wrong answer sets 0 to 2. The shuffle
// swaps pairs of places: in ThreeWords the draws 0 and 2 turn {0, 1, 2} into {2, 1, 0}, 1 and 2
// give {2, 0, 1}, and 0 and 0 change nothing.
INSTANTIATE_TEST_SUITE_P(
    Sizes, TestQueueRules,
    ::testing::Values(
        QueueCase{"Empty", 0, {}, {}, {{true, {}, {}, {}}, {false, {}, {}, {}}}},
        QueueCase{"OneWord",
                  1,
                  {},
                  {0},
                  {
                      {true, {{0, 0}, {10, 9}}, {0}, {0}},
                      {false, {}, {0}, {2}},
                      // 2 doubles to 4, capped at the last place, 0: the word stays, interval 0 again.
                      {true, {{0, 0}, {10, 0}}, {0}, {0}},
                  }},
        QueueCase{"TwoWordsAreNotShuffled",
                  2,
                  {},
                  {0, 1},
                  {
                      {true, {{1, 0}, {10, 2}}, {1, 0}, {0, 0}},
                      {false, {}, {1, 0}, {2, 0}},
                      {false, {}, {1, 0}, {2, 0}},
                      // 4 is capped at n - 1 = 1.
                      {true, {}, {0, 1}, {0, 1}},
                  }},
        QueueCase{"ThreeWords",
                  3,
                  {{2, 0}, {2, 2}, {2, 1}, {2, 2}, {2, 0}, {2, 0}},
                  {2, 0, 1},
                  {
                      {false, {}, {2, 0, 1}, {2, 0, 0}},
                      // Interval 2 doubles to 4, capped at 2: the word goes to the last place.
                      {true, {}, {0, 1, 2}, {0, 0, 2}},
                      // Interval 0: back half 1 + 1 = 2 unless the second draw sends it to the end anyway.
                      {true, {{1, 0}, {10, 4}}, {1, 0, 2}, {0, 0, 2}},
                  }},
        QueueCase{"TenWords",
                  10,
                  IdentityShuffle(10),
                  {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                  {
                      // Back half: 2 + 5 = 7; a second draw of 4 keeps it there.
                      {true, {{5, 2}, {10, 4}}, {1, 2, 3, 4, 5, 6, 7, 0, 8, 9}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                      // A second draw above 4 sends it to the end.
                      {true, {{5, 0}, {10, 5}}, {2, 3, 4, 5, 6, 7, 0, 8, 9, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                      {false, {}, {2, 3, 4, 5, 6, 7, 0, 8, 9, 1}, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                      {false, {}, {2, 3, 4, 5, 6, 7, 0, 8, 9, 1}, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                      {true, {}, {3, 4, 5, 6, 2, 7, 0, 8, 9, 1}, {0, 0, 0, 0, 4, 0, 0, 0, 0, 0}},
                  }}),
    [](const ::testing::TestParamInfo<QueueCase>& c) { return std::string(c.param.name); });

// Over 128 words the doubling reaches its limit: 2, 4, ... 128, and the next right answer starts over at
// 0 with a place in the back half. Wrong answers halve, never below 2.
TEST_F(MindMapTest, DoublingPastTheLimitStartsOverAndWrongAnswersHalve) {
    // More than 128 words are needed so that place 128 exists and the cap at n - 1, here 199,
    // never shortens an interval on the way up.
    constexpr int kWords = 200;
    SetLesson({{u"uno", u"one"}});
    MakeCurrentList();
    // The words are made directly in the object manager from local rows, not through the list.
    // BuildTestQueue collects the objects that exist, so it finds all 200 although no row of the
    // current list was filled.
    std::vector<ListWordRow> rows(kWords);
    for (ListWordRow& row : rows) {
        row.bUsed = 1;
        row.position = {0, 0, 30};
        ASSERT_GE(g_pObjectManager->CreateWordObject(SceneObjectRow::Of(row), u"uno", u"one"), 0);
    }
    ScriptDraws(IdentityShuffle(kWords));
    ASSERT_NE(g_pMindMapManager->BuildTestQueue(false), nullptr);
    ASSERT_EQ(g_pMindMapManager->GetTestQueueCount(), kWords);

    // Every other word answered right goes to the end, so word 0 comes back after `interval` answers.
    auto bringBack = [&](int interval) {
        // Each other word still has interval 0, so its right answer takes two draws, and the 9
        // sends it to the last place. Every such answer moves word 0 one place forward: from place
        // 4 it is back at the head after four. A failed assertion in here ends the lambda, not the
        // test.
        for (int k = 0; k < interval; ++k) {
            ScriptDraws({{kWords / 2, 0}, {10, 9}});
            const int head = g_pMindMapManager->GetTestQueueId(0);
            g_pMindMapManager->AnswerTestWord(-1, true);
            ASSERT_EQ(g_pMindMapManager->GetTestQueueId(kWords - 1), head);
        }
        ASSERT_EQ(g_pMindMapManager->GetTestQueueId(0), 0);
    };
    // The wrong answer comes first because doubling needs a start: at interval 0 a right answer
    // would take the back half route with its two draws instead.
    g_pMindMapManager->AnswerTestWord(-1, false);
    EXPECT_EQ(g_pMindMapManager->GetTestQueueInterval(0), 2);
    int interval = 2;
    for (int expected : {4, 8, 16}) {
        // No draws are scripted here, as a word with an interval goes straight to its place. It
        // lands where its new interval says, so place and interval are the same number: 2 becomes
        // 4 and the word stands at place 4.
        g_pMindMapManager->AnswerTestWord(-1, true);
        EXPECT_EQ(g_pMindMapManager->GetTestQueueId(expected), 0);
        EXPECT_EQ(g_pMindMapManager->GetTestQueueInterval(expected), expected);
        bringBack(expected);
        interval = expected;
    }
    // 16 halves to 8, 8 to 4, 4 to 2, and 2 stays 2.
    for (int expected : {8, 4, 2, 2}) {
        // The word stays at the head after a wrong answer, so the four answers follow each other
        // without bringing it back.
        g_pMindMapManager->AnswerTestWord(-1, false);
        EXPECT_EQ(g_pMindMapManager->GetTestQueueInterval(0), expected);
    }
    // The halving ended at 2, so the climb starts from there again. This variable is read only by
    // the failure message below.
    interval = 2;
    for (int expected : {4, 8, 16, 32, 64, 128}) {
        g_pMindMapManager->AnswerTestWord(-1, true);
        ASSERT_EQ(g_pMindMapManager->GetTestQueueId(expected), 0) << "after interval " << interval;
        EXPECT_EQ(g_pMindMapManager->GetTestQueueInterval(expected), expected);
        bringBack(expected);
        interval = expected;
    }
    // Doubling 128 would give 256, so the interval falls back to 0 and the word is placed by
    // draws: 100 + 7 = 107. The second draw of 0 is not above 4 and leaves it there. Capping alone
    // would have put it at place 199.
    ScriptDraws({{kWords / 2, 7}, {10, 0}});
    g_pMindMapManager->AnswerTestWord(-1, true);
    EXPECT_EQ(g_pMindMapManager->GetTestQueueId(107), 0);
    EXPECT_EQ(g_pMindMapManager->GetTestQueueInterval(107), 0);
    EXPECT_EQ(g_pMindMapManager->GetTestQueueCount(), kWords);
}

// The stored word count of a list file decides the length, but never beyond the words really there.
TEST_F(MindMapTest, StoredCountOutsideTheCollectedWordsIsBounded) {
    // The scene keeps its three words throughout; only the stored count changes, and each build
    // reads it afresh.
    MakeList(3);
    struct Case {
        int stored;
        int expected;
    };
    // 40 and 100000 are cut to the three words in the scene, -4 counts as none, and 2 is taken as
    // it stands although a third word exists.
    for (const Case c : {Case{40, 3}, Case{-4, 0}, Case{2, 2}, Case{100000, 3}}) {
        list->nWordCount = c.stored;
        // Only three words are shuffled, with six draws over 0..2. A shuffle over the stored count
        // would ask for another range, such as 0..39, and fail in the generator.
        if (c.expected > 2) ScriptDraws(IdentityShuffle(c.expected));
        const int32_t* table = g_pMindMapManager->BuildTestQueueFromList(false);
        EXPECT_EQ(g_pMindMapManager->GetTestQueueCount(), c.expected) << c.stored;
        EXPECT_EQ(table == nullptr, c.expected == 0) << c.stored;
        for (int i = 0; i < g_pMindMapManager->GetTestQueueCount(); ++i)
            EXPECT_TRUE(g_pObjectManager->IsWord(g_pMindMapManager->GetTestQueueId(i)));
    }
    // An empty queue has no head to move: answering changes nothing.
    list->nWordCount = 0;
    // The queue of three left by the last case must be replaced by an empty one, otherwise the
    // answers below would still move its head.
    g_pMindMapManager->BuildTestQueueFromList(false);
    g_pMindMapManager->AnswerTestWord(0, true);
    g_pMindMapManager->AnswerTestWord(0, false);
    int id = 5;
    EXPECT_FALSE(g_pMindMapManager->GetCurrentTestWord(&id));
    EXPECT_EQ(id, -1);
}

TEST_F(MindMapTest, SkippingMovesTheHeadToTheEndWithItsInterval) {
    // The wrong answer gives the head an interval of 2, so that the interval can be followed to
    // its new place. Skipping draws nothing: the script is empty by then, and a draw would be
    // reported as a failure.
    MakeList(3);
    ScriptDraws(IdentityShuffle(3));
    g_pMindMapManager->BuildTestQueue(false);
    g_pMindMapManager->AnswerTestWord(-1, false);
    const int head = g_pMindMapManager->GetTestQueueId(0);
    ASSERT_TRUE(g_pMindMapManager->SkipTestWord());
    EXPECT_EQ(g_pMindMapManager->GetTestQueueId(2), head);
    EXPECT_EQ(g_pMindMapManager->GetTestQueueInterval(2), 2);
    EXPECT_EQ(g_pMindMapManager->GetTestQueueInterval(0), 0);
}

// The shuffled walk through the queue: each entry once in queue order, then a fresh shuffle from the
// collected order and the walk again from its start.
TEST_F(MindMapTest, NextShuffledWordWalksTheQueueAndReshufflesAtItsEnd) {
    // With the identity shuffle the queue is 0, 1, 2, so the walk can be compared with the plain
    // id order.
    MakeList(3);
    ScriptDraws(IdentityShuffle(3));
    ASSERT_NE(g_pMindMapManager->BuildTestQueue(false), nullptr);
    std::vector<int> walked;
    int id = -1;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(g_pMindMapManager->NextShuffledWord(&id));
        walked.push_back(id);
    }
    EXPECT_EQ(walked, (std::vector<int>{0, 1, 2}));
    // The fourth call reshuffles: one swap of the first and last places, then swaps in place.
    ScriptDraws({{2, 0}, {2, 2}, {2, 1}, {2, 1}, {2, 0}, {2, 0}});
    // Starting from the collected order 0, 1, 2, the first pair of draws swaps places 0 and 2, and
    // the pairs 1, 1 and 0, 0 change nothing, which gives 2, 1, 0. All six draws belong to the
    // first call of this loop; the other two calls only step on.
    walked.clear();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(g_pMindMapManager->NextShuffledWord(&id));
        walked.push_back(id);
    }
    EXPECT_EQ(walked, (std::vector<int>{2, 1, 0}));

    list->nWordCount = 0;
    EXPECT_EQ(g_pMindMapManager->BuildTestQueueFromList(false), nullptr);
    // The 7 shows that a refused call still writes -1 to the id.
    id = 7;
    EXPECT_FALSE(g_pMindMapManager->NextShuffledWord(&id));
    EXPECT_EQ(id, -1);
}

// --- word cycle ---

TEST_F(MindMapTest, WordCycleStepsFromTheSecondWordAndWrapsBothWays) {
    // Building the cycle places it on word 0 without returning that word, so the first NextWord
    // gives 1. Going back from 0 wraps to 2, and going on from 2 wraps to 0. No draws are
    // scripted: the cycle keeps slot order.
    MakeList(3);
    ASSERT_NE(g_pMindMapManager->BuildWordCycle(false), nullptr);
    EXPECT_EQ(g_pMindMapManager->NextWord(), 1);
    EXPECT_EQ(g_pMindMapManager->PreviousWord(), 0);
    EXPECT_EQ(g_pMindMapManager->PreviousWord(), 2);
    EXPECT_EQ(g_pMindMapManager->NextWord(), 0);
    // Without words both directions answer -1 rather than wrapping around a length of 0.
    list->nWordCount = 0;
    EXPECT_EQ(g_pMindMapManager->BuildWordCycle(false), nullptr);
    EXPECT_EQ(g_pMindMapManager->NextWord(), -1);
    EXPECT_EQ(g_pMindMapManager->PreviousWord(), -1);
}

// --- adding to the list ---

TEST_F(MindMapTest, AddWordTakesTheFirstFreeRowWithTheListsColoursAndTheTextSize) {
    // Row and object are numbered separately: AddWord returns the object's id and writes the row
    // through its second argument. Here the freed row 1 is filled again.
    MakeList(3);
    list->words[1].bUsed = 0;  // a deleted row between used ones
    // The flag was cleared directly and not through DeleteObject, so the count has to be lowered
    // by hand to match the two used rows.
    --list->nWordCount;
    list->newWordColour[0] = MakeArgb(255, 1, 2, 3);
    list->newWordColour[1] = MakeArgb(255, 4, 5, 6);
    g_OptionsData.fTextSize = 0.7f;
    int added = -1;
    const int id = g_pMindMapManager->AddWord(2, &added);
    ASSERT_GE(id, 0);
    EXPECT_EQ(added, 1);
    const ListWordRow& row = list->words[1];
    EXPECT_EQ(row.bUsed, 1);
    EXPECT_EQ(row.nEntry, 2);
    EXPECT_EQ(row.colour[0], MakeArgb(255, 1, 2, 3));
    EXPECT_EQ(row.colour[1], MakeArgb(255, 4, 5, 6));
    EXPECT_FLOAT_EQ(row.scale.y, 0.7f);
    EXPECT_EQ(list->nWordCount, 3);
    EXPECT_EQ(std::u16string(g_pObjectManager->GetObjectText(id, 0)), u"palabra2");
    EXPECT_EQ(std::u16string(g_pObjectManager->GetObjectText(id, 1)), u"word2");
    // Entry i owns the sounds 2i and 2i + 1, so entry 2 has 4 and 5.
    EXPECT_EQ(g_pObjectManager->GetObjectSound(id, 0), 4);
    EXPECT_EQ(g_pObjectManager->GetObjectSound(id, 1), 5);
    EXPECT_TRUE(g_pObjectManager->IsObjectTextShown(id, 0));
    EXPECT_TRUE(g_pObjectManager->IsObjectTextShown(id, 1));
}

TEST_F(MindMapTest, AddWordRefusesAFullListAndEntriesOutsideTheLesson) {
    // The lesson has the entries 0 to 2, so 3 is the first one past its end. Either refusal leaves
    // the count alone and writes -1 as the row; the row argument may be left out.
    MakeList(3);
    int added = 7;
    EXPECT_EQ(g_pMindMapManager->AddWord(3, &added), -1);
    EXPECT_EQ(added, -1);
    EXPECT_EQ(g_pMindMapManager->AddWord(-1), -1);
    EXPECT_EQ(list->nWordCount, 3);
    // Fills the remaining rows. Entry 0 is valid, so the refusal that follows can come only from
    // the full list.
    for (int row = 3; row < kMaxListWords; ++row) AddWordRow(*list, row, 0, {0, 0, 30});
    EXPECT_EQ(g_pMindMapManager->AddWord(0), -1);
    EXPECT_EQ(list->nWordCount, kMaxListWords);
}

TEST_F(MindMapTest, AWordOrShapeWhoseObjectCannotBeMadeLeavesItsRowFree) {
    MakeList(1);
    const SceneObjectRow filler = SceneObjectRow::Of(list->words[0]);
    // Uses up the object slots until a create is refused. The bound on i ends the loop even if the
    // manager never refused. The list itself still has free rows, so the failure below comes from
    // the object and not from the list.
    for (int i = 0; i <= kMaxSceneObjects && g_pObjectManager->CreateWordObject(filler, u"x", u"x") >= 0; ++i) {}
    int added = 7;
    EXPECT_EQ(g_pMindMapManager->AddWord(0, &added), -1);
    EXPECT_EQ(added, -1);
    // Row 1 is the first free one and would have been taken; neither its flag nor the count may
    // change when no object stands behind it.
    EXPECT_EQ(list->words[1].bUsed, 0);
    EXPECT_EQ(list->nWordCount, 1);
    int id = 7;
    added = 7;
    EXPECT_FALSE(g_pMindMapManager->AddShape(u"cube", u"", &id, &added));
    EXPECT_EQ(id, -1);
    EXPECT_EQ(added, -1);
    EXPECT_EQ(list->models[0].bUsed, 0);
    EXPECT_EQ(list->nModelCount, 0);
}

TEST_F(MindMapTest, AddShapeKeepsItsShownScaleAndBoundedNamesInTheRow) {
    MakeList(1);
    // Row 0 is marked used by hand, so the shape has to go to row 1.
    list->models[0].bUsed = 1;
    list->nModelCount = 1;
    const std::u16string longName(100, u'p');
    int id = -5, added = -1;
    ASSERT_TRUE(g_pMindMapManager->AddShape(u"cube", longName.c_str(), &id, &added));
    EXPECT_GE(id, 0);
    EXPECT_EQ(added, 1);
    const ListModelRow& row = list->models[1];
    EXPECT_EQ(row.bUsed, 1);
    EXPECT_EQ(std::u16string(row.szMeshName), u"cube");
    // The 100 characters are cut to one less than the field width, which leaves room for the
    // terminator.
    EXPECT_EQ(WideLength(row.szPictureName), static_cast<size_t>(kModelNameWidth - 1));
    EXPECT_FLOAT_EQ(row.scale.x, 0.5f);
    EXPECT_EQ(list->nModelCount, 2);
    // With no row free the call fails, and both outputs, which still hold the values of the last
    // success, are set to -1.
    for (int i = 2; i < kMaxListModels; ++i) list->models[i].bUsed = 1;
    list->nModelCount = kMaxListModels;
    EXPECT_FALSE(g_pMindMapManager->AddShape(u"cube", u"", &id, &added));
    EXPECT_EQ(id, -1);
    EXPECT_EQ(added, -1);
}

// --- speaking and the export, with recordings ---

constexpr int kToneFrames = sound_fixture::SpokenTones::kToneFrames;

// A plain global, because the clock is passed as a bare function and cannot carry state. Time
// moves only when a test adds to it, so playback does not depend on the speed of the machine.
uint32_t g_SpeechClockMs = 0;
uint32_t SpeechClock() { return g_SpeechClockMs; }

// Lesson entry i has the recordings 2i and 2i + 1, tones in ogg/words.ogg; a headless device.
class MindMapSpeechTest : public MindMapTest {
protected:
    // The base fixture comes first, since MakeList needs its managers. Six tones cover three
    // entries with two recordings each. The wrapper matters because a failed assertion inside
    // Start would return from Start alone and let the test go on.
    void SetUp() override {
        MindMapTest::SetUp();
        MakeList(3);
        g_SpeechClockMs = 0;
        ASSERT_NO_FATAL_FAILURE(tones.Start(6, &SpeechClock));
    }
    void TearDown() override {
        tones.Stop();
        MindMapTest::TearDown();
    }

    // Advances the speech clock frame by frame and notes each change of the highlighted word.
    std::vector<int> HighlightsOver(int frames) {
        // Each frame adds 20 ms, and the speech is updated before the mind map so that the manager
        // sees this frame's playback state. Frames with nothing lit are dropped and repeats of the
        // same word are joined, so the result is the order of the words and not their duration; an
        // empty result means that no word was lit in any frame.
        std::vector<int> seen;
        for (int f = 0; f < frames; ++f) {
            g_SpeechClockMs += 20;
            tones.Speech().Update();
            g_pMindMapManager->Update(5);
            int lit = -1;
            for (int id = 0; id < 3; ++id) {
                if (g_pObjectManager->IsHighlighted(id)) lit = id;
            }
            if (lit != -1 && (seen.empty() || seen.back() != lit)) seen.push_back(lit);
        }
        return seen;
    }

    sound_fixture::SpokenTones tones;
};

TEST_F(MindMapSpeechTest, PlayAllSpeaksTheListInSlotOrderAndStartsAgainUntilStopped) {
    // Play-all is refused until it has been enabled, even with a list ready to play.
    EXPECT_FALSE(g_pMindMapManager->PlayAllInTurn()) << "play-all is not allowed yet";
    g_pMindMapManager->EnablePlayAll(true);
    ASSERT_TRUE(g_pMindMapManager->PlayAllInTurn());
    EXPECT_TRUE(tones.Speech().IsPlaying(0));
    const std::vector<int> lit = HighlightsOver(45);
    // Must be an assertion that stops the test, as the next line reads six elements from the
    // vector.
    ASSERT_GE(lit.size(), 6u);
    EXPECT_EQ(std::vector<int>(lit.begin(), lit.begin() + 6), (std::vector<int>{0, 1, 2, 0, 1, 2}));
    g_pMindMapManager->StopPlaying();
    EXPECT_TRUE(tones.Speech().IsIdle());
    EXPECT_FALSE(g_pMindMapManager->IsPlayingAll());
    EXPECT_TRUE(HighlightsOver(20).empty()) << "nothing is spoken or lit after Stop";
}

TEST_F(MindMapSpeechTest, PlayAllLeavesOutAWordWithoutRecordingAndKeepsTheHighlightInStep) {
    // Entry 1 loses its first recording. The scene must be built again afterwards, because the
    // objects of an already built list would keep the sound they were given before.
    g_LessonData.phrases[1].nSound[0] = 1500;  // no such sound row
    g_Globals.InvalidateBuiltList();
    ASSERT_TRUE(g_Globals.BuildListScene());
    g_pMindMapManager->EnablePlayAll(true);
    ASSERT_TRUE(g_pMindMapManager->PlayAllInTurn());
    EXPECT_EQ(g_pMindMapManager->GetPlayOrderCount(), 2);
    const std::vector<int> lit = HighlightsOver(30);
    ASSERT_GE(lit.size(), 4u);
    EXPECT_EQ(std::vector<int>(lit.begin(), lit.begin() + 4), (std::vector<int>{0, 2, 0, 2}));
}

TEST_F(MindMapSpeechTest, PlayAllFollowsARecordingThatVanishedAfterItWasQueued) {
    g_pMindMapManager->EnablePlayAll(true);
    // Word 1's recording lives in its own file, removed once the queue is made.
    sound_fixture::WriteOgg("ogg/gone.ogg", sound_fixture::Tone(kToneFrames, 1000.0));
    // Sound row 2 is the first recording of word 1, since entry i starts at 2i. The file has to
    // exist while the queue is made and be gone before its turn comes, so the removal must stay
    // after PlayAllInTurn.
    sound_fixture::SetRow(2, "gone", 0, kToneFrames);
    ASSERT_TRUE(g_pMindMapManager->PlayAllInTurn());
    std::filesystem::remove("ogg/gone.ogg");
    const std::vector<int> lit = HighlightsOver(40);
    ASSERT_GE(lit.size(), 3u);
    EXPECT_EQ(lit[0], 0);
    EXPECT_EQ(lit[1], 2) << "the highlight must not stay on the word that was passed over";
}

TEST_F(MindMapSpeechTest, PlayWordSpeaksTheOptionsVoiceAndClearsItsHighlightWhenDone) {
    g_OptionsData.bVoice = 0;  // recording 1
    ASSERT_TRUE(g_pMindMapManager->PlayWord(2, true));
    // Word 2 has the recordings 4 and 5, and this voice setting picks the second.
    EXPECT_TRUE(tones.Speech().IsPlaying(5));
    EXPECT_TRUE(g_pObjectManager->IsHighlighted(2));
    EXPECT_EQ(g_nSpokenWordId, 2);
    // Runs 400 ms of frames, long enough for the tone to end; the updates are what clear the
    // highlight and the spoken id.
    HighlightsOver(20);
    EXPECT_FALSE(g_pObjectManager->IsHighlighted(2));
    EXPECT_EQ(g_nSpokenWordId, -1);
    EXPECT_FALSE(g_pMindMapManager->PlayWord(-1, true));
    // 2400 is the first id past the object slots, whose last id is 2399.
    EXPECT_FALSE(g_pMindMapManager->PlayWord(2400, true));
}

TEST_F(MindMapSpeechTest, ListWaveHoldsEveryWordWithItsSilenceAfterIt) {
    ASSERT_TRUE(g_pMindMapManager->SaveListAsWave(u"list.wav"));
    const std::vector<uint8_t> bytes = testing_support::ReadBytes("list.wav");
    ASSERT_GT(bytes.size(), 44u);
    // In the 44 byte header the length of the samples stands at byte 40. Each word adds its tone
    // at four bytes a frame and 20 * 8192 = 163840 bytes of silence, the last word included. The
    // file size check then shows that nothing follows the samples.
    uint32_t dataSize = 0;
    std::memcpy(&dataSize, bytes.data() + 40, 4);
    EXPECT_EQ(dataSize, 3u * (kToneFrames * 4 + 20 * 8192));
    EXPECT_EQ(bytes.size(), 44u + dataSize);
}

TEST_F(MindMapSpeechTest, ListWaveFailsAndLeavesNoFileWhenThereIsNothingToExport) {
    // This setting speaks the first recording, so making nSound[0] invalid is enough to leave all
    // three words without sound.
    g_OptionsData.bVoice = 1;
    for (int i = 0; i < 3; ++i) g_LessonData.phrases[i].nSound[0] = 1500;  // every recording missing
    g_Globals.InvalidateBuiltList();
    ASSERT_TRUE(g_Globals.BuildListScene());
    EXPECT_FALSE(g_pMindMapManager->SaveListAsWave(u"none.wav"));
    list->nWordCount = 0;
    EXPECT_FALSE(g_pMindMapManager->SaveListAsWave(u"empty.wav"));
    // Looks for "wav" anywhere in a name, not only the two names asked for, so a partly written
    // file under a longer name is found as well.
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        EXPECT_EQ(entry.path().filename().string().find("wav"), std::string::npos) << entry.path();
    }
}

}  // namespace
