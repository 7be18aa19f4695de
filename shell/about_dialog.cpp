#include "shell/about_dialog.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "data/link_settings.h"
#include "shell/dialog_layout.h"

namespace {

constexpr int kTextWidth = 360;  // pixels

// A settings file in another encoding than UTF-8 is read byte for byte as Latin-1 rather than shown empty.
wxString AddressText(const std::string& bytes) {
    const wxString utf8 = wxString::FromUTF8(bytes.data(), bytes.size());
    if (!utf8.empty() || bytes.empty()) return utf8;
    return wxString(bytes.data(), wxConvISO8859_1, bytes.size());
}

}  // namespace

CAboutDialog::CAboutDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
               dialog_layout::FramelessStyle()) {
    const LinkSettings links = LoadLinkSettings();
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxStaticText(this, wxID_ANY, "Tavelion Version 3.5");
    title->SetFont(title->GetFont().Bold().Larger());
    column->Add(title, 0, wxBOTTOM, 8);
    column->Add(new wxStaticText(this, wxID_ANY, "Released December 2026"), 0, wxBOTTOM, 8);
    column->Add(dialog_layout::WrappedText(this, "For more information and the latest version of Tavelion, visit", kTextWidth),
                0, wxBOTTOM, 4);
    // The address as the settings file writes it: never read as a mnemonic, and cut in the middle when it
    // would stretch the box.
    auto* address = new wxStaticText(this, kAddressId, wxString());
    const wxString site = links.webSite.empty() ? wxString("the Tavelion web site") : AddressText(links.webSite);
    address->SetLabelText(
        wxControl::Ellipsize(site + ".", wxClientDC(address), wxELLIPSIZE_MIDDLE, kTextWidth, wxELLIPSIZE_FLAGS_NONE));
    column->Add(address, 0, wxBOTTOM, 12);
    dialog_layout::FinishWithOkButton(this, column);
}
