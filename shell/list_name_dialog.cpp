/*
 * Builds one modal name question for both dialogs and turns its end into a cancelled flag, a valid
 * flag and the name. The derived constructors differ in the prompt and in the entry they pass as
 * the exception for the acceptance check. A caller runs the dialog first and reads the outcome
 * afterwards.
 */
#include "shell/list_name_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "data/wide_text.h"
#include "shell/list_directory_edit.h"
#include "shell/wx_text.h"

CListNameDialog::CListNameDialog(wxWindow* parent, const wxString& prompt, int except)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE),
      m_nExcept(except) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The rename dialog passes an empty prompt and so gets no label row.
    if (!prompt.empty()) sizer->Add(new wxStaticText(this, wxID_ANY, prompt), 0, wxALL, 8);
    m_pName = new wxTextCtrl(this, kNameFieldId, wxString(), wxDefaultPosition, wxSize(300, -1));
    m_pName->SetMaxLength(kListNameLimit);
    sizer->Add(m_pName, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(sizer);
    Centre();
    Bind(wxEVT_BUTTON, &CListNameDialog::OnClickedOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CListNameDialog::OnClickedCancel, this, wxID_CANCEL);
}

void CListNameDialog::Run() {
    // Both flags are reset so that a second run does not inherit the outcome of the first.
    m_bValid = false;
    m_bCancelled = false;
    m_pName->SetFocus();
    if (ShowModal() != wxID_OK) {
        // Any end other than OK counts as a cancel; the stored name is left as it was.
        m_bCancelled = true;
        return;
    }
    // The name is read once the dialog has ended, however it ended with OK.
    m_szName = TakeListName(Utf8ToWide(m_pName->GetValue().utf8_string()));
    // The name is stored even when it is refused, so IsValid has to be asked before the name is
    // used.
    m_bValid = IsAcceptableListName(m_szName, m_nExcept);
}

void CListNameDialog::OnClickedOk(wxCommandEvent&) { EndModal(wxID_OK); }
void CListNameDialog::OnClickedCancel(wxCommandEvent&) { EndModal(wxID_CANCEL); }

CAddListDialog::CAddListDialog(wxWindow* parent)
    : CListNameDialog(parent, "Enter the name of the new list.", -1) {}

CRenameListDialog::CRenameListDialog(wxWindow* parent, int entry) : CListNameDialog(parent, wxString(), entry) {}

void CRenameListDialog::SetOldName(const std::u16string& name) {
    // ChangeValue sets the text without sending a text event; with all of it selected, the first
    // key typed replaces the old name.
    m_pName->ChangeValue(ToWxString(name.c_str()));
    m_pName->SelectAll();
}
