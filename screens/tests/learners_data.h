#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "data/lesson_data.h"
#include "data/list_record.h"
#include "data/wide_text.h"
#include "platform/sys/record_file.h"

// Writes a lesson of one entry ("dog") whose list directory holds the given present lists, each named by
// its entry number, to `lessonPath`; and the file of the first of them, an empty used list.
inline void WriteLessonWithLists(const char* lessonPath, std::initializer_list<int> entries) {
    static LessonData lesson;
    std::memset(&lesson, 0, sizeof(lesson));
    lesson.nPhraseCount = 1;
    WideCopy(lesson.szEnglish[0], kEnglishTextWidth, u"dog");
    for (int entry : entries) {
        lesson.directory.bPresent[entry] = 1;
        lesson.directory.nSlot[entry] = entry;
        std::snprintf(lesson.directory.szFileNames[entry], kListFileNameWidth, "%d", entry);
    }
    ASSERT_TRUE(sys::WriteRecordFile(lessonPath, &lesson, sizeof(lesson)));
    static ListRecord list;
    std::memset(&list, 0, sizeof(list));
    list.bUsed = 1;
    list.nWordCount = 1;
    char path[32];
    std::snprintf(path, sizeof(path), "lists/%d", *entries.begin());
    ASSERT_TRUE(sys::WriteRecordFile(path, &list, sizeof(list)));
}
