#pragma once
#include <wx/dialog.h>

// "Using Tavelion": what the program is for and its four steps. No window of the program opens it.
class CExplanationDialog : public wxDialog {
public:
    static constexpr int kTemplateId = 138;
    explicit CExplanationDialog(wxWindow* parent);
};
