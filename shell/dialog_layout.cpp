/*
 * Builds a dialog's layout from the inside out: the caller fills a column, and FinishWithOkButton
 * adds the button, sets the icon beside it and fits the dialog.
 */
#include "shell/dialog_layout.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "shell/bar_pictures.h"

namespace dialog_layout {

long FramelessStyle() { return wxBORDER_SIMPLE; }

wxSizer* IconBeside(wxWindow* parent, wxSizer* column) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The program's big frame icon, drawn larger.
    wxImage icon = LoadBarPicture("icon133", wxSize(32, 32)).ConvertToImage();
    icon.Rescale(48, 48, wxIMAGE_QUALITY_HIGH);
    row->Add(new wxStaticBitmap(parent, wxID_ANY, wxBitmap(icon)), 0, wxALL, 12);
    // No left margin: the icon's own 12 pixels already separate the two.
    row->Add(column, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 12);
    return row;
}

wxWindow* WrappedText(wxWindow* parent, const wxString& text, int width) {
    auto* label = new wxStaticText(parent, wxID_ANY, text);
    label->Wrap(width);
    return label;
}

void FinishWithOkButton(wxDialog* dialog, wxSizer* column) {
    auto* ok = new wxButton(dialog, wxID_OK, "OK");
    ok->SetDefault();
    column->Add(ok, 0, wxALIGN_RIGHT);
    // Fitting measures what the sizers hold, so the column must be complete by now; centring
    // follows because it needs the final size.
    dialog->SetSizerAndFit(IconBeside(dialog, column));
    dialog->SetEscapeId(wxID_OK);
    dialog->CentreOnParent();
}

}  // namespace dialog_layout
