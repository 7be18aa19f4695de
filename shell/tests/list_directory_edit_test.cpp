#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tests/learning_data_fixture.h"
#include "shell/list_directory_edit.h"

namespace {

using ListDirectoryEditTest = LearningDataTest;

std::u16string W(const char* text) { return Utf8ToWide(text); }

// Names the dialog takes and whether a new list may have them, over a directory holding "Saludos".
struct NameCase {
    const char* name;
    std::u16string typed;
    bool accepted;
    size_t keptLength;
};

class NewListNameTest : public LearningDataTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NewListNameTest, TheDialogCutsAtTheFieldWidthAndTheRestIsChecked) {
    AddList(g_LessonData, 0, "Saludos");
    const NameCase& c = GetParam();
    const std::u16string name = TakeListName(c.typed);
    EXPECT_EQ(name.size(), c.keptLength);
    int entry = -1;
    const NewListResult result = CreateList(name, &entry);
    EXPECT_EQ(result == NewListResult::kCreated, c.accepted);
    EXPECT_EQ(g_LessonData.directory.nListCount, c.accepted ? 2 : 1);
    if (c.accepted) {
        EXPECT_EQ(std::u16string(g_LessonData.directory.szNames[entry]), name);
        // Whatever the name, the list's file is named by its number.
        EXPECT_EQ(std::string(g_LessonData.directory.szFileNames[entry]), std::to_string(entry));
        EXPECT_EQ(g_OptionsData.nCurrentList, entry);
    } else {
        EXPECT_EQ(result, NewListResult::kInvalidName);
        EXPECT_EQ(g_LessonData.directory.bPresent[1], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, NewListNameTest,
    ::testing::Values(NameCase{"Plain", u"Comida", true, 6}, NameCase{"Empty", u"", false, 0},
                      NameCase{"ExactDuplicate", u"Saludos", false, 7},
                      NameCase{"DiffersOnlyInCase", u"saludos", true, 7},
                      NameCase{"AtTheFieldWidth", std::u16string(72, u'a'), true, 72},
                      NameCase{"OverTheFieldWidthIsCut", std::u16string(73, u'b'), true, 72},
                      NameCase{"ControlCharacter", u"Co\nmida", false, 7},
                      NameCase{"PathLikeStaysAName", u"../../etc/passwd", true, 16}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(ListDirectoryEditTest, ANewListTakesEntrySlotAndFileOfOneNumberAndIsEmpty) {
    AddList(g_LessonData, 0, "Saludos");
    AddList(g_LessonData, 2, "Casa");
    g_ListRecords[1].nWordCount = 7;  // left over from a list deleted before
    g_ListRecords[1].words[3].bUsed = 1;
    g_Globals.SetBuiltListSlot(1);
    int entry = -1;
    ASSERT_EQ(CreateList(W("Comida"), &entry), NewListResult::kCreated);
    EXPECT_EQ(entry, 1);
    EXPECT_EQ(g_LessonData.directory.nSlot[1], 1);
    EXPECT_STREQ(g_LessonData.directory.szFileNames[1], "1");
    EXPECT_EQ(g_ListRecords[1].bUsed, 1);
    EXPECT_EQ(g_ListRecords[1].nWordCount, 0);
    EXPECT_EQ(g_ListRecords[1].words[3].bUsed, 0);
    EXPECT_EQ(g_ListRecords[1].words[3].colour[1], kNewListColour1);
    EXPECT_EQ(g_ListRecords[1].newWordColour[0], kNewListColour0);
    // The scene built from the old record must not be taken for the new list's.
    EXPECT_EQ(g_Globals.GetBuiltListSlot(), -1);
    EXPECT_EQ(g_LessonData.directory.nListCount, 3);
}

TEST_F(ListDirectoryEditTest, ANewListNeverSharesTheSlotOfAPresentList) {
    // A present list whose record slot is another entry's number (as a master may hold), and a present list
    // whose file was missing (its record never filled).
    AddList(g_LessonData, 0, "Saludos");
    g_LessonData.directory.nSlot[0] = 1;
    AddList(g_LessonData, 2, "Casa");
    int entry = -1;
    ASSERT_EQ(CreateList(W("Comida"), &entry), NewListResult::kCreated);
    EXPECT_EQ(entry, 3);
    EXPECT_STREQ(g_LessonData.directory.szFileNames[3], "3");
}

TEST_F(ListDirectoryEditTest, AFullDirectoryRefusesANewListAndChangesNothing) {
    for (int i = 0; i < kMaxLists; ++i) AddList(g_LessonData, i, ("List " + std::to_string(i)).c_str());
    const ListDirectory before = g_LessonData.directory;
    int entry = -1;
    EXPECT_EQ(CreateList(W("One more"), &entry), NewListResult::kDirectoryFull);
    EXPECT_EQ(entry, -1);
    EXPECT_EQ(std::memcmp(&before, &g_LessonData.directory, sizeof(before)), 0);
}

TEST_F(ListDirectoryEditTest, DeletingFreesTheRecordKeepsOthersAndRefusesTheLastList) {
    AddList(g_LessonData, 0, "Saludos");
    AddList(g_LessonData, 1, "Casa");
    g_ListRecords[0].bUsed = 1;
    g_ListRecords[0].nWordCount = 4;
    g_ListRecords[1].bUsed = 1;
    g_ListRecords[1].nWordCount = 9;
    g_ListRecords[1].nModelCount = 2;
    g_Globals.SetBuiltListSlot(1);
    ASSERT_TRUE(CanDeleteAList());
    DeleteList(1);
    EXPECT_EQ(g_LessonData.directory.bPresent[1], 0);
    EXPECT_EQ(g_LessonData.directory.nListCount, 1);
    EXPECT_EQ(g_ListRecords[1].bUsed, 0);
    EXPECT_EQ(g_ListRecords[1].nWordCount, 0);
    EXPECT_EQ(g_ListRecords[1].nModelCount, 0);
    EXPECT_EQ(g_ListRecords[0].nWordCount, 4);
    EXPECT_EQ(g_Globals.GetBuiltListSlot(), -1);
    EXPECT_FALSE(CanDeleteAList());

    // Deleting the current list and then making a new one: the new list is empty, not the old one again.
    int entry = -1;
    ASSERT_EQ(CreateList(W("Nueva"), &entry), NewListResult::kCreated);
    EXPECT_EQ(entry, 1);
    EXPECT_EQ(g_ListRecords[1].nWordCount, 0);
}

TEST_F(ListDirectoryEditTest, TheLastListCountsPresentEntriesNotAStoredCount) {
    AddList(g_LessonData, 0, "Saludos");
    g_LessonData.directory.nListCount = 5;  // a master's count that disagrees with its entries
    EXPECT_FALSE(CanDeleteAList());
}

TEST_F(ListDirectoryEditTest, RowsSortIgnoringCaseAndTheSearchStartsAfterTheFirstRow) {
    AddList(g_LessonData, 0, "casa");
    AddList(g_LessonData, 1, "Animales");
    AddList(g_LessonData, 2, "Casa");
    AddList(g_LessonData, 3, "b_uno");
    AddList(g_LessonData, 4, "bano");
    const std::vector<std::u16string> rows = SortedListRows();
    const std::vector<std::u16string> expected = {u"Animales", u"b_uno", u"bano", u"casa", u"Casa"};
    EXPECT_EQ(rows, expected);
    // Exact names find their own entry; the box's search ignores case and wraps from after row 0.
    EXPECT_EQ(FindListEntry(u"Casa"), 2);
    EXPECT_EQ(FindListEntry(u"CASA"), -1);
    EXPECT_EQ(FindRowNoCase(rows, u"CASA", 0), 3);
    EXPECT_EQ(FindRowNoCase(rows, u"animales", 0), 0);
    EXPECT_EQ(FindRowNoCase(rows, u"casa", 3), 4);
    EXPECT_EQ(FindRowNoCase(rows, u"nada", 0), -1);
}

TEST_F(ListDirectoryEditTest, RenamingChecksTheNameLikeANewOne) {
    AddList(g_LessonData, 0, "Saludos");
    AddList(g_LessonData, 1, "Casa");
    EXPECT_FALSE(RenameList(1, u"Saludos"));
    EXPECT_FALSE(RenameList(1, u""));
    EXPECT_FALSE(RenameList(5, u"Nada"));
    EXPECT_TRUE(RenameList(1, u"Mi casa"));
    EXPECT_EQ(std::u16string(g_LessonData.directory.szNames[1]), u"Mi casa");
    EXPECT_EQ(std::u16string(g_LessonData.directory.szNames[0]), u"Saludos");
}

}  // namespace
