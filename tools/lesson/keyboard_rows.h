#pragma once
#include "data/lesson_data.h"

namespace lesson_tool {

// The on-screen keyboard of the Spanish edition: the four key rows of the Spanish layout, plain and
// shifted, with the acute accent key on the plain home row and the diaeresis above it on the shifted one;
// accent list 1 the acute key and its letters, list 2 the diaeresis and its letters.
void FillSpanishKeyboard(LessonData& lesson);

}  // namespace lesson_tool
