// The program's static records and its global state object, defined in one file so that they are
// constructed in this order and destroyed in the reverse one.
#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/list_record.h"
#include "data/options_data.h"

OptionsData g_OptionsData;
LessonData g_LessonData;
ListRecord g_ListRecords[kMaxLists];
CGlobals g_Globals;
