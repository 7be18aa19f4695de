#pragma once
#include <vector>

#include "data/lesson_data.h"

namespace letter_meshes {

// The characters of a lesson in the order in which the program numbers its letter meshes: the English and
// then the foreign text of every phrase, the plain and shifted keyboard rows, both accent lists and "_*",
// each character when first seen and the space never. Element N is the character of text/font.N; at most
// 255 characters get a number.
std::vector<char16_t> NumberGlyphs(const LessonData& lesson);

}  // namespace letter_meshes
