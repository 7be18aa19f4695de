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
#include "data/record_checks.h"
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

// The file of list i as its directory entry names it; empty when the name is no plain file name.
std::string ListFilePath(const std::string& folder, const ListDirectory& dir, int i) {
    return IsPlainListFileName(dir.szFileNames[i]) ? folder + dir.szFileNames[i] : std::string();
}

bool SaveListFile(const std::string& path, int i) {
    return !path.empty() && g_LearnerFiles.Save(path.c_str(), &g_ListRecords[i], sizeof(ListRecord));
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

void ClearLessonBlock() {
    std::memset(&g_LessonData, 0, sizeof(g_LessonData));
    std::memcpy(g_LessonData.szTag, kTag, sizeof(kTag));
}

// Reads a lesson file into the block, which starts empty and tagged.
sys::ReadResult ReadLessonBlock(const char* path) {
    ClearLessonBlock();
    return sys::ReadRecord(path, &g_LessonData, sizeof(g_LessonData));
}

std::string CheckLesson(const void* record) { return FindLessonDamage(*static_cast<const LessonData*>(record)); }
std::string CheckList(const void* record) { return FindListDamage(*static_cast<const ListRecord*>(record)); }

// Reads the master into the block only when it is exactly one lesson that passes the checks a working
// copy must pass: one cut short, longer (a sparse file of gigabytes, say), of random bytes or unreadable is
// no master. False leaves the block empty.
bool LoadWholeMaster(const char* path) {
    static uint8_t bytes[sizeof(LessonData) + 1];
    const sys::ReadResult read = sys::ReadRecord(path, bytes, sizeof(bytes));
    ClearLessonBlock();
    if (read.outcome != sys::ReadOutcome::Read || read.count != static_cast<long>(sizeof(LessonData))) return false;
    if (!CheckLesson(bytes).empty()) return false;
    std::memcpy(&g_LessonData, bytes, sizeof(LessonData));
    return true;
}

// The list files the working copy on disk names: a save never leaves a list file behind that it does not
// name, nor names one that is not there.
std::vector<std::string> g_namedOnDisk;

void RememberNamedOnDisk(const ListDirectory& dir) {
    g_namedOnDisk.clear();
    for (int i = 0; i < kMaxLists; ++i) {
        if (dir.bPresent[i] == 1) g_namedOnDisk.emplace_back(dir.szFileNames[i]);
    }
}

bool IsNamedOnDisk(const char* name) {
    return std::find(g_namedOnDisk.begin(), g_namedOnDisk.end(), name) != g_namedOnDisk.end();
}

bool HasBytes(const sys::ReadResult& read) { return read.outcome == sys::ReadOutcome::Read && read.count > 0; }

}  // namespace

bool CGlobals::LoadLesson(const char* path) {
    const sys::ReadResult read = ReadLessonBlock(path);
    SanitiseLesson();
    SortWords();
    return HasBytes(read);
}

bool CGlobals::LoadMasterLesson() {
    const std::string master = GetLessonPath();
    return LoadLesson(master.c_str());
}

bool CGlobals::SaveLesson() {
    const bool saved = g_LearnerFiles.Save(GetSavedLessonPath(), &g_LessonData, sizeof(g_LessonData));
    if (saved) RememberNamedOnDisk(g_LessonData.directory);
    return saved;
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
            // Only a whole record is a list: a damaged one is moved aside and this session has an empty one.
            loaded = g_LearnerFiles.ReadWholeRecord(path.c_str(), &record, sizeof(record), CheckList) ==
                     RecordState::Whole;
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
        if (dir.bPresent[i] == 1 && !SaveListFile(ListFilePath(folder, dir, i), i)) allSaved = false;
    }
    return allSaved;
}

bool CGlobals::SaveLessonAndLists() {
    // The lists go first and the working copy with its directory after them. A list file the copy on disk
    // does not name is new: it goes again when the copy cannot follow, and a new list whose file could not
    // be written is left out of the directory written, so that files and directory agree after any failure.
    static LessonData written;
    written = g_LessonData;
    ListDirectory& dir = written.directory;
    const std::string folder = GetListsFolder();
    std::vector<std::string> created;
    bool allSaved = true;
    for (int i = 0; i < kMaxLists; ++i) {
        if (dir.bPresent[i] != 1) continue;
        const std::string path = ListFilePath(folder, dir, i);
        if (path.empty()) {
            allSaved = false;
            continue;
        }
        const bool existed = sys::PathExists(path.c_str());
        const bool named = IsNamedOnDisk(dir.szFileNames[i]);
        if (SaveListFile(path, i)) {
            if (!existed && !named) created.push_back(path);
            continue;
        }
        allSaved = false;
        if (!named) {
            dir.bPresent[i] = 0;
            --dir.nListCount;
        }
    }
    if (!g_LearnerFiles.Save(GetSavedLessonPath(), &written, sizeof(written))) {
        for (const std::string& path : created) sys::RemoveFile(path.c_str());
        return false;
    }
    RememberNamedOnDisk(dir);
    return allSaved;
}

void CGlobals::LoadLessonAndLists() {
    const std::string master = GetLessonPath();
    const std::string saved = GetSavedLessonPath();
    const auto masterTime = sys::FileModificationTime(master.c_str());
    const auto savedTime = sys::FileModificationTime(saved.c_str());

    // A damaged copy is moved aside first and then replaced by the master as a missing one is.
    ClearLessonBlock();
    const RecordState savedState =
        g_LearnerFiles.ReadWholeRecord(saved.c_str(), &g_LessonData, sizeof(g_LessonData), CheckLesson);
    SanitiseLesson();
    g_namedOnDisk.clear();
    if (savedState == RecordState::Whole) RememberNamedOnDisk(g_LessonData.directory);
    // The master takes over when there is no working copy to work on, when the copy has no entries
    // (written while no master was installed) or when the master is newer (a new release).
    const bool savedLoaded = savedState == RecordState::Whole;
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
