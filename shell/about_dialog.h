#pragma once
#include <wx/dialog.h>

// Help > About Tavelion: the version, the release date and where to find the maker's web site. OK or Esc
// closes it.
class CAboutDialog : public wxDialog {
public:
    static constexpr int kAddressId = 1020;  // the web site's address

    explicit CAboutDialog(wxWindow* parent);
};
