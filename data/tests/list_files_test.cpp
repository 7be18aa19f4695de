/*
 * Checks how list files travel between the lists folder and g_ListRecords, and how the current
 * list is chosen. A test marks entries present with AddList, puts files on disk, then calls
 * LoadLists and looks at the records or at what SaveLists writes. The entries must be added before
 * the load, because the directory in g_LessonData decides which lists it handles. The later tests
 * leave the files aside and work on the directory and nCurrentList alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "data/tests/learning_data_fixture.h"

using testing_support::Exists;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

// A valid list record with noise in every field that no operation checks.
std::vector<uint8_t> MakeListFile(unsigned seed) {
    // Being static, the record outlives the call, but the noise overwrites all its bytes first.
    // The same seed therefore gives the same file again, which lets a test rebuild its expected
    // bytes.
    static ListRecord record;
    FillWithNoise(record, seed);
    // These fields are set after the noise, which would otherwise leave random counts and names
    // without a terminator, and the load would take the file for a damaged one.
    record.nWordCount = 30;
    record.nModelCount = 12;
    record.bUsed = 1;
    for (ListModelRow& row : record.models) {
        WideCopy(row.szMeshName, kModelNameWidth, u"cube");
        WideCopy(row.szPictureName, kModelNameWidth, u"perro.bmp");
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(bytes, bytes + sizeof(record));
}

}  // namespace

using ListFilesTest = LearningDataTest;

TEST_F(ListFilesTest, RoundTripIsByteExact) {
    AddList(g_LessonData, 0, "Saludos");
    AddList(g_LessonData, 7, "Comida");
    const auto first = MakeListFile(1);
    const auto second = MakeListFile(2);
    WriteBytes("lists/0", first);
    WriteBytes("lists/7", second);

    g_Globals.LoadLists();
    // With the files gone, the bytes compared below can only come from SaveLists.
    std::filesystem::remove("lists/0");
    std::filesystem::remove("lists/7");
    ASSERT_TRUE(g_Globals.SaveLists());

    EXPECT_EQ(ReadBytes("lists/0"), first);
    EXPECT_EQ(ReadBytes("lists/7"), second);
    // Only present lists are written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("lists"), {}), 2);
}

TEST_F(ListFilesTest, AFileShorterThanARecordLoadsAsAnEmptyList) {
    // The counts of a cut-short file would name rows it does not hold.
    for (size_t size : {size_t{0}, size_t{100}, sizeof(ListRecord) - 1}) {
        SCOPED_TRACE(size);
        // Clears what the previous size loaded, so each pass has to produce the empty list by
        // itself.
        std::memset(g_ListRecords, 0, sizeof(g_ListRecords));
        AddList(g_LessonData, 0, "Corta");
        auto bytes = MakeListFile(3);
        bytes.resize(size);
        WriteBytes("lists/0", bytes);
        g_Globals.LoadLists();
        const ListRecord& record = g_ListRecords[0];
        EXPECT_EQ(record.bUsed, 1);
        EXPECT_EQ(record.nWordCount, 0);
        EXPECT_EQ(record.nModelCount, 0);
        // The record was zeroed before the load, so a nonzero colour shows that the load fills in
        // defaults instead of just leaving the record alone.
        EXPECT_EQ(record.newWordColour[1], 0xFF00FF00u);
        EXPECT_EQ(record.words[0].colour[1], 0xFF00FF00u);
    }
}

TEST_F(ListFilesTest, CountsAndNamesOutOfBoundsMakeAFileDamaged) {
    AddList(g_LessonData, 0, "Rota");
    std::vector<uint8_t> bytes(sizeof(ListRecord), 0x42);  // names without terminators
    auto* record = reinterpret_cast<ListRecord*>(bytes.data());
    // One count is too high and the other negative, so both ends of the range are covered. The
    // used flag holds 0x42 bytes as well, so the 1 expected below must be set by the load.
    record->nWordCount = 51;
    record->nModelCount = -20;
    WriteBytes("lists/0", bytes);

    g_Globals.LoadLists();
    // Nothing of it is used: this session has an empty list, and the file is kept under another name.
    const ListRecord& loaded = g_ListRecords[0];
    EXPECT_EQ(loaded.bUsed, 1);
    EXPECT_EQ(loaded.nWordCount, 0);
    EXPECT_EQ(loaded.nModelCount, 0);
    EXPECT_EQ(testing_support::ReadBytes("lists/0.damaged"), bytes);
}

TEST_F(ListFilesTest, FileNamesThatAreNotPlainNamesAreNeverOpened) {
    std::filesystem::create_directories("outside");
    const char* names[] = {"../evil", "a/b", "..", ".", "", "x\\y"};
    int entry = 0;
    for (const char* name : names) {
        AddList(g_LessonData, entry, "Mala");
        // The whole field is zeroed first because the copy below leaves out the terminator. For
        // the empty name nothing is copied and the field stays all zero.
        std::memset(g_LessonData.directory.szFileNames[entry], 0, kListFileNameWidth);
        std::memcpy(g_LessonData.directory.szFileNames[entry], name, std::strlen(name));
        ++entry;
    }
    WriteBytes("outside/x", MakeListFile(4));
    // On Linux a backslash is an ordinary character, so this file really exists under the listed
    // name. Opening it would give a word count of 30 instead of 0.
    WriteBytes("lists/x\\y", MakeListFile(5));

    g_Globals.LoadLists();
    for (int i = 0; i < entry; ++i) {
        SCOPED_TRACE(names[i]);
        // Treated as a present list whose file is missing: an empty list.
        EXPECT_EQ(g_ListRecords[i].bUsed, 1);
        EXPECT_EQ(g_ListRecords[i].nWordCount, 0);
    }
    EXPECT_FALSE(g_Globals.SaveLists());
    // This is where lists/../evil would end up if the name were joined to the folder unchecked.
    EXPECT_FALSE(Exists("evil"));
    EXPECT_FALSE(Exists("a"));
    EXPECT_EQ(ReadBytes("outside/x"), MakeListFile(4));
}

TEST_F(ListFilesTest, PresentListWithoutAFileBecomesAnEmptyList) {
    AddList(g_LessonData, 3, "Perdida");
    g_Globals.LoadLists();
    const ListRecord& record = g_ListRecords[3];
    EXPECT_EQ(record.bUsed, 1);
    EXPECT_EQ(record.newWordColour[0], 0xFFFFFFFFu);
    EXPECT_EQ(record.newWordColour[1], 0xFF00FF00u);
    EXPECT_EQ(record.words[0].colour[1], 0xFF00FF00u);
    EXPECT_EQ(record.models[0].colour[0], 0xFFFFFFFFu);
    EXPECT_EQ(record.nWordCount, 0);
}

TEST_F(ListFilesTest, NewListEntryAndSlotAreTheSameNumber) {
    // Entry 3 is present but its file is missing; entry 5 is the first free one. The new list must take
    // entry 5 and slot 5, never slot 3, or two lists would share one file.
    for (int i : {0, 1, 2, 3, 4}) AddList(g_LessonData, i, "Lista");
    for (int i : {0, 1, 2, 4}) WriteBytes("lists/" + std::to_string(i), MakeListFile(i + 10));
    g_Globals.LoadLists();
    EXPECT_EQ(g_Globals.FindNewListEntry(), 5);

    // Fills the remaining entries, so no free one is left and the search has to report -1.
    for (int i = 5; i < kMaxLists; ++i) AddList(g_LessonData, i, "Llena");
    EXPECT_EQ(g_Globals.FindNewListEntry(), -1);
}

TEST_F(ListFilesTest, CurrentListFallsBackToTheFirstPresentList) {
    struct Case {
        int current;
        std::vector<int> present;
        int expectedCurrent;
        bool valid;
    } cases[] = {
        {100, {4, 9}, 4, false},
        {-1, {4, 9}, 4, false},
        {9, {4, 9}, 9, true},
        {5, {4, 9}, 4, false},  // names an entry that is not present
        {0, {}, 0, false},
        {42, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        std::memset(&g_LessonData.directory, 0, sizeof(ListDirectory));
        for (int i : c.present) AddList(g_LessonData, i, "L");
        g_OptionsData.nCurrentList = c.current;
        // The result tells whether the number named a present list, not whether it changed: with
        // no lists, 0 stays 0 and still gives false. With 4 and 9 present, 5 goes back to 4, not
        // on to 9.
        EXPECT_EQ(g_Globals.ValidateCurrentList(), c.valid);
        EXPECT_EQ(g_OptionsData.nCurrentList, c.expectedCurrent);
    }

    std::memset(&g_LessonData.directory, 0, sizeof(ListDirectory));
    // With no list present the return value is 100 while the stored number becomes 0, so the two
    // differ here.
    EXPECT_EQ(g_Globals.SelectFirstList(), 100);
    EXPECT_EQ(g_OptionsData.nCurrentList, 0);
}

TEST_F(ListFilesTest, CurrentSlotIsTheEntrysSlotAndAlwaysInRange) {
    AddList(g_LessonData, 2, "Dos");
    AddList(g_LessonData, 6, "Seis");
    // A slot unlike its entry number shows that the slot is what comes back: entry 6 gives 11.
    // Once the slot is out of range, the entry number 6 serves instead.
    g_LessonData.directory.nSlot[6] = 11;
    g_OptionsData.nCurrentList = 6;
    EXPECT_EQ(g_Globals.GetCurrentListSlot(), 11);

    g_LessonData.directory.nSlot[6] = 250;  // edited in memory past its range
    EXPECT_EQ(g_Globals.GetCurrentListSlot(), 6);

    g_OptionsData.nCurrentList = 100;
    // Asking for the slot also repairs the selection: 100 names no present list, so entry 2, the
    // first one, becomes current.
    EXPECT_EQ(g_Globals.GetCurrentListSlot(), 2);
    EXPECT_EQ(g_OptionsData.nCurrentList, 2);
}
