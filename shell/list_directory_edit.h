#pragma once
#include <string>
#include <vector>

// The learner's changes to his list directory, as the list-selection window makes them: new lists, renamed
// and deleted ones, and the rows of the window's list box, which shows the present lists sorted.

constexpr size_t kListNameLimit = 72;  // characters the name dialogs take from their edit field

constexpr char16_t kInvalidListName[] = u"Invalid list name. List not created.";
constexpr char16_t kNoEmptyLists[] = u"No more empty lists available.";
constexpr char16_t kEmptyListCreated[] = u"Empty list created.";
constexpr char16_t kLastListText[] = u"There needs to be at least one list";
constexpr char16_t kNoListSelected[] = u"No list has been selected for deletion";
constexpr char16_t kConfirmDelete[] = u"Are you sure you want to delete this list ?";
constexpr char16_t kNoSelectedList[] = u"There is no selected list.";

// The part of the typed text a name dialog takes: its first kListNameLimit characters.
std::u16string TakeListName(const std::u16string& typed);

// A name a new or renamed list may have: not empty, no control characters, within the limit and not
// exactly (case counts) the name of a present list other than `except` (-1 for none).
bool IsAcceptableListName(const std::u16string& name, int except = -1);

enum class NewListResult { kCreated, kInvalidName, kDirectoryFull };

// Makes a new empty list of this name the current one; `entry` receives its directory entry. The entry and
// its record slot are the same number, and its file is named by that number.
NewListResult CreateList(const std::u16string& name, int* entry);

// Whether a list may be deleted: one present list must always remain.
bool CanDeleteAList();
// Takes a present list out of the directory and frees its record; its file stays on disk, never read
// or written again.
void DeleteList(int entry);

// Gives a present list a new name; false, changing nothing, for a name it may not have.
bool RenameList(int entry, const std::u16string& name);

// The display names of the present lists in the order the list box shows them: case-insensitive, lists of
// equal names in directory order.
std::vector<std::u16string> SortedListRows();

// The first present entry whose name equals the text exactly, -1 when none does.
int FindListEntry(const std::u16string& text);

// The list box's search for a text ignoring case: from the row after `startAfter`, wrapping to the top;
// -1 when no row matches.
int FindRowNoCase(const std::vector<std::u16string>& rows, const std::u16string& text, int startAfter);
