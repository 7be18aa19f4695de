/*
 * Shows the learner's lists as sorted rows and turns the buttons into changes of the directory and
 * of the current list. Rows and directory entries are numbered differently, so a handler goes from
 * the selected row through its text to the entry before it acts. After a list is created, deleted
 * or renamed, FillRows rebuilds the rows and a selection is made again. The index of the current
 * list is shared through g_OptionsData and is validated after it is set here.
 */
#include "shell/list_window.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/options_data.h"
#include "screens/run_state.h"
#include "shell/bar_pictures.h"
#include "shell/list_directory_edit.h"
#include "shell/list_name_dialog.h"
#include "shell/message_box.h"
#include "shell/wx_text.h"

CSelectListDialog::CSelectListDialog(wxWindow* owner)
    : wxDialog(owner, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    m_pHelp = new wxBitmapButton(this, kHelpId, LoadBarPicture("screen_help", wxSize(16, 15)));
    m_pHelp->SetBitmapPressed(LoadBarPicture("screen_help", wxSize(16, 15)));
    top->Add(m_pHelp, 0, wxALL, 4);
    top->Add(new wxStaticText(this, wxID_ANY, "Language Lists", wxDefaultPosition, wxDefaultSize,
                              wxALIGN_CENTRE_HORIZONTAL),
             1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    // Matches the help picture's 16 pixels plus its two 4-pixel borders, which keeps the title
    // roughly in the middle.
    top->AddSpacer(24);
    sizer->Add(top, 0, wxEXPAND);

    m_pList = new wxListBox(this, kListId, wxDefaultPosition, wxSize(525, 250), 0, nullptr,
                            wxLB_SINGLE | wxLB_ALWAYS_SB);
    sizer->Add(m_pList, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    auto* open = new wxButton(this, kOpenId, "Open");
    open->SetDefault();
    bottom->Add(open, 0, wxALIGN_BOTTOM | wxALL, 6);
    bottom->AddStretchSpacer();
    auto* group = new wxStaticBoxSizer(wxHORIZONTAL, this, "Add or Delete a list");
    group->Add(new wxButton(group->GetStaticBox(), kNewId, "New"), 0, wxALL, 4);
    group->Add(new wxButton(group->GetStaticBox(), kDeleteId, "Delete"), 0, wxALL, 4);
    bottom->Add(group, 0, wxALL, 6);
    sizer->Add(bottom, 0, wxEXPAND);
    SetSizerAndFit(sizer);

    // Enter opens the selected list; Esc asks for a new one.
    SetAffirmativeId(kOpenId);
    SetEscapeId(kNewId);
    Bind(wxEVT_BUTTON, &CSelectListDialog::OnOK, this, kOpenId);
    Bind(wxEVT_BUTTON, &CSelectListDialog::OnNewList, this, kNewId);
    Bind(wxEVT_BUTTON, &CSelectListDialog::OnDeleteList, this, kDeleteId);
    Bind(wxEVT_BUTTON, &CSelectListDialog::OnHelpButton, this, kHelpId);
    Bind(wxEVT_LISTBOX_DCLICK, &CSelectListDialog::OnDblClkList, this, kListId);
    // The window goes only with the main menu, never by a close request of its own.
    Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& event) {
        if (event.CanVeto()) event.Veto();
    });
    // Comes last because it fills and measures controls that must exist by then.
    OnInitDialog();
}

CSelectListDialog::~CSelectListDialog() = default;  // the keyboard member restores the edition's layout

void CSelectListDialog::OnInitDialog() {
    wxFont font(wxFontInfo(wxSize(0, 16)).Family(wxFONTFAMILY_SWISS).FaceName("Arial"));
    if (font.IsOk()) m_pList->SetFont(font);
    Centre();
    FillRows();
    // The current index is validated before SelectCurrentListRow reads it.
    g_Globals.ValidateCurrentList();
    SelectCurrentListRow();
}

// The box is filled from m_rows in the same order, so a selection in the box is an index into
// m_rows. Setting the items drops the selection; the callers select a row again afterwards.
void CSelectListDialog::FillRows() {
    m_rows = SortedListRows();
    wxArrayString items;
    for (const std::u16string& row : m_rows) items.Add(ToWxString(row.c_str()));
    m_pList->Set(items);
}

void CSelectListDialog::SelectRow(int row) {
    // A directory index may stand in for a row number here; one outside the rows selects nothing.
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_pList->SetSelection(row);
    } else {
        m_pList->SetSelection(wxNOT_FOUND);
    }
}

void CSelectListDialog::SelectCurrentListRow() {
    const int current = g_OptionsData.nCurrentList;
    // An index outside 0 to kMaxLists - 1 gives an empty name instead of a read beyond the
    // directory.
    const std::u16string name = current >= 0 && current < kMaxLists
                                    ? std::u16string(g_LessonData.directory.szNames[current])
                                    : std::u16string();
    const int row = FindRowNoCase(m_rows, name, 0);
    if (row >= 0) {
        SelectRow(row);
        return;
    }
    // Reached when the current list has no row under its name: the first list is taken instead.
    SelectRow(g_Globals.SelectFirstList());
}

