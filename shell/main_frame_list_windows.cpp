// The main frame's modeless list windows (the list-selection window and the word picker) and the file and
// colour dialogs it runs for the list editor.
#include <wx/colordlg.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "shell/desktop_chooser.h"
#include "shell/message_box.h"
#include "shell/list_window.h"
#include "shell/main_frame.h"
#include "shell/wx_text.h"
#include "shell/scene_view.h"
#include "shell/word_picker.h"

void CMainFrame::CreateSelectListDialog() {
    if (m_pSelectListDialog) return;
    // Owned by the frame, so that the desktop keeps it over the main menu (and it goes with the frame).
    m_pSelectListDialog = new CSelectListDialog(this);
    // The scene view keeps the keyboard focus, the window takes it when the learner clicks into it. Focus
    // first, then the window: focusing the view later would raise the frame over the window.
    if (m_pView) m_pView->SetFocus();
    m_pSelectListDialog->ShowWithoutActivating();
}

void CMainFrame::DestroySelectListDialog() {
    if (m_pSelectListDialog) m_pSelectListDialog->Destroy();
    m_pSelectListDialog = nullptr;
}

void CMainFrame::CreateWordPicker() {
    if (!m_pWordPicker) m_pWordPicker = new CDictDialog(this);
}

void CMainFrame::DestroyListWindows() {
    // Both windows go before the frame, the list window's keyboard layout with it.
    DestroySelectListDialog();
    DestroyWordPicker();
}

bool CMainFrame::IsWordPickerVisible() const { return m_pWordPicker && m_pWordPicker->IsShown(); }

bool CMainFrame::IsCursorOverWordPicker() const {
    return IsWordPickerVisible() && m_pWordPicker->GetScreenRect().Contains(wxGetMousePosition());
}

int CMainFrame::GetWordPickerSelection() const { return m_pWordPicker ? m_pWordPicker->GetSelection() : -1; }

void CMainFrame::SetWordPickerSelection(int row) {
    if (m_pWordPicker) m_pWordPicker->SetSelection(row);
}

void CMainFrame::ShowWordPicker(bool show) {
    if (show) {
        if (!m_pWordPicker) return;
        m_pWordPicker->Show(true);
        m_pWordPicker->SetFocus();
        EnableScreenCombo(false);
        return;
    }
    EnableScreenCombo(true);
    ApplyCursor(0);
    if (m_pWordPicker) m_pWordPicker->Show(false);
}

CDesktopChooser& CMainFrame::DesktopChooser() {
    if (!m_pDesktopChooser) m_pDesktopChooser = std::make_unique<CDesktopChooser>();
    return *m_pDesktopChooser;
}

void CMainFrame::SetDesktopChooser(std::unique_ptr<CDesktopChooser> chooser) { m_pDesktopChooser = std::move(chooser); }

bool CMainFrame::ChoosePictureFile(std::string& path) {
    const FileQuestion question{"Select picture to add", "All Formats (*.*)|*.*|BMP (*.BMP)|*.BMP;*.bmp|JPEG (*.JPG)|*.JPG;*.jpg",
                                false};
    return ChooseFileKeepingFolder(m_pView, question, path);
}

void CMainFrame::ShowMessage(const char16_t* text, const char16_t* caption) {
    ShowMessageBox(ToWxString(text ? text : u""), ToWxString(caption ? caption : u""), wxOK, m_pView);
}

bool CMainFrame::ChooseColour(ArgbColour start, ArgbColour& chosen, uint32_t (&custom)[16]) {
    // Custom colours are kept as 0x00BBGGRR, the start and the result as ARGB.
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(wxColour((start >> 16) & 0xFF, (start >> 8) & 0xFF, start & 0xFF));
    for (int i = 0; i < 16; ++i) data.SetCustomColour(i, wxColour(custom[i] & 0xFF, (custom[i] >> 8) & 0xFF,
                                                                (custom[i] >> 16) & 0xFF));
    if (!DesktopChooser().ChooseColour(this, data)) return false;
    const wxColourData& result = data;
    for (int i = 0; i < 16; ++i) {
        const wxColour c = result.GetCustomColour(i);
        custom[i] = c.IsOk() ? (static_cast<uint32_t>(c.Blue()) << 16) | (static_cast<uint32_t>(c.Green()) << 8) | c.Red() : 0;
    }
    const wxColour c = result.GetColour();
    chosen = MakeArgb(255, c.Red(), c.Green(), c.Blue());
    return true;
}

void CMainFrame::DestroyWordPicker() {
    if (m_pWordPicker) m_pWordPicker->Destroy();
    m_pWordPicker = nullptr;
}

void CMainFrame::RefillWordPicker() {
    if (m_pWordPicker) m_pWordPicker->FillWords();
}
