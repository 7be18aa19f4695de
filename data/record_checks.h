#pragma once
#include <string>

#include "data/lesson_data.h"
#include "data/list_record.h"

// What makes a lesson or list record one the program could have written: counts within their bounds,
// texts terminated inside their fields, indexes and sound rows in range, a list directory that agrees with
// itself. Each returns what is wrong in words, or an empty text for a whole record. The learner's working
// copy, his lists and a new lesson master all pass the same checks before they are used.
std::string FindLessonDamage(const LessonData& lesson);
std::string FindListDamage(const ListRecord& record);
