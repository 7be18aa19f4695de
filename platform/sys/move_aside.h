#pragma once
#include <string>

namespace sys {

// Moves `path` to the first free name of NAME.damaged, NAME.damaged-2, NAME.damaged-3 ... beside it, never
// writing over anything already there. True with `movedTo` set; false with `reason` when it cannot.
bool MoveAside(const char* path, std::string& movedTo, std::string* reason = nullptr);

}  // namespace sys
