#pragma once
#include "data/record_types.h"

// The current list's rows and the scene objects made from them, as the list editor adds words and
// pictures and recolours the list.

constexpr float kMinShapeScale = 0.02f;
constexpr float kMaxShapeScale = 1.0f;

// Puts a lesson entry into the first free word row of the current list, with the list's colours for new
// words and the text size as its scale; the row number, or -1 when the list holds 50 words (or the entry is
// no lesson entry). The row keeps the position it held; the caller places it.
int AddWordToCurrentList(int entry);

// Puts a shape (a model of the mesh-data folder showing a gallery picture, or none) into the first free
// model row of the current list; the row number, or -1 when the list holds 50 shapes or a name is longer
// than a row holds.
int AddShapeToCurrentList(const char16_t* mesh, const char16_t* picture);

// The scene object of a word row or model row just added, made as the scene builds its objects: both texts
// shown, angles 0, no spin, the entry's two recordings (none for a shape); -1 without a scene.
int CreateWordObjectForRow(int row);
int CreateShapeObjectForRow(int row);

// Sets one side's colour of every used word row of the current list, and the list's colour for new words
// of that side.
void SetSideColour(int side, ArgbColour colour);
