#pragma once
#include "data/record_types.h"

// Puts a lesson entry into the first free word row of the current list, with the list's colours for new
// words and the text size as its scale; the row number, or -1 when the list holds 50 words (or the entry is
// no lesson entry). The row keeps the position it held; the caller places it.
int AddWordToCurrentList(int entry);

constexpr float kMinShapeScale = 0.02f;
constexpr float kMaxShapeScale = 1.0f;

// Puts a shape (a model of the mesh-data folder showing a gallery picture, or none) into the first free
// model row of the current list; the row number, or -1 when the list holds 50 shapes or a name is longer
// than a row holds.
int AddShapeToCurrentList(const char16_t* mesh, const char16_t* picture);

// A shape's scale is taken only when each of its parts lies within the shape range; false leaves it.
bool SetShapeScale(int row, float x, float y, float z);

// Sets one side's colour of every used word row of the current list, and the list's colour for new words
// of that side.
void SetSideColour(int side, ArgbColour colour);
