// Lesson and list files, the alphabetical word index and the choice of the current list.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/learner_files.h"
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

namespace {

// Reads a lesson file into the block, which starts empty and tagged; `learners` reads go through the
// learner's file list, so that one that cannot be read is kept from writes.
sys::ReadResult ReadLessonBlock(const char* path, bool learners) {
    std::memset(&g_LessonData, 0, sizeof(g_LessonData));
    std::memcpy(g_LessonData.szTag, kTag, sizeof(kTag));
    return learners ? g_LearnerFiles.Read(path, &g_LessonData, sizeof(g_LessonData))
                    : sys::ReadRecord(path, &g_LessonData, sizeof(g_LessonData));
}

// Reads the master into the block only when it is exactly one lesson: one cut short, longer (a sparse
// file of gigabytes, say) or unreadable is no master. False leaves the block empty.
bool LoadWholeMaster(const char* path) {
    std::vector<uint8_t> bytes;
    const sys::ReadResult read = sys::ReadFileBytes(path, sizeof(LessonData), bytes);
    std::memset(&g_LessonData, 0, sizeof(g_LessonData));
    std::memcpy(g_LessonData.szTag, kTag, sizeof(kTag));
    if (read.outcome != sys::ReadOutcome::Read || bytes.size() != sizeof(LessonData)) return false;
    std::memcpy(&g_LessonData, bytes.data(), sizeof(LessonData));
    return true;
}

bool HasBytes(const sys::ReadResult& read) { return read.outcome == sys::ReadOutcome::Read && read.count > 0; }

}  // namespace

bool CGlobals::LoadLesson(const char* path) {
    const sys::ReadResult read = ReadLessonBlock(path, false);
    SanitiseLesson();
    SortWords();
    return HasBytes(read);
}

bool CGlobals::LoadMasterLesson() {
    const std::string master = GetLessonPath();
    return LoadLesson(master.c_str());
}

bool CGlobals::SaveLesson() {
    return g_LearnerFiles.Save(GetSavedLessonPath(), &g_LessonData, sizeof(g_LessonData));
}

void CGlobals::LoadLists() {
    const ListDirectory& dir = g_LessonData.directory;
    const std::string folder = GetListsFolder();
    for (int i = 0; i < kMaxLists; ++i) {
        if (dir.bPresent[i] != 1) continue;
        bool loaded = false;
        if (IsPlainListFileName(dir.szFileNames[i])) {
            static ListRecord record;
            std::memset(&record, 0, sizeof(record));
            const std::string path = folder + dir.szFileNames[i];
            const sys::ReadResult read = g_LearnerFiles.Read(path.c_str(), &record, sizeof(record));
            // Only a whole record is a list: the rows of a cut-short one would not match its counts.
            loaded = read.outcome == sys::ReadOutcome::Read && read.count == static_cast<long>(sizeof(record));
            if (loaded) g_ListRecords[i] = record;
        }
        // A present list without a readable file becomes an empty list, so that its slot is never mistaken
        // for a free one.
        if (!loaded && g_ListRecords[i].bUsed == 0) InitNewListRecord(g_ListRecords[i]);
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
        if (!g_LearnerFiles.Save(path.c_str(), &g_ListRecords[i], sizeof(ListRecord))) allSaved = false;
    }
    return allSaved;
}

void CGlobals::LoadLessonAndLists() {
    const std::string master = GetLessonPath();
    const std::string saved = GetSavedLessonPath();
    const auto masterTime = sys::FileModificationTime(master.c_str());
    const auto savedTime = sys::FileModificationTime(saved.c_str());

    const sys::ReadResult savedRead = ReadLessonBlock(saved.c_str(), true);
    SanitiseLesson();
    // The master takes over when there is no working copy to work on, when the copy has no entries
    // (written while no master was installed) or when the master is newer (a new release).
    const bool savedLoaded = HasBytes(savedRead);
    const bool masterNewer = masterTime && savedTime && *masterTime > *savedTime;
    if (!savedLoaded || masterNewer || (g_LessonData.nPhraseCount == 0 && sys::FileExists(master.c_str()))) {
        // The working copy is replaced only by a master that was read whole: one that is empty, cut short
        // or cannot be read must never cost the learner his copy.
        static LessonData working;
        working = g_LessonData;
        const bool masterLoaded = LoadWholeMaster(master.c_str());
        SanitiseLesson();
        // A master without entries never costs a copy that has some.
        if (masterLoaded && (g_LessonData.nPhraseCount > 0 || working.nPhraseCount == 0)) {
            // A copy that cannot be read is never written over; this session works on the master.
            if (!g_LearnerFiles.IsKept(saved.c_str())) SaveLesson();
        } else {
            g_LessonData = working;
        }
    }
    SortWords();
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
