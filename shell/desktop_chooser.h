#pragma once
#include <string>

#include <wx/colourdata.h>
#include <wx/string.h>
#include <wx/window.h>

// One question for a file: the dialog's title, its filters and whether a new file is named (save) or an
// existing one chosen (open).
struct FileQuestion {
    wxString title;
    wxString wildcard;
    bool save = false;
};

// The desktop's file and colour dialogs, for the exports, the picture gallery and the text colours. The main
// frame holds one; tests put a scripted one in its place, because the desktop's dialogs cannot be answered
// from inside the program.
class CDesktopChooser {
public:
    virtual ~CDesktopChooser() = default;
    // The chosen path, or false when the learner cancels.
    virtual bool Choose(wxWindow* owner, const FileQuestion& question, wxString& path);
    // The colour dialog started from the data's colour and custom colours; on OK the data holds the choice.
    virtual bool ChooseColour(wxWindow* owner, wxColourData& data);
};

// Asks the frame's chooser, with the current directory (the installation folder, from which every data
// file is found) the same again afterwards whatever folder the dialog visited.
bool ChooseFileKeepingFolder(wxWindow* owner, const FileQuestion& question, std::string& path);
