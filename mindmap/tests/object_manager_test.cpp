// The object manager without a device: slots, deletion and the list's counts, selection and the hover
// queries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mindmap/info_field.h"
#include "mindmap/object_manager.h"
#include "mindmap/tests/scene_test_support.h"

// The info field the manager writes to: recorded here in place of the main frame, for every test of the
// list scene alone.
namespace {
// The starting text is one the manager never writes here, which makes a call without any write
// visible.
std::u16string g_InfoText = u"untouched";
// Copies the text, so the recorded string stays valid after the caller's buffer is gone.
void RecordInfoText(const char16_t* text, uint32_t) { g_InfoText = text; }

struct RecordedInfoField : ::testing::Environment {
    // A null result means that the connection was made. An environment is set up once, before the
    // first test of the program, and taken down after the last.
    void SetUp() override { ASSERT_EQ(ConnectInfoFieldServices({&RecordInfoText}), nullptr); }
    void TearDown() override { DisconnectInfoFieldServices(); }
};
// Registered while globals are initialised, before main runs the tests. GoogleTest takes ownership
// of the object, so it must not be deleted here.
const auto* const kRecordedInfoField = ::testing::AddGlobalTestEnvironment(new RecordedInfoField);
}  // namespace

namespace {

using namespace scene_test;

class ObjectManagerTest : public ::testing::Test {
protected:
    // The shared scene state, with the selected id in it, outlives the manager of one test, so it
    // is reset before each.
    void SetUp() override {
        SetLesson({{u"uno", u"one"}, {u"dos", u"two"}});
        list = &MakeCurrentList();
        SceneObjects() = SceneObjectShared{};
    }

    // The modulo keeps the row inside the list's table when a script creates more objects than
    // there are rows. Several objects may then share a row, which does not matter for the ids they
    // get.
    int CreateWord(int row) {
        ListWordRow& w = AddWordRow(*list, row % kMaxListWords, 0, {0, 0, 30});
        return objects.CreateWordObject(SceneObjectRow::Of(w), u"uno", u"one");
    }

    CObjectManager objects;
    ListRecord* list = nullptr;
};

// A script of creates and deletes with the id each create must give.
struct SlotStep {
    // The meaning of the next two fields depends on this: a single create and a delete of
    // everything ignore the value, and both kinds of delete ignore the expected id.
    enum Kind { kCreate, kCreateMany, kDelete, kDeleteAll } kind;
    int value;     // the id to delete, or how many to create
    int expected;  // the id the (last) create gives
};

struct SlotCase {
    const char* name;
    std::vector<SlotStep> steps;
};

// Prints the case name in failure messages instead of the bytes of the struct.
void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }

class FreeSlotRuleTest : public ObjectManagerTest, public ::testing::WithParamInterface<SlotCase> {};

// The search goes on from the last id given. After 0, 1, 2 and the deletion of 1 the next id is 3.
// With 0 to 2398 given and 10 deleted, the next ids are 2399, then 10 after wrapping, then -1.
// Once a create has been refused, deleting a single object does not help: after 5 is deleted the
// answer is still -1, and only DeleteAll starts the ids at 0 again.
INSTANTIATE_TEST_SUITE_P(
    Scripts, FreeSlotRuleTest,
    ::testing::Values(
        SlotCase{"FreedSlotWaitsForTheSearch",
                 {{SlotStep::kCreateMany, 3, 2}, {SlotStep::kDelete, 1, 0}, {SlotStep::kCreate, 0, 3}}},
        SlotCase{"SearchWrapsAroundToAFreedSlot",
                 {{SlotStep::kCreateMany, 2399, 2398},
                  {SlotStep::kDelete, 10, 0},
                  {SlotStep::kCreate, 0, 2399},
                  {SlotStep::kCreate, 0, 10},
                  {SlotStep::kCreate, 0, -1}}},
        SlotCase{"FullSlotsStayFullUntilEverythingIsDeleted",
                 {{SlotStep::kCreateMany, 2400, 2399},
                  {SlotStep::kCreate, 0, -1},
                  {SlotStep::kDelete, 5, 0},
                  {SlotStep::kCreate, 0, -1},
                  {SlotStep::kDeleteAll, 0, 0},
                  {SlotStep::kCreate, 0, 0},
                  {SlotStep::kCreate, 0, 1}}}),
    [](const ::testing::TestParamInfo<SlotCase>& param) { return std::string(param.param.name); });

