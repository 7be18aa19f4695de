#pragma once

namespace sys {

// Hands a file to the desktop's default application for its type (the image viewer for a bitmap) and
// returns at once, without waiting for that program. False when no program could be started for it.
bool OpenWithDefaultApplication(const char* path);

}  // namespace sys
