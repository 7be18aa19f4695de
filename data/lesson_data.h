#pragma once
#include <cstddef>
#include <cstdint>

// The lesson file (text/lesson, the shipped master, and text/savedlsn, the learner's working copy):
// one fixed block read and written whole.

constexpr int kMaxSoundEntries = 2001;
constexpr int kMaxPhrases = 1000;
constexpr int kMaxLists = 100;
constexpr int kPhraseTextWidth = 76;    // foreign text, char16_t units with its terminator
constexpr int kEnglishTextWidth = 82;   // English text and list names
constexpr int kListFileNameWidth = 10;  // a plain name of up to 9 characters inside the lists folder
constexpr int kSoundStemWidth = 32;
constexpr int kKeyRowWidth = 20;

// One recording: a sample range of a decoded Ogg Vorbis stream in ogg/<stem>.ogg.
struct SoundEntry {
    int64_t nStartSample;     // first sample of the recording
    int64_t nEndSample;       // the sample after the last one
    int64_t nStreamPosition;  // byte position at or before the recording, for the raw seek
    int64_t nUnused;
    char szFileStem[kSoundStemWidth];
};
static_assert(sizeof(SoundEntry) == 64);
static_assert(offsetof(SoundEntry, nEndSample) == 8);
static_assert(offsetof(SoundEntry, nStreamPosition) == 16);
static_assert(offsetof(SoundEntry, szFileStem) == 32);

// One lesson entry; its English text is the row of the same index in LessonData::szEnglish.
struct PhraseEntry {
    char16_t szText[kPhraseTextWidth];
    int32_t nSound[2];  // sound-table rows of the two recordings (male and female voice)
    int32_t nReserved;  // byte 160 doubles as the selection mark of the scrolling list
};
static_assert(sizeof(PhraseEntry) == 164);
static_assert(offsetof(PhraseEntry, nSound) == 152);
static_assert(offsetof(PhraseEntry, nReserved) == 160);

// The learner's lists: names, file names, present flags and record slots.
struct ListDirectory {
    char16_t szNames[kMaxLists][kEnglishTextWidth];
    char szFileNames[kMaxLists][kListFileNameWidth];
    uint8_t bPresent[kMaxLists];  // 1 present, 0 free
    int32_t nSlot[kMaxLists];     // ListRecord slot of each entry
    uint8_t reserved[kMaxLists];
    int32_t nListCount;           // number of present lists
};
static_assert(sizeof(ListDirectory) == 18004);
static_assert(offsetof(ListDirectory, szFileNames) == 16400);
static_assert(offsetof(ListDirectory, bPresent) == 17400);
static_assert(offsetof(ListDirectory, nSlot) == 17500);
static_assert(offsetof(ListDirectory, nListCount) == 18000);

struct LessonData {
    SoundEntry sounds[kMaxSoundEntries];
    int32_t nSoundCount;
    int32_t nReserved1;
    char16_t szKeyRows[4][kKeyRowWidth];       // on-screen keyboard rows
    char16_t szShiftKeyRows[4][kKeyRowWidth];  // the same rows with shift
    char16_t szAccentList1[kKeyRowWidth];      // accent key, then pairs of letter and accented letter
    char16_t szAccentList2[kKeyRowWidth];
    char16_t szEnglish[kMaxPhrases][kEnglishTextWidth];
    PhraseEntry phrases[kMaxPhrases];
    int32_t nPhraseCount;
    ListDirectory directory;
    char szTag[4];  // "RKW" and a zero byte; written, never checked
    int32_t nReserved2;
};
static_assert(sizeof(LessonData) == 474488);
static_assert(offsetof(LessonData, nSoundCount) == 128064);
static_assert(offsetof(LessonData, nReserved1) == 128068);
static_assert(offsetof(LessonData, szKeyRows) == 128072);
static_assert(offsetof(LessonData, szShiftKeyRows) == 128232);
static_assert(offsetof(LessonData, szAccentList1) == 128392);
static_assert(offsetof(LessonData, szAccentList2) == 128432);
static_assert(offsetof(LessonData, szEnglish) == 128472);
static_assert(offsetof(LessonData, phrases) == 292472);
static_assert(offsetof(LessonData, nPhraseCount) == 456472);
static_assert(offsetof(LessonData, directory) == 456476);
static_assert(offsetof(LessonData, directory) + offsetof(ListDirectory, szFileNames) == 472876);
static_assert(offsetof(LessonData, directory) + offsetof(ListDirectory, bPresent) == 473876);
static_assert(offsetof(LessonData, directory) + offsetof(ListDirectory, nSlot) == 473976);
static_assert(offsetof(LessonData, directory) + offsetof(ListDirectory, nListCount) == 474476);
static_assert(offsetof(LessonData, szTag) == 474480);
static_assert(offsetof(LessonData, nReserved2) == 474484);

// The one lesson block of the program.
extern LessonData g_LessonData;
