#pragma once
#include <wx/dialog.h>

// Help > About Tavelion: the version, the release date and where to find the maker's web site. OK or Esc
// closes it.
class CAboutDialog : public wxDialog {
public:
    explicit CAboutDialog(wxWindow* parent);
};
