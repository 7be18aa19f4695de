/*
 * Converts in two steps, from UTF-16 through UTF-8 to wxString.
 */
#include "shell/wx_text.h"

#include "data/wide_text.h"

wxString ToWxString(const char16_t* text) { return wxString::FromUTF8(WideToUtf8(text)); }
