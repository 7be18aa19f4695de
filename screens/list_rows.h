#pragma once
#include "data/record_types.h"

// The current list's rows as the list editor adds pictures and recolours the list (the rows and their
// objects themselves are added by the mind-map manager).

constexpr float kMinShapeScale = 0.02f;
constexpr float kMaxShapeScale = 1.0f;

// Whether a model or picture name fits a model row whole; the list editor adds no shape whose name would
// be cut.
bool FitsModelRow(const char16_t* name);

// Sets one side's colour of every used word row of the current list, and the list's colour for new words
// of that side.
void SetSideColour(int side, ArgbColour colour);
