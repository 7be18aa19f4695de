#include "tools/lesson/keyboard_rows.h"

#include <cstring>
#include <string_view>

namespace lesson_tool {
namespace {

void Put(char16_t (&field)[kKeyRowWidth], std::u16string_view keys) {
    std::memset(field, 0, sizeof(field));
    // At most 19 keys, so the row stays terminated inside its field.
    std::memcpy(field, keys.data(), std::min<size_t>(keys.size(), kKeyRowWidth - 1) * sizeof(char16_t));
}

}  // namespace

void FillSpanishKeyboard(LessonData& lesson) {
    Put(lesson.szKeyRows[0], u"\u00BA1234567890'\u00A1");
    Put(lesson.szKeyRows[1], u"qwertyuiop`+");
    Put(lesson.szKeyRows[2], u"asdfghjkl\u00F1\u00B4\u00E7");
    Put(lesson.szKeyRows[3], u"<zxcvbnm,.-");
    Put(lesson.szShiftKeyRows[0], u"\u00AA!\"\u00B7$%&/()=?\u00BF");
    Put(lesson.szShiftKeyRows[1], u"QWERTYUIOP^*");
    Put(lesson.szShiftKeyRows[2], u"ASDFGHJKL\u00D1\u00A8\u00C7");
    Put(lesson.szShiftKeyRows[3], u">ZXCVBNM;:_");
    // The acute list holds the five small vowels and four capitals: the field has room for nine pairs.
    Put(lesson.szAccentList1, u"\u00B4a\u00E1e\u00E9i\u00EDo\u00F3u\u00FAA\u00C1E\u00C9I\u00CDO\u00D3");
    Put(lesson.szAccentList2, u"\u00A8u\u00FCU\u00DC");
}

}  // namespace lesson_tool
