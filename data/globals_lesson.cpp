// Lesson and list files, the alphabetical word index and the choice of the current list.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/globals.h"
#include "data/list_record.h"
#include "data/options_data.h"
#include "data/plain_name.h"
#include "data/wide_text.h"
#include "platform/sys/record_file.h"

namespace {

constexpr char kTag[4] = {'R', 'K', 'W', 0};

template <typename T>
void ClampCount(T& count, T capacity) {
    count = std::clamp<T>(count, 0, capacity);
}

bool IsPlainListFileName(const char* name) {
    return IsPlainFileName(name, kListFileNameWidth - 1);
}

}  // namespace

// Counts, indexes and texts of a loaded lesson are brought inside their capacities once, here, so that
// every reader of the block can index with them.
void CGlobals::SanitiseLesson() {
    LessonData& lesson = g_LessonData;
    ClampCount(lesson.nSoundCount, kMaxSoundEntries);
    ClampCount(lesson.nPhraseCount, kMaxPhrases);
    for (SoundEntry& sound : lesson.sounds) TerminateField(sound.szFileStem);
    for (auto& row : lesson.szKeyRows) TerminateField(row);
    for (auto& row : lesson.szShiftKeyRows) TerminateField(row);
    TerminateField(lesson.szAccentList1);
    TerminateField(lesson.szAccentList2);
    for (auto& text : lesson.szEnglish) TerminateField(text);
    for (int i = 0; i < kMaxPhrases; ++i) {
        PhraseEntry& phrase = lesson.phrases[i];
        TerminateField(phrase.szText);
        if (i >= lesson.nPhraseCount) continue;
        for (int32_t& sound : phrase.nSound) {
            if (sound < 0 || sound >= lesson.nSoundCount) sound = -1;
        }
    }
    ListDirectory& dir = lesson.directory;
    int present = 0;
    for (int i = 0; i < kMaxLists; ++i) {
        TerminateField(dir.szNames[i]);
        TerminateField(dir.szFileNames[i]);
        if (dir.nSlot[i] < 0 || dir.nSlot[i] >= kMaxLists) dir.nSlot[i] = i;
        if (dir.bPresent[i] == 1) ++present;
    }
    dir.nListCount = present;
}

void CGlobals::SanitiseList(int slot) {
    ListRecord& record = g_ListRecords[slot];
    ClampCount(record.nWordCount, kMaxListWords);
    ClampCount(record.nModelCount, kMaxListModels);
    for (ListModelRow& row : record.models) {
        TerminateField(row.szMeshName);
        TerminateField(row.szPictureName);
    }
}

bool CGlobals::LoadLesson(const char* path) {
    std::memset(&g_LessonData, 0, sizeof(g_LessonData));
    std::memcpy(g_LessonData.szTag, kTag, sizeof(kTag));
    const long count = sys::ReadRecordFile(path, &g_LessonData, sizeof(g_LessonData));
    SanitiseLesson();
    SortWords();
    return count != 0 && count != -1;
}

bool CGlobals::LoadMasterLesson() {
    const std::string master = GetLessonPath();
    return LoadLesson(master.c_str());
}

bool CGlobals::SaveLesson() {
    return sys::WriteRecordFile(GetSavedLessonPath(), &g_LessonData, sizeof(g_LessonData));
}

void CGlobals::LoadLists() {
    const ListDirectory& dir = g_LessonData.directory;
    const std::string folder = GetListsFolder();
    for (int i = 0; i < kMaxLists; ++i) {
        if (dir.bPresent[i] != 1) continue;
        long count = -1;
        if (IsPlainListFileName(dir.szFileNames[i])) {
            static ListRecord loaded;
            std::memset(&loaded, 0, sizeof(loaded));
            const std::string path = folder + dir.szFileNames[i];
            count = sys::ReadRecordFile(path.c_str(), &loaded, sizeof(loaded));
            if (count > 0) g_ListRecords[i] = loaded;
        }
        // A present list without a readable file becomes an empty list, so that its slot is never mistaken
        // for a free one.
        if (count <= 0 && g_ListRecords[i].bUsed == 0) InitNewListRecord(g_ListRecords[i]);
        SanitiseList(i);
    }
}

