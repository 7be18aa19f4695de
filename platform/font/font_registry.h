#pragma once
#include <string>

namespace font {

// Makes a font file known to this process only, from now until exit or ClearRegisteredFonts; the
// desktop's own fonts are not touched. False when the file holds no font.
bool RegisterFontFile(const std::string& path);
// Forgets every font file this process registered.
void ClearRegisteredFonts();
// Whether the process's font set holds a face from exactly this file.
bool IsFontFileRegistered(const std::string& path);
// The file of the best face for a family name, as the desktop would pick it (a similar face when the
// family is missing); empty when there is none at all.
std::string FindFontFile(const std::string& family);

}  // namespace font
