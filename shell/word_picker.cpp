#include "shell/word_picker.h"

#include <algorithm>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "screens/frame_services.h"
#include "screens/run_state.h"
#include "shell/wx_text.h"

CDictDialog::CDictDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Words and phrases", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    for (const char* line : {"Click to pick a word from the list. Move", "the mouse and click again to drop into",
                             "position."}) {
        sizer->Add(new wxStaticText(this, wxID_ANY, line), 0, wxLEFT | wxRIGHT, 8);
    }
    m_pList = new wxListBox(this, kListId, wxDefaultPosition, wxSize(190, 240), 0, nullptr,
                            wxLB_SINGLE | wxLB_ALWAYS_SB);
    sizer->Add(m_pList, 1, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);
    Bind(wxEVT_CLOSE_WINDOW, &CDictDialog::OnClose, this);
    Bind(wxEVT_SHOW, &CDictDialog::OnShowWindow, this);
    Bind(wxEVT_CHAR_HOOK, &CDictDialog::OnCharHook, this);
    FillWords();
}

void CDictDialog::FillWords() {
    const int n = std::clamp<int32_t>(g_LessonData.nPhraseCount, 0, kMaxPhrases);
    const auto* texts = g_Globals.GetSortedWords();
    wxArrayString items;
    items.reserve(n);
    for (int i = 0; i < n; ++i) items.Add(ToWxString(texts[i]));
    m_pList->Set(items);
}

int CDictDialog::GetSelection() const {
    const int row = m_pList->GetSelection();
    return row == wxNOT_FOUND ? -1 : row;
}

void CDictDialog::SetSelection(int row) {
    if (row >= 0 && row < static_cast<int>(m_pList->GetCount())) {
        m_pList->SetSelection(row);
    } else {
        m_pList->SetSelection(wxNOT_FOUND);
    }
}

bool CDictDialog::Show(bool show) {
    m_bShowAsked = show;
    return wxDialog::Show(show);
}

void CDictDialog::OnShowWindow(wxShowEvent& event) {
    // The toolkit marks a window shown when the window manager's map of it arrives, even when the window
    // was hidden again before that (the picker's first showing, closed at once): the window is not on the
    // screen, yet it would count as shown, holding the combo box and the toolbars, and a later Show would
    // change nothing. Such a late map is taken back.
    if (event.IsShown() && !m_bShowAsked) {
        wxWindowBase::Show(false);
        return;
    }
    event.Skip();
    g_RunState.bWordPicked = 0;
    SetSelection(-1);
}

void CDictDialog::OnClose(wxCloseEvent&) {
    // Hidden, never destroyed: the list editor shows it again.
    g_RunState.bWordPicked = 0;
    g_Globals.SetCursorKind(0);
    MainFrame().ApplyCursor(0);
    MainFrame().EnableScreenCombo(true);
    Hide();
}

void CDictDialog::OnCharHook(wxKeyEvent& event) {
    // Esc and Enter end the picker as its close box does, so the combo box is never left disabled.
    if (event.GetKeyCode() == WXK_ESCAPE || event.GetKeyCode() == WXK_RETURN) {
        Close();
        return;
    }
    event.Skip();
}
