#pragma once
#include <wx/string.h>

class wxDialog;
class wxSizer;
class wxWindow;

// Pieces shared by the program's small dialogs: the program's icon beside a column of texts, on a dialog
// without a title bar.
namespace dialog_layout {

// The dialog's style: a thin border and no title bar.
long FramelessStyle();
// A row with the program's icon at the left and `column` at the right.
wxSizer* IconBeside(wxWindow* parent, wxSizer* column);
// A static text wrapped to `width` pixels.
wxWindow* WrappedText(wxWindow* parent, const wxString& text, int width);
// Ends `column` with an OK button, the default, which Esc presses too; lays the dialog out with the icon
// beside the column and centres it on its parent.
void FinishWithOkButton(wxDialog* dialog, wxSizer* column);

}  // namespace dialog_layout
