/*
 * Collects two texts, the folders that refuse a write and the saves that failed, and joins
 * whichever are not empty into one warning. It goes to standard error first, then into a modal
 * box.
 */
#include "shell/save_folder_warning.h"

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/filefn.h>

#include <cstdio>
#include <string>

#include "data/learner_files.h"

void WarnWhenWorkCannotBeSaved(wxWindow* parent) {
    const std::string folders = CLearnerFiles::Describe(FindUnwritableFolders());
    const std::string saves = CLearnerFiles::Describe(g_LearnerFiles.FailedSaves());
    if (folders.empty() && saves.empty()) return;
    std::string text;
    // The folders are named inside the installation folder, which is the current one.
    if (!folders.empty()) {
        text += "Your work cannot be saved in these folders of " + std::string(wxGetCwd().utf8_str()) + ":\n" + folders;
    }
    if (!saves.empty()) text += "These files of yours could not be saved:\n" + saves;
    // Printed before ShowModal, which blocks until the learner answers, so the report is already
    // out while the box waits.
    std::fprintf(stderr, "tavelion: %s", text.c_str());
    wxGenericMessageDialog dialog(parent, wxString::FromUTF8(text + "\nWhat you change in this session may be lost."),
                                  "Tavelion", wxOK | wxICON_WARNING);
    dialog.ShowModal();
}
