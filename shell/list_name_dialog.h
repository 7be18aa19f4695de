#pragma once
#include <string>

#include <wx/dialog.h>
#include <wx/textctrl.h>

// The modal question for a list's name: the add-list dialog asks for the name of a new list, the rename
// dialog for a new name of an existing one (shown in the field at start). Both take the first 72
// characters typed and call a name valid when a list may have it.
class CListNameDialog : public wxDialog {
public:
    static constexpr int kNameFieldId = 1002;

    CListNameDialog(wxWindow* parent, const wxString& prompt, int except);

    // Runs the dialog modally; afterwards IsValid, IsCancelled and the name tell its outcome.
    void Run();
    bool IsValid() const { return m_bValid; }
    bool IsCancelled() const { return m_bCancelled; }

protected:
    void OnClickedOk(wxCommandEvent&);
    void OnClickedCancel(wxCommandEvent&);

    wxTextCtrl* m_pName = nullptr;
    std::u16string m_szName;
    int m_nExcept;  // the list being renamed, whose own name is no duplicate; -1 for a new list
    bool m_bValid = false;
    bool m_bCancelled = false;
};

class CAddListDialog : public CListNameDialog {
public:
    explicit CAddListDialog(wxWindow* parent);
    const std::u16string& GetListName() const { return m_szName; }
};

class CRenameListDialog : public CListNameDialog {
public:
    CRenameListDialog(wxWindow* parent, int entry);
    void SetOldName(const std::u16string& name);
    const std::u16string& GetNewName() const { return m_szName; }
};
