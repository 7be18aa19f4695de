#include "shell/message_box.h"

#include <wx/msgdlg.h>
#include <wx/font.h>
#include <wx/generic/msgdlgg.h>
#include <wx/sizer.h>
#include <wx/window.h>

namespace {

// Room beside the caption for the window manager's icon and buttons.
constexpr int kTitleBarExtra = 140;

class CMessageBox : public wxGenericMessageDialog {
public:
    CMessageBox(wxWindow* parent, const wxString& text, const wxString& caption, long style)
        : wxGenericMessageDialog(parent, text, caption, style) {}

protected:
    // Called while the box lays itself out: a spacer as wide as the caption in a bold title font.
    void AddMessageDialogDetails(wxSizer* sizer) override {
        if (GetCaption().empty()) return;
        wxFont font = GetFont();
        font.MakeBold();
        const int width = GetTextExtent(GetCaption(), &font) + kTitleBarExtra;
        sizer->Add(width, 0);
    }

private:
    int GetTextExtent(const wxString& text, const wxFont* font) const {
        int w = 0, h = 0;
        wxWindow::GetTextExtent(text, &w, &h, nullptr, nullptr, font);
        return w;
    }
};

}  // namespace

int ShowMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent) {
    // As wxMessageBox: an information icon unless one is asked for, a question icon with Yes and No.
    if (!(style & wxICON_NONE) && !(style & wxICON_MASK)) style |= (style & wxYES) ? wxICON_QUESTION : wxICON_INFORMATION;
    CMessageBox box(parent, text, caption, style | wxCENTRE);
    switch (box.ShowModal()) {
        case wxID_YES: return wxYES;
        case wxID_NO: return wxNO;
        case wxID_CANCEL: return wxCANCEL;
        default: return wxOK;
    }
}
