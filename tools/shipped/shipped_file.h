#pragma once
#include <cstddef>
#include <string>

namespace shipped {

// Writes one file of the installation folder whole, through a temporary and a rename, making its folder
// first. Installed content is readable by everyone (0644), unlike the learner's record files. A file that
// already holds exactly these bytes is left untouched, file time and all, so that a rebuild never makes
// an unchanged master look new. False, with the old file left as it was, when anything fails.
bool WriteShippedFile(const std::string& path, const void* data, size_t size);

// Writes a file the learner takes over once it is installed (the starting lists): only when nothing is
// there yet, so a learner's edited copy is never written over. True when the file is there afterwards.
bool WriteStartingFile(const std::string& path, const void* data, size_t size);

}  // namespace shipped
