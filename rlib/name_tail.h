#pragma once
// Names kept in fixed-width fields keep their end, where a file name tells pictures apart.

// Copies the last `width - 1` characters of `name` (all of it when shorter), terminated.
void CopyNameTail(char* dest, int width, const char* name);
