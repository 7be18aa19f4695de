// The program's static records and its global state object, defined in one file so that they are
// constructed in this order and destroyed in the reverse one.
#include "data/globals.h"
#include "data/interface_text.h"
#include "data/language_manager.h"
#include "data/lesson_data.h"
#include "data/list_record.h"
#include "data/options_data.h"
#include "data/screen_settings.h"

OptionsData g_OptionsData;
ScreenSettings g_ScreenSettings;
int g_nAutoRepeatDelayMs = 0;
ArgbColour g_nScrollThumbColour = 0;
LessonData g_LessonData;
ListRecord g_ListRecords[kMaxLists];
CGlobals g_Globals;
CLanguageManager g_LanguageManager;
CInterfaceText* g_pInterfaceText = nullptr;