TEST_P(FreeSlotRuleTest, GivesTheExpectedIds) {
    // Counts the creates over all steps, refused ones included, and serves only to choose a row;
    // it is not the expected id.
    int created = 0;
    for (const SlotStep& step : GetParam().steps) {
        switch (step.kind) {
            case SlotStep::kCreate:
                EXPECT_EQ(CreateWord(created++), step.expected);
                break;
            case SlotStep::kCreateMany: {
                int last = -2;
                for (int i = 0; i < step.value; ++i) last = CreateWord(created++);
                EXPECT_EQ(last, step.expected);
                break;
            }
            case SlotStep::kDelete:
                EXPECT_TRUE(objects.DeleteObject(step.value));
                break;
            case SlotStep::kDeleteAll:
                objects.DeleteAll();
                break;
        }
    }
}

TEST_F(ObjectManagerTest, DeletingKeepsTheListCountsAndTheSelectionRight) {
    ListWordRow& w = AddWordRow(*list, 0, 0, {0, 0, 30});
    ListModelRow& m = AddModelRow(*list, 0, u"missing", u"", {0, 0, 30}, {0.5f, 0.5f, 0.5f});
    ASSERT_EQ(list->nWordCount, 1);
    ASSERT_EQ(list->nModelCount, 1);
    const int word = objects.CreateWordObject(SceneObjectRow::Of(w), u"uno", u"one");
    const int shape = objects.CreateShapeObject(SceneObjectRow::Of(m), u"missing", u"");
    // Row 1 was never added to the list, so this object exists without being part of the word
    // count. Deleting it later tries to lower a count that is already 0.
    const int second = objects.CreateWordObject(SceneObjectRow::Of(list->words[1]), u"dos", u"two");
    objects.Select(word);

    EXPECT_TRUE(objects.DeleteObject(word));
    EXPECT_EQ(list->nWordCount, 0);
    EXPECT_EQ(w.bUsed, 0);
    int selected = 7;
    // Deleting the selected object also clears the selection: the query answers false and
    // overwrites the 7 with -1.
    EXPECT_FALSE(GetSelectedObjectId(&selected));
    EXPECT_EQ(selected, -1);

    // A shape whose model never loaded is gone all the same, its row freed, but reports no removal.
    EXPECT_FALSE(objects.DeleteObject(shape));
    EXPECT_EQ(objects.GetObject(shape), nullptr);
    EXPECT_EQ(list->nModelCount, 0);
    EXPECT_EQ(m.bUsed, 0);

    // The count never goes below zero.
    EXPECT_TRUE(objects.DeleteObject(second));
    EXPECT_EQ(list->nWordCount, 0);

    // A negative id, the first id past the slots, one far outside, and one whose object is already
    // deleted.
    for (int bad : {-1, 2400, 123456, word}) EXPECT_FALSE(objects.DeleteObject(bad)) << bad;
}

TEST_F(ObjectManagerTest, HoverQueriesTakeTheLowestIdAndSkipHiddenWords) {
    const int a = CreateWord(0);
    const int b = CreateWord(1);
    const int c = CreateWord(2);
    for (int id : {a, b, c}) objects.GetObject(id)->SetUnderMouse(true);
    // Both sides of the lowest id are hidden, so the query passes over it to the next word
    // although its flag is set.
    objects.ShowObjectText(a, false, 0);
    objects.ShowObjectText(a, false, 1);

    int id = -5;
    EXPECT_TRUE(objects.GetHoveredWord(&id));
    EXPECT_EQ(id, b);
    int sound = 0;
    // The sound is stored for side 1 and asked for on side 1; the query gives the id of the word
    // along with it.
    objects.SetObjectSound(b, 42, 1);
    EXPECT_TRUE(objects.GetHoveredWordSound(1, &sound, &id));
    EXPECT_EQ(sound, 42);
    EXPECT_EQ(id, b);

    // Out of view, the last under-mouse flag still counts for objects but not for the sound query.
    objects.GetObject(b)->SetUnderMouse(false);
    // Now only the hidden word is still flagged, which leaves nothing to find, and the outputs
    // fall to -1.
    objects.GetObject(c)->SetUnderMouse(false);
    EXPECT_FALSE(objects.GetHoveredWordSound(0, &sound, &id));
    EXPECT_EQ(sound, -1);
    EXPECT_FALSE(objects.GetHoveredObject(&id));
    EXPECT_EQ(id, -1);
}

