#pragma once
#include <wx/string.h>

class wxWindow;

// The program's message boxes, answered as wxMessageBox answers (wxOK, wxYES, wxNO, wxCANCEL). The box is
// at least as wide as its caption needs, which the window manager otherwise cuts to a few letters when
// the text is short ("Empty list created." over a list's name).
int ShowMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent);
