#pragma once
#include <cstddef>

// A name read from a data file becomes part of a path only when it is a plain file name: not empty, no
// separator, not "." or "..", no control character, and short enough. Anything else counts as missing.
bool IsPlainFileName(const char* name, size_t maxLength);
bool IsPlainFileName(const char16_t* name, size_t maxLength);
