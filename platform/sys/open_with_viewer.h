#pragma once
#include <functional>
#include <string>

namespace sys {

// Told once the desktop's opener has ended: whether it opened what it was handed.
using OpenDone = std::function<void(bool opened)>;

// The desktop's opener program (xdg-open) found along PATH; empty when there is none.
std::string FindDesktopOpener();

// Hands `argument` (a file or an address) to the desktop's opener as one argument, never part of a shell
// command, and returns at once without waiting for it. The opener may start and still fail ("xdg-open: no
// method available"): its exit status reaches `done` later, from the event loop. False, without a call of
// `done`, when no opener could be started.
bool RunDesktopOpener(const std::string& argument, OpenDone done = {});

// A file handed to the desktop's default application for its type (the image viewer for a bitmap).
bool OpenWithDefaultApplication(const char* path, OpenDone done = {});

}  // namespace sys
