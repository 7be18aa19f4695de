/*
 * Keeps a name's end: with width 4, "abcdef" becomes "def". The width must be at least 1.
 */
#include "rlib/name_tail.h"

#include <cstring>

void CopyNameTail(char* dest, int width, const char* name) {
    const size_t length = std::strlen(name);
    const size_t keep = length < size_t(width - 1) ? length : size_t(width - 1);
    std::memcpy(dest, name + (length - keep), keep);
    dest[keep] = 0;
}
