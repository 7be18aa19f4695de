/*
 * Runs the desktop's file and colour dialogs and reports a cancel as false.
 * ChooseFileKeepingFolder goes through the frame's chooser, or a plain one when there is no frame,
 * and puts the working directory back afterwards.
 */
#include "shell/desktop_chooser.h"

#include <wx/colordlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>

#include "shell/main_frame.h"

bool CDesktopChooser::Choose(wxWindow* owner, const FileQuestion& question, wxString& path) {
    // A save dialog names a new file; an existing one is overwritten without a question.
    const long style = question.save ? wxFD_SAVE : wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    wxFileDialog dialog(owner, question.title, wxString(), wxString(), question.wildcard, style);
    dialog.SetFilterIndex(0);
    if (dialog.ShowModal() != wxID_OK) return false;
    path = dialog.GetPath();
    return !path.empty();
}

bool CDesktopChooser::ChooseColour(wxWindow* owner, wxColourData& data) {
    wxColourDialog dialog(owner, &data);
    if (dialog.ShowModal() != wxID_OK) return false;
    // Copied on OK alone, so a cancel leaves the caller's colours as they were.
    data = dialog.GetColourData();
    return true;
}

bool ChooseFileKeepingFolder(wxWindow* owner, const FileQuestion& question, std::string& path) {
    const wxString folder = wxGetCwd();
    wxString chosen;
    bool ok = false;
    if (g_pMainFrame) {
        ok = g_pMainFrame->DesktopChooser().Choose(owner, question, chosen);
    } else {
        CDesktopChooser plain;
        ok = plain.Choose(owner, question, chosen);
    }
    // Done before the result is looked at, so a cancelled dialog restores the folder too. An empty
    // name means the folder could not be read, and nothing is restored.
    if (!folder.empty()) wxSetWorkingDirectory(folder);
    if (!ok) return false;
    path = chosen.utf8_string();
    return true;
}
