#pragma once
#include <wx/dialog.h>

#include "data/link_settings.h"

class wxCheckBox;

// The greeting at the end of start-up, shown while the options' start-dialog flag is 1: the version, three
// links to the maker and the "Don't show this screen again." box. Runs modally; Continue or Esc closes it.
class CStartDialog : public wxDialog {
public:
    enum ControlId { kContactUs = 1010, kCheckVersion = 1011, kLanguageOrderPage = 1012, kDontShowAgain = 1008 };

    explicit CStartDialog(wxWindow* parent);

    void OnContactUs(wxCommandEvent&);
    void OnCheckVersion(wxCommandEvent&);
    void OnLanguageOrderPage(wxCommandEvent&);
    void OnDontShowAgain(wxCommandEvent&);

    // The address each link button last tried to open, for tests; empty before any click.
    const std::string& LastAddress() const { return m_szLastAddress; }

private:
    void Open(const std::string& address);

    LinkSettings m_links;
    std::string m_szLastAddress;
};
