#pragma once
#include <string>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/dialog.h>
#include <wx/listbox.h>

#include "data/language_manager.h"

// The list-selection window: a modeless window without a title over the main menu, which exists exactly
// while the main menu is current. It lists the learner's lists, sorted, with the current one selected, and
// opens, creates and deletes them. While it exists the keyboard types with the UK English layout.
class CSelectListDialog : public wxDialog {
public:
    static constexpr int kOpenId = wxID_HIGHEST + 101;
    static constexpr int kNewId = wxID_HIGHEST + 102;
    static constexpr int kDeleteId = wxID_HIGHEST + 103;
    static constexpr int kListId = wxID_HIGHEST + 104;
    static constexpr int kHelpId = wxID_HIGHEST + 105;

    explicit CSelectListDialog(wxWindow* owner);
    ~CSelectListDialog() override;

    // Makes the list of the selected row the current list (the first present list without a selection).
    void SelectCurrentList();
    // The directory entry of a row: the first present list whose name equals its text exactly; -1 for none.
    int FindListIndex(int row) const;

    wxListBox* GetList() const { return m_pList; }
    std::vector<std::u16string> Rows() const { return m_rows; }
    int GetSelectedRow() const;

    void OnOK(wxCommandEvent&);
    void OnDblClkList(wxCommandEvent&);
    void OnNewList(wxCommandEvent&);
    void OnDeleteList(wxCommandEvent&);
    void OnRenameList(wxCommandEvent&);
    void OnHelpButton(wxCommandEvent&);

private:
    void OnInitDialog();
    void FillRows();
    void SelectRow(int row);
    void SelectCurrentListRow();
    int Message(const std::u16string& text, const std::u16string& caption, long style);

    ListWindowKeyboardLayout m_keyboard;  // the UK layout for as long as the window exists
    wxListBox* m_pList = nullptr;
    wxBitmapButton* m_pHelp = nullptr;
    std::vector<std::u16string> m_rows;  // the box's rows, as the box shows them
};
