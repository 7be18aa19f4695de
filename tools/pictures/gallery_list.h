#pragma once
#include <string>
#include <vector>

namespace pictures {

// One picture of the gallery: the Spanish word it shows (also its file name without ".jpg") and the emoji
// code point it is drawn from.
struct GalleryEntry {
    std::string word;
    char32_t codePoint = 0;
};

// Reads lines "word  U+1F415  [# comment]"; blank lines and lines starting with '#' are skipped. Every
// problem (a bad line, a name the gallery would skip or could not store, a repeated word) is appended to
// `errors` with its line number.
std::vector<GalleryEntry> ParseGalleryList(const std::string& text, std::vector<std::string>& errors);

}  // namespace pictures
