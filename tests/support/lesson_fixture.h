#pragma once
// Lessons and lists made by hand for tests: entries with their texts, present lists of the directory,
// and a lesson file with its first list's file, as a learner's installation holds them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "data/lesson_data.h"
#include "data/list_record.h"
#include "data/wide_text.h"
#include "platform/sys/record_file.h"

namespace testing_support {

inline void SetEntry(LessonData& lesson, int index, const char* foreign, const char* english) {
    WideCopy(lesson.phrases[index].szText, kPhraseTextWidth, Utf8ToWide(foreign).c_str());
    WideCopy(lesson.szEnglish[index], kEnglishTextWidth, Utf8ToWide(english).c_str());
}

// A present list in directory entry `entry`, in its own slot, whose file is named by the entry number.
inline void AddList(LessonData& lesson, int entry, const char* name) {
    lesson.directory.bPresent[entry] = 1;
    lesson.directory.nSlot[entry] = entry;
    std::snprintf(lesson.directory.szFileNames[entry], kListFileNameWidth, "%d", entry);
    WideCopy(lesson.directory.szNames[entry], kEnglishTextWidth, Utf8ToWide(name).c_str());
    ++lesson.directory.nListCount;
}

// Writes a lesson of one entry ("dog") whose directory holds the given present lists, unnamed, to
// `lessonPath`; and the file of the first of them, an empty used list.
inline void WriteLessonWithLists(const char* lessonPath, std::initializer_list<int> entries) {
    static LessonData lesson;
    std::memset(&lesson, 0, sizeof(lesson));
    lesson.nPhraseCount = 1;
    WideCopy(lesson.szEnglish[0], kEnglishTextWidth, u"dog");
    lesson.phrases[0].nSound[0] = lesson.phrases[0].nSound[1] = -1;  // no sound table
    for (int entry : entries) AddList(lesson, entry, "");
    ASSERT_TRUE(sys::WriteRecordFile(lessonPath, &lesson, sizeof(lesson)));
    static ListRecord list;
    std::memset(&list, 0, sizeof(list));
    list.bUsed = 1;
    list.nWordCount = 1;
    char path[32];
    std::snprintf(path, sizeof(path), "lists/%d", *entries.begin());
    ASSERT_TRUE(sys::WriteRecordFile(path, &list, sizeof(list)));
}

}  // namespace testing_support
