#pragma once
#include <wx/dialog.h>
#include <wx/listbox.h>

// The word picker: a modeless window, created hidden at start-up and never recreated, that lists every
// lesson phrase by its English text in alphabetical order. The list editor shows it; the learner selects a
// row and clicks into the scene to drop that word into his list.
class CDictDialog : public wxDialog {
public:
    static constexpr int kListId = wxID_HIGHEST + 111;

    explicit CDictDialog(wxWindow* parent);

    // Fills the list with the first n rows of the sorted word index, n the lesson's phrase count.
    void FillWords();
    int GetSelection() const;  // -1 for none
    void SetSelection(int row);
    wxListBox* GetList() const { return m_pList; }

    // Shown or hidden as the program asks; the toolkit's later word on it is checked against this.
    bool Show(bool show = true) override;

private:
    void OnClose(wxCloseEvent&);
    void OnShowWindow(wxShowEvent&);
    void OnCharHook(wxKeyEvent&);

    wxListBox* m_pList = nullptr;
    bool m_bShowAsked = false;
};