bool CGlobals::SaveLists() {
    const ListDirectory& dir = g_LessonData.directory;
    const std::string folder = GetListsFolder();
    bool allSaved = true;
    for (int i = 0; i < kMaxLists; ++i) {
        if (dir.bPresent[i] != 1) continue;
        if (!IsPlainListFileName(dir.szFileNames[i])) {
            allSaved = false;
            continue;
        }
        const std::string path = folder + dir.szFileNames[i];
        if (!sys::WriteRecordFile(path.c_str(), &g_ListRecords[i], sizeof(ListRecord))) allSaved = false;
    }
    return allSaved;
}

void CGlobals::LoadLessonAndLists() {
    const std::string master = GetLessonPath();
    const std::string saved = GetSavedLessonPath();

    // A newer master (a new release) replaces the learner's working copy.
    const auto masterTime = sys::FileModificationTime(master.c_str());
    const auto savedTime = sys::FileModificationTime(saved.c_str());
    if (masterTime && savedTime && *masterTime > *savedTime) sys::RemoveFile(saved.c_str());

    // A working copy without entries, written while no master was installed, gives way to the master too.
    const bool savedLoaded = LoadLesson(saved.c_str());
    if (!savedLoaded || (g_LessonData.nPhraseCount == 0 && sys::FileExists(master.c_str()))) {
        if (LoadLesson(master.c_str())) SaveLesson();
    }
    LoadLists();
}

void CGlobals::SortWords() {
    const int n = std::clamp<int32_t>(g_LessonData.nPhraseCount, 0, kMaxPhrases);
    for (int i = 0; i < n; ++i) m_nSortedOrder[i] = i;
    // A stable sort gives exactly the order of the adjacent-swap bubble sort: equal texts keep entry order.
    const auto& english = g_LessonData.szEnglish;
    std::stable_sort(m_nSortedOrder, m_nSortedOrder + n, [](int32_t a, int32_t b) {
        return WideCompareNoCase(g_LessonData.szEnglish[a], g_LessonData.szEnglish[b]) < 0;
    });
    std::memset(m_szSortedTexts, 0, sizeof(m_szSortedTexts));
    for (int i = 0; i < n; ++i) {
        WideCopy(m_szSortedTexts[i], kSortedTextLength + 1, english[m_nSortedOrder[i]]);
    }
}

int CGlobals::GetSortedWordIndex(int position) const {
    const int n = g_LessonData.nPhraseCount;
    if (position < 0 || position >= n) return 0;
    const int entry = m_nSortedOrder[position];
    return entry < 0 || entry >= n ? 0 : entry;
}

int CGlobals::SelectFirstList() {
    const ListDirectory& dir = g_LessonData.directory;
    for (int i = 0; i < kMaxLists; ++i) {
        if (dir.bPresent[i] == 1) {
            g_OptionsData.nCurrentList = i;
            return i;
        }
    }
    g_OptionsData.nCurrentList = 0;
    return kMaxLists;
}

bool CGlobals::ValidateCurrentList() {
    const int current = g_OptionsData.nCurrentList;
    if (current >= 0 && current < kMaxLists && g_LessonData.directory.bPresent[current] == 1) return true;
    SelectFirstList();
    return false;
}

int CGlobals::GetCurrentListSlot() {
    ValidateCurrentList();
    const int current = g_OptionsData.nCurrentList;
    const int slot = g_LessonData.directory.nSlot[current];
    return slot >= 0 && slot < kMaxLists ? slot : current;
}

int CGlobals::FindNewListEntry() const {
    // The entry and its record slot are the same number, so two lists can never share a file or a slot.
    for (int i = 0; i < kMaxLists; ++i) {
        if (g_LessonData.directory.bPresent[i] == 0) return i;
    }
    return -1;
}
