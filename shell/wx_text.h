#pragma once
#include <wx/string.h>

// The toolkit's strings from the program's UTF-16 record texts.
wxString ToWxString(const char16_t* text);
