#pragma once
#include <string>

namespace sys {

// The user's documents folder (the desktop's XDG documents directory, else the home folder), without a
// trailing separator. Empty when the desktop cannot tell. Needs the toolkit initialised.
std::string DocumentsFolder();

}  // namespace sys
