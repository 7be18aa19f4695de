#pragma once
// Two small helpers of the application that nothing in the program calls.
#include "data/lesson_data.h"

// Both recordings of the entry become "none" (-1).
void ClearPhraseSoundIndexes(PhraseEntry& entry);
// False for 0 and -1 (no value, none), true for every other number.
bool IsNonEmptyValue(int value);
