#pragma once
#include <string>

namespace sys {

// The installation folder of a program at `programPath`: the folder that holds its bin/ folder. Empty when
// the program does not lie in a folder named bin (a test program, say).
std::string InstallationFolderOf(const std::string& programPath);

// Makes the running program's installation folder (found from /proc/self/exe) the current directory, so
// that it finds its files wherever it was started from. False, changing nothing, when it has none or it
// cannot be entered.
bool MoveToInstallationFolder();

}  // namespace sys
