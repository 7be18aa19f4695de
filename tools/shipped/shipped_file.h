#pragma once
#include <cstddef>
#include <string>

namespace shipped {

// Writes one file of the installation folder whole, through a temporary and a rename, making its folder
// first. Installed content is readable by everyone (0644), unlike the learner's record files. False, with
// the old file left as it was, when anything fails.
bool WriteShippedFile(const std::string& path, const void* data, size_t size);

}  // namespace shipped
