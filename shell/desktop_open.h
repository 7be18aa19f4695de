#pragma once
#include <string>

// Addresses and files handed to the desktop (the start dialog's links, Help > Tavelion Web Site, Print
// List's viewer). When the desktop cannot open one, the frame's status bar says so: at once when nothing
// could be started, or once the desktop's opener has ended without opening it. The program never waits.
void OpenAddressOrTell(const std::string& address);
void OpenFileOrTell(const std::string& path, const std::u16string& whatFailed);

// What the status bar says when the desktop could not open `address`.
std::u16string AddressNotOpenedText(const std::string& address);
