#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace help {

// Every file of a help book is read within these bounds before the toolkit sees it: the toolkit reads a
// file whole however large it is, and its contents window keeps a fixed table of tree levels that a
// deeply nested contents file runs past. The shipped files are below 3 KB and nest 5 deep.
inline constexpr size_t kMaxBookFileBytes = 64 * 1024;
inline constexpr int kMaxBookNesting = 32;

// A name the book gives for one of its own files: a plain name of letters, digits, '_', '-' and '.',
// so that it stays inside the book's folder and means the same to the toolkit as to us.
bool IsBookFileName(std::string_view name);

// Reads a file of the book: a regular file within kMaxBookFileBytes whose tags nest at most kMaxBookNesting
// deep. False for anything else, with `text` empty.
bool ReadBookFile(const std::string& path, std::string& text);

// True when `text` is within the bounds above.
bool IsWithinBookBounds(std::string_view text);

}  // namespace help
