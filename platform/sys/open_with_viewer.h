#pragma once
#include <string>

namespace sys {

// The desktop's opener program (xdg-open) found along PATH; empty when there is none.
std::string FindDesktopOpener();

// Hands a file to the desktop's default application for its type (the image viewer for a bitmap) and
// returns at once, without waiting for that program. The path is one argument of the opener, never part of
// a shell command. False when no opener could be started.
bool OpenWithDefaultApplication(const char* path);

}  // namespace sys
