/*
 * Shows a modal error box without a parent, reading both strings as UTF-8.
 */
#include "shell/startup_message.h"

#include <wx/msgdlg.h>

void ShowStartupMessage(const std::string& caption, const std::string& text) {
    wxMessageDialog box(nullptr, wxString::FromUTF8(text), wxString::FromUTF8(caption), wxOK | wxICON_ERROR);
    box.ShowModal();
}
