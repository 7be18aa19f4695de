/*
 * Edits the learner's list directory in memory, where a list is an entry with a present flag, a
 * name, a file name and the slot of its record in g_ListRecords. Creating, renaming and deleting
 * check the entry or the name first and change nothing when they refuse. Creating and deleting
 * also recount the present lists and drop the built scene when it may show the affected slot.
 * Outside this code lists are picked by name, because the sorted rows carry no entry numbers.
 */
#include "shell/list_directory_edit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/list_record.h"
#include "data/options_data.h"
#include "data/wide_text.h"

namespace {

ListDirectory& Directory() { return g_LessonData.directory; }

std::u16string EntryName(int entry) {
    const char16_t* name = Directory().szNames[entry];
    return std::u16string(name, WideLength(name));
}

// Recounts the flags on each call, so nListCount can be set from it after a change. Only the value
// 1 means present.
int PresentCount() {
    int count = 0;
    for (int i = 0; i < kMaxLists; ++i) count += Directory().bPresent[i] == 1 ? 1 : 0;
    return count;
}

// A free entry whose record slot no present list uses: the new list gets entry, slot and file name of the
// same number, so it can never share a record or a file with another list.
int FindFreeEntry() {
    const ListDirectory& dir = Directory();
    for (int e = 0; e < kMaxLists; ++e) {
        if (dir.bPresent[e] == 1) continue;
        bool taken = false;
        // If entry 2 is free but present list 5 keeps its record in slot 2, entry 2 is passed
        // over. The result can therefore be -1 although some entry is not present.
        for (int j = 0; j < kMaxLists; ++j) taken = taken || (dir.bPresent[j] == 1 && (dir.nSlot[j] == e || j == e));
        if (!taken) return e;
    }
    return -1;
}

}  // namespace

std::u16string TakeListName(const std::u16string& typed) { return typed.substr(0, kListNameLimit); }

bool IsAcceptableListName(const std::u16string& name, int except) {
    if (name.empty() || name.size() > kListNameLimit) return false;
    // A control character would reach the window title and message boxes as it is.
    if (std::any_of(name.begin(), name.end(), [](char16_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); })) {
        return false;
    }
    for (int i = 0; i < kMaxLists; ++i) {
        // The comparison is exact, so "Food" and "food" can both be present.
        if (i != except && Directory().bPresent[i] == 1 && EntryName(i) == name) return false;
    }
    return true;
}

NewListResult CreateList(const std::u16string& name, int* entry) {
    if (!IsAcceptableListName(name)) return NewListResult::kInvalidName;
    const int e = FindFreeEntry();
    if (e < 0) return NewListResult::kDirectoryFull;
    ListDirectory& dir = Directory();
    dir.bPresent[e] = 1;
    WideCopy(dir.szNames[e], kEnglishTextWidth, name.c_str());
    std::snprintf(dir.szFileNames[e], kListFileNameWidth, "%d", e);
    dir.nSlot[e] = e;
    // Counted after the flag is set, so that the new list is included.
    dir.nListCount = PresentCount();
    InitNewListRecord(g_ListRecords[e]);
    // The slot may be the one the scene was last built from (a list deleted before): build it again.
    g_Globals.InvalidateBuiltList();
    g_OptionsData.nCurrentList = e;
    if (entry) *entry = e;
    return NewListResult::kCreated;
}

bool CanDeleteAList() { return PresentCount() > 1; }

void DeleteList(int entry) {
    if (entry < 0 || entry >= kMaxLists || Directory().bPresent[entry] != 1) return;
    ListDirectory& dir = Directory();
    dir.bPresent[entry] = 0;
    dir.nListCount = PresentCount();
    // A stored slot outside 0 to kMaxLists - 1 gives way to the entry number, which is already
    // checked, so the record index stays inside the array.
    const int slot = dir.nSlot[entry] >= 0 && dir.nSlot[entry] < kMaxLists ? dir.nSlot[entry] : entry;
    ListRecord& record = g_ListRecords[slot];
    record.bUsed = 0;
    record.nModelCount = 0;
    record.nWordCount = 0;
    // The scene is dropped only if it was built from this slot; deleting another list leaves it
    // standing.
    if (g_Globals.GetBuiltListSlot() == slot) g_Globals.InvalidateBuiltList();
}

bool RenameList(int entry, const std::u16string& name) {
    if (entry < 0 || entry >= kMaxLists || Directory().bPresent[entry] != 1) return false;
    if (!IsAcceptableListName(name, entry)) return false;
    WideCopy(Directory().szNames[entry], kEnglishTextWidth, name.c_str());
    return true;
}

std::vector<std::u16string> SortedListRows() {
    std::vector<std::u16string> rows;
    for (int i = 0; i < kMaxLists; ++i) {
        if (Directory().bPresent[i] == 1) rows.push_back(EntryName(i));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const std::u16string& a, const std::u16string& b) {
        return WideCompareNoCase(a.c_str(), b.c_str()) < 0;
    });
    return rows;
}

int FindListEntry(const std::u16string& text) {
    for (int i = 0; i < kMaxLists; ++i) {
        if (Directory().bPresent[i] == 1 && EntryName(i) == text) return i;
    }
    return -1;
}

int FindRowNoCase(const std::vector<std::u16string>& rows, const std::u16string& text, int startAfter) {
    const int n = static_cast<int>(rows.size());
    if (n == 0) return -1;
    // With 4 rows and startAfter 2 the rows are tried in the order 3, 0, 1, 2. With startAfter 3,
    // first becomes 4 and the remainder brings it back to 0. The starting row itself is tried
    // last, so a sole match is still found.
    const int first = startAfter < 0 || startAfter >= n ? 0 : startAfter + 1;
    for (int k = 0; k < n; ++k) {
        const int row = (first + k) % n;
        if (WideCompareNoCase(rows[row].c_str(), text.c_str()) == 0) return row;
    }
    return -1;
}
