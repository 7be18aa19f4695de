#pragma once
#include <string>

#include "platform/sys/open_with_viewer.h"

namespace sys {

// Whether an address may be handed to the desktop: a web address (http:, https:) or a mail address
// (mailto:), without control characters or spaces. Anything else (a file, a program, another scheme) is
// refused, since the address comes from a file in the installation folder.
bool IsOpenableAddress(const std::string& address);

// Opens the address in the desktop's browser or mail program without waiting for it; false when it is
// refused or nothing could be started for it. Whether the desktop's opener then opened it reaches `done`
// once it has ended (see RunDesktopOpener).
bool OpenAddress(const std::string& address, OpenDone done = {});

}  // namespace sys