TEST_F(ObjectManagerTest, WordIterationVisitsWordsInSlotOrder) {
    const int a = CreateWord(0);
    // The shape takes the slot between the two words, so the iteration has to step over it.
    ListModelRow& m = AddModelRow(*list, 0, u"missing", u"", {0, 0, 30}, {0.5f, 0.5f, 0.5f});
    objects.CreateShapeObject(SceneObjectRow::Of(m), u"missing", u"");
    const int b = CreateWord(1);
    std::vector<int> seen;
    int id = -1;
    // The id is both the position and the result: NextWord reads the last word from it and writes
    // the following one.
    for (bool more = objects.FirstWord(&id); more; more = objects.NextWord(&id)) seen.push_back(id);
    EXPECT_EQ(seen, (std::vector<int>{a, b}));
}

TEST_F(ObjectManagerTest, SelectionAndInfoFieldAnswerBadIdsWithoutTouchingAnything) {
    const int a = CreateWord(0);
    objects.Select(a);
    int id = -1;
    EXPECT_TRUE(objects.GetSelection(0, &id));
    EXPECT_EQ(id, a);
    EXPECT_FALSE(objects.GetSelection(1, &id));
    objects.Select(77);  // an empty slot changes nothing
    EXPECT_TRUE(objects.GetSelection(0, &id));
    EXPECT_EQ(id, a);
    objects.DeselectAll();
    EXPECT_FALSE(objects.GetSelection(0, &id));
    EXPECT_EQ(id, -1);

    g_InfoText = u"untouched";
    // An id past the slots and an empty slot both leave the field as it was, whereas -1 further
    // down empties it.
    objects.ShowSide1TextInInfo(2400);
    objects.ShowSide1TextInInfo(99);
    EXPECT_EQ(g_InfoText, u"untouched");
    objects.ShowSide1TextInInfo(a);
    EXPECT_EQ(g_InfoText, u"one");
    objects.ShowSide0TextInInfo(-1);
    EXPECT_EQ(g_InfoText, u"");
}

struct SelectedIdCase {
    // The shared id as it is stored, then the value the query writes, then whether it reports a
    // selected object.
    int stored;
    int written;
    bool names;
};

class SelectedIdTest : public ::testing::TestWithParam<SelectedIdCase> {};

// -1 is handed on as it is, while 2400 and -7 are written as 0. Since 0 is also a real id, a
// caller has to go by the returned flag and not by the number.
INSTANTIATE_TEST_SUITE_P(Ids, SelectedIdTest,
                         ::testing::Values(SelectedIdCase{-1, -1, false}, SelectedIdCase{0, 0, true},
                                           SelectedIdCase{2399, 2399, true}, SelectedIdCase{2400, 0, false},
                                           SelectedIdCase{-7, 0, false}));

TEST_P(SelectedIdTest, NamesAnObjectOnlyInsideTheSlots) {
    SceneObjects().selectedId = GetParam().stored;
    int id = 12345;
    EXPECT_EQ(GetSelectedObjectId(&id), GetParam().names);
    EXPECT_EQ(id, GetParam().written);
    EXPECT_EQ(SceneObjects().selectedId, GetParam().stored);  // the shared id itself stays
    // This class has no fixture that resets the shared state, so the test puts it back itself.
    SceneObjects() = SceneObjectShared{};
}

}  // namespace

namespace {

// The drag settings are kept as given: the colour packed as ARGB from its r, g, b, a order.
TEST(ObjectManagerDragSettings, AreKeptAndPackedAsARGB) {
    CObjectManager manager;
    // The arguments come as r, g, b, a, and the alpha moves to the top byte: 0x44, then 0x11,
    // 0x22, 0x33.
    manager.SetDragColour(0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(manager.GetDragColour(), 0x44112233u);
    manager.SetDragValue(-7);
    EXPECT_EQ(manager.GetDragValue(), -7);
    manager.EmptyHook();
    // These three stay at 0 although the drag value was set to -7.
    EXPECT_EQ(manager.GetDragValueA(), 0.0f);
    EXPECT_EQ(manager.GetDragValueB(), 0.0f);
    EXPECT_EQ(manager.GetDragValueC(), 0.0f);
}

}  // namespace

namespace {

TEST_F(ObjectManagerTest, TheSecondPositionQueryGivesTheRowsPosition) {
    ListWordRow& w = AddWordRow(*list, 0, 0, {1.5f, -2, 30});
    const int id = objects.CreateWordObject(SceneObjectRow::Of(w), u"uno", u"one");
    // The zeros differ from all three expected coordinates, so an output that is not written
    // fails. The values are exact in a float, which allows a plain comparison.
    float x = 0, y = 0, z = 0;
    objects.GetObjectPosition2(id, &x, &y, &z);
    EXPECT_EQ(x, 1.5f);
    EXPECT_EQ(y, -2.0f);
    EXPECT_EQ(z, 30.0f);
}

}  // namespace
