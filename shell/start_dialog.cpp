#include "shell/start_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "data/options_data.h"
#include "shell/desktop_open.h"
#include "shell/dialog_layout.h"

namespace {

// The wrapping width handed to WrappedText. The dialog is fitted to its contents, so a larger
// value makes it wider.
constexpr int kTextWidth = 420;

// One link section: its explanation above its button, framed by a group box.
wxSizer* LinkSection(wxWindow* parent, const wxString& text, int buttonId, const wxString& caption) {
    // The controls below are made children of the static box, not of the dialog, as the toolkit
    // advises for controls inside a group box.
    auto* box = new wxStaticBoxSizer(wxVERTICAL, parent);
    // An empty text adds no control, which leaves the language order section with just its button.
    if (!text.empty()) box->Add(dialog_layout::WrappedText(box->GetStaticBox(), text, kTextWidth), 0, wxALL, 6);
    box->Add(new wxButton(box->GetStaticBox(), buttonId, caption), 0, wxALL, 6);
    return box;
}

}  // namespace

CStartDialog::CStartDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
               dialog_layout::FramelessStyle()),
      m_links(LoadLinkSettings()) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxStaticText(this, wxID_ANY, "Tavelion Version 3.4");
    title->SetFont(title->GetFont().Bold().Larger());
    column->Add(title, 0, wxBOTTOM, 10);
    column->Add(LinkSection(this,
                            "Feedback from our users has enabled us to continue improving Tavelion, and we are always "
                            "interested in any comments or questions that you may have. Click Contact Us to start your "
                            "e-mail.",
                            kContactUs, "Contact Us"),
                0, wxEXPAND | wxBOTTOM, 8);
    column->Add(LinkSection(this,
                            "Click Check Version to check that you have the latest version.  This will  connect to the "
                            "Internet and open the Version page on the Tavelion web site.",
                            kCheckVersion, "Check Version"),
                0, wxEXPAND | wxBOTTOM, 8);
    column->Add(LinkSection(this, wxEmptyString, kLanguageOrderPage, "Buy any language for only $9.99"), 0,
                wxEXPAND | wxBOTTOM, 8);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(new wxCheckBox(this, kDontShowAgain, "Don't show this screen again."), 0, wxALIGN_CENTER_VERTICAL);
    bottom->AddStretchSpacer();
    auto* proceed = new wxButton(this, wxID_OK, "Continue");
    proceed->SetDefault();
    // The default button starts with the focus, so that Return continues; a link button holding it would
    // take the Return and open the learner's mail or browser instead.
    Bind(wxEVT_INIT_DIALOG, [proceed](wxInitDialogEvent& event) {
        event.Skip();
        proceed->SetFocus();
    });
    bottom->Add(proceed);
    column->Add(bottom, 0, wxEXPAND | wxTOP, 6);

    SetSizerAndFit(dialog_layout::IconBeside(this, column));
    SetEscapeId(wxID_OK);
    Bind(wxEVT_BUTTON, &CStartDialog::OnContactUs, this, kContactUs);
    Bind(wxEVT_BUTTON, &CStartDialog::OnCheckVersion, this, kCheckVersion);
    Bind(wxEVT_BUTTON, &CStartDialog::OnLanguageOrderPage, this, kLanguageOrderPage);
    Bind(wxEVT_CHECKBOX, &CStartDialog::OnDontShowAgain, this, kDontShowAgain);
    CentreOnParent();
}

void CStartDialog::OnContactUs(wxCommandEvent&) { Open(m_links.contact); }
void CStartDialog::OnCheckVersion(wxCommandEvent&) { Open(m_links.versionPage); }
void CStartDialog::OnLanguageOrderPage(wxCommandEvent&) { Open(m_links.orderPage); }

// Flips the flag rather than reading the box: the first tick turns 1 into 0, and unticking turns
// it back into 1.
void CStartDialog::OnDontShowAgain(wxCommandEvent&) {
    // Written with the options at exit: from the next start on the dialog stays away.
    g_OptionsData.bStartDialog = g_OptionsData.bStartDialog == 1 ? 0 : 1;
}

void CStartDialog::Open(const std::string& address) {
    // The dialog stays open; a link the desktop cannot open is named in the frame's status bar.
    m_szLastAddress = address;
    OpenAddressOrTell(address);
}