// Gives wxNOT_FOUND, which is -1, when nothing is selected; the callers test for a negative row.
int CSelectListDialog::GetSelectedRow() const { return m_pList->GetSelection(); }

int CSelectListDialog::FindListIndex(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return -1;
    // The lookup goes by the row's text because sorting separates the two numberings: row 0 may
    // well be directory entry 5.
    return FindListEntry(m_rows[row]);
}

void CSelectListDialog::SelectCurrentList() {
    // Without a selection this stores -1, so the validation has to follow before anything uses the
    // index as a list.
    g_OptionsData.nCurrentList = FindListIndex(GetSelectedRow());
    g_Globals.ValidateCurrentList();
}

void CSelectListDialog::OnOK(wxCommandEvent&) {
    // The window stays; the frame driver closes it when the main menu is left in the next frame.
    SelectCurrentList();
    // Opening only records the wanted screen here; the change itself happens later, outside this
    // handler.
    g_RunState.nRequestedScreen = g_RunState.nPreviousScreen;
    g_Globals.ValidateCurrentList();
}

void CSelectListDialog::OnDblClkList(wxCommandEvent& event) { OnOK(event); }

int CSelectListDialog::Message(const std::u16string& text, const std::u16string& caption, long style) {
    return ShowMessageBox(ToWxString(text.c_str()), ToWxString(caption.c_str()), style, this);
}

void CSelectListDialog::OnNewList(wxCommandEvent&) {
    const std::u16string title = g_Globals.GetWindowTitle();
    CAddListDialog dialog(this);
    dialog.Run();
    // A cancelled question ends silently, while a refused name below gets a message.
    if (dialog.IsCancelled()) return;
    if (!dialog.IsValid()) {
        Message(kInvalidListName, title, wxOK);
        return;
    }
    int entry = -1;
    // The dialog has already accepted the name, but CreateList decides: it can still refuse it or
    // find the directory full, and then the rows and the selection stay untouched.
    switch (CreateList(dialog.GetListName(), &entry)) {
        case NewListResult::kInvalidName: Message(kInvalidListName, title, wxOK); return;
        case NewListResult::kDirectoryFull: Message(kNoEmptyLists, title, wxOK); return;
        case NewListResult::kCreated: break;
    }
    FillRows();
    // The new list is current and selected; Open shows it in the list editor.
    for (size_t row = 0; row < m_rows.size(); ++row) {
        // Sorting can put the new row anywhere, so it is looked up by its exact text.
        if (m_rows[row] == dialog.GetListName()) SelectRow(static_cast<int>(row));
    }
    // The list's name is the text here and the fixed wording is the caption, as in the delete
    // question.
    Message(dialog.GetListName(), kEmptyListCreated, wxOK);
}

void CSelectListDialog::OnDeleteList(wxCommandEvent&) {
    const std::u16string title = g_Globals.GetWindowTitle();
    // Tested before the selection, so the last remaining list gives this message even when no row
    // is selected.
    if (!CanDeleteAList()) {
        Message(kLastListText, title, wxOK);
        return;
    }
    const int row = GetSelectedRow();
    if (row < 0) {
        Message(kNoListSelected, title, wxOK);
        return;
    }
    const int entry = FindListIndex(row);
    // The row's text no longer matches a present list, so there is nothing to delete.
    if (entry < 0) return;
    if (Message(m_rows[row], kConfirmDelete, wxYES_NO) == wxYES) {
        DeleteList(entry);
        FillRows();
        // Deleting row 3 selects row 2; deleting row 0 selects the row that has moved up into its
        // place.
        const int above = row > 0 ? row - 1 : 0;
        SelectRow(above);
        // FindListIndex reads m_rows, so the rows must have been refilled by now or the index
        // would come from the old ones.
        g_OptionsData.nCurrentList = FindListIndex(above);
        g_Globals.ValidateCurrentList();
        // The selection is taken again from the validated index, so the box shows the list that is
        // really current.
        SelectCurrentListRow();
    }
    g_Globals.ValidateCurrentList();
}

void CSelectListDialog::OnRenameList(wxCommandEvent&) {
    const std::u16string title = g_Globals.GetWindowTitle();
    const int row = GetSelectedRow();
    if (row < 0) {
        Message(kNoSelectedList, title, wxOK);
        return;
    }
    // The selected row's own list is renamed, whichever list is current.
    const int entry = FindListIndex(row);
    if (entry < 0) return;
    CRenameListDialog dialog(this, entry);
    dialog.SetOldName(m_rows[row]);
    dialog.Run();
    if (dialog.IsCancelled()) return;
    // RenameList is tried only with a name the dialog accepted; its own refusal leads to the same
    // message.
    if (!dialog.IsValid() || !RenameList(entry, dialog.GetNewName())) {
        Message(kInvalidListName, title, wxOK);
        return;
    }
    // The new name may sort to another place, so the rows are rebuilt first and the row is then
    // found by name.
    FillRows();
    SelectRow(FindRowNoCase(m_rows, dialog.GetNewName(), -1));
}

void CSelectListDialog::OnHelpButton(wxCommandEvent&) {
    g_RunState.nHelpTopic = kHelpListSelection;
    g_Globals.ShowContextHelp();
}
