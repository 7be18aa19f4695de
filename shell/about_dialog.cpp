/*
 * Builds the About box in one pass: the constructor stacks title, release date, web site sentence
 * and OK button in a column, then sets that column beside the program's icon. The site's name
 * comes from the link settings, with plain words in its place when none is set.
 */
#include "shell/about_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "data/link_settings.h"
#include "shell/dialog_layout.h"

CAboutDialog::CAboutDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
               dialog_layout::FramelessStyle()) {
    const LinkSettings links = LoadLinkSettings();
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxStaticText(this, wxID_ANY, "Tavelion Version 3.5");
    title->SetFont(title->GetFont().Bold().Larger());
    column->Add(title, 0, wxBOTTOM, 8);
    column->Add(new wxStaticText(this, wxID_ANY, "Released December 2026"), 0, wxBOTTOM, 8);
    const wxString site = links.webSite.empty() ? wxString("the Tavelion web site")
                                                : wxString::FromUTF8(links.webSite);
    column->Add(dialog_layout::WrappedText(
                    this, "For more information and the latest version of Tavelion, visit " + site + ".", 360),
                0, wxBOTTOM, 12);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    column->Add(ok, 0, wxALIGN_RIGHT);
    // Fitting measures the finished column, and centring needs the fitted size, so both come last.
    SetSizerAndFit(dialog_layout::IconBeside(this, column));
    SetEscapeId(wxID_OK);
    CentreOnParent();
}
