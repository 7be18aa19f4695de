// The command handlers of the list exports, the text size and the commands that no menu item sends.
#include <algorithm>
#include <iterator>

#include <wx/msgdlg.h>

#include "data/globals.h"
#include "data/options_data.h"
#include "rlib/display_device.h"
#include "screens/command_ids.h"
#include "screens/edit_mindmap_screen.h"
#include "screens/frame_driver.h"
#include "screens/run_state.h"
#include "shell/command_table.h"
#include "shell/message_box.h"
#include "shell/desktop_chooser.h"
#include "shell/desktop_open.h"
#include "shell/frame_loop.h"
#include "shell/list_exports.h"
#include "shell/main_frame.h"
#include "shell/scene_view.h"
#include "shell/tavelion_app.h"
#include "shell/text_size.h"

namespace {

// The commands of this part that count as built, so that their menu items are not grayed. The
// three whose handlers do nothing are listed too, and therefore stay enabled wherever they appear.
constexpr int kListCommands[] = {
    cmd::kListPrint,        cmd::kListSaveBitmap,   cmd::kListSaveWave,     cmd::kIncreaseTextSize,
    cmd::kDecreaseTextSize, cmd::kOpenAList,        cmd::kPlaySelectedWord, cmd::kCommand32837,
    cmd::kRequestListen,    cmd::kRequestRecognize,   cmd::kEnglishTextColour, cmd::kForeignTextColour,
    cmd::kDeleteSelected,   cmd::kEnlargeSelected,  cmd::kShrinkSelected,   cmd::kColourSelected,
};

// The list editor, when it is the current screen; its commands do nothing on any other.
CEditMindmapScreen* CurrentListEditor() {
    // The screen number and the screen pointer must both name the editor. If no editor has been
    // made, both pointers can be null and equal; the cast then gives null, and callers do nothing.
    if (g_RunState.nCurrentScreen != kEditMindmapScreenId || g_pCurrentScreen != g_pEditMindmapScreen) return nullptr;
    return dynamic_cast<CEditMindmapScreen*>(g_pEditMindmapScreen);
}

constexpr char16_t kNoViewer[] = u"The printable list could not be opened: no picture viewer could be started for it.";

// Stores the size in the options, gives it to the words and then rebuilds the list scene, so that
// the scene is built from words already scaled. When a step returns the size unchanged, the early
// return saves the rebuild.
void ApplyTextSize(float size) {
    if (size == g_OptionsData.fTextSize) return;
    g_OptionsData.fTextSize = size;
    SetAllWordScales(size);
    g_Globals.BuildListScene();
}

}  // namespace

bool IsListCommandBuilt(int id) {
    return std::find(std::begin(kListCommands), std::end(kListCommands), id) != std::end(kListCommands);
}

void CTavelionApp::BindListCommands() {
    Bind(wxEVT_MENU, &CTavelionApp::OnListPrint, this, ToolkitId(cmd::kListPrint));
    Bind(wxEVT_MENU, &CTavelionApp::OnListSaveBitmap, this, ToolkitId(cmd::kListSaveBitmap));
    Bind(wxEVT_MENU, &CTavelionApp::OnListSaveWave, this, ToolkitId(cmd::kListSaveWave));
    Bind(wxEVT_MENU, &CTavelionApp::OnIncreaseTextSize, this, ToolkitId(cmd::kIncreaseTextSize));
    Bind(wxEVT_MENU, &CTavelionApp::OnDecreaseTextSize, this, ToolkitId(cmd::kDecreaseTextSize));
    Bind(wxEVT_MENU, &CTavelionApp::OnRequestListen, this, ToolkitId(cmd::kRequestListen));
    Bind(wxEVT_MENU, &CTavelionApp::OnRequestRecognize, this, ToolkitId(cmd::kRequestRecognize));
    Bind(wxEVT_MENU, &CTavelionApp::OnEnglishTextColour, this, ToolkitId(cmd::kEnglishTextColour));
    Bind(wxEVT_MENU, &CTavelionApp::OnForeignTextColour, this, ToolkitId(cmd::kForeignTextColour));
    Bind(wxEVT_MENU, &CTavelionApp::OnDeleteSelected, this, ToolkitId(cmd::kDeleteSelected));
    Bind(wxEVT_MENU, &CTavelionApp::OnEnlargeSelected, this, ToolkitId(cmd::kEnlargeSelected));
    Bind(wxEVT_MENU, &CTavelionApp::OnShrinkSelected, this, ToolkitId(cmd::kShrinkSelected));
    Bind(wxEVT_MENU, &CTavelionApp::OnColourSelected, this, ToolkitId(cmd::kColourSelected));
    // Open a list, play the selected word and 32837 have handlers that do nothing (OnOpenAList,
    // OnPlaySelectedWord, OnCommand32837).
    for (int id : {cmd::kOpenAList, cmd::kPlaySelectedWord, cmd::kCommand32837}) {
        // The empty handler does not call Skip, so the event counts as handled and goes no
        // further.
        Bind(wxEVT_MENU, [](wxCommandEvent&) {}, ToolkitId(id));
    }
}

bool CTavelionApp::SaveViewFrame(const std::string& path) {
    // The frame is read from the view's drawing context, which a dialog may have left not current.
    if (m_pFrame && m_pFrame->GetSceneView()) m_pFrame->GetSceneView()->MakeContextCurrent();
    // Frames are not kept past their swap: unless one is being drawn, the screen is drawn once more as it
    // stands, kept, and that picture is saved; the copy goes again once saved.
    if (g_pDevice && g_pCurrentScreen && !g_pDevice->HasFrameToRead()) RedrawSceneFrame(true);
    // The result is held until the kept frame has been let go, so that the copy is released after
    // a failed save as well as after a good one.
    const bool saved = SaveFrameAsBitmap(path);
    if (g_pDevice) g_pDevice->LetKeptFrameGo();
    return saved;
}

// Leaving the file dialog without a choice ends the command silently. A good save is silent too;
// only a failed one brings up a message.
void CTavelionApp::OnListSaveBitmap(wxCommandEvent&) {
    std::string chosen;
    wxWindow* owner = m_pFrame ? static_cast<wxWindow*>(m_pFrame->GetSceneView()) : nullptr;
    if (!ChooseFileKeepingFolder(owner, {"Select listname to save", "Bitmap Files (*.bmp)|*.bmp", true}, chosen)) {
        return;
    }
    if (!SaveViewFrame(ExportFileName(chosen, ".bmp"))) {
        ShowMessageBox("The bitmap file didn't save correctly.", wxString(), wxOK, owner);
    }
}

// Asks for no file name: the picture goes to the path PrintFilePath gives. The viewer is started
// only after a good save, so it is not handed a file that could not be written.
void CTavelionApp::OnListPrint(wxCommandEvent&) {
    wxWindow* owner = m_pFrame ? static_cast<wxWindow*>(m_pFrame->GetSceneView()) : nullptr;
    const std::string path = PrintFilePath();
    if (!SaveViewFrame(path)) {
        ShowMessageBox("Error creating print file.", wxString(), wxOK, owner);
        return;
    }
    // The learner prints from the viewer; the program goes on without waiting for it.
    OpenFileOrTell(path, kNoViewer);
}

// Unlike the bitmap export, this one reports success as well as failure. It does not go through
// SaveViewFrame, since it saves the current list as sound and needs no picture of the screen.
void CTavelionApp::OnListSaveWave(wxCommandEvent&) {
    std::string chosen;
    wxWindow* owner = m_pFrame ? static_cast<wxWindow*>(m_pFrame->GetSceneView()) : nullptr;
    if (!ChooseFileKeepingFolder(owner, {"Select wave filename", "Wave Files (*.wav)|*.wav", true}, chosen)) return;
    if (SaveCurrentListAsWave(ExportFileName(chosen, ".wav"))) {
        ShowMessageBox("Wave file saved.", "File saved", wxOK, owner);
    } else {
        ShowMessageBox("Wave file didn't save correctly.", wxString(), wxOK, owner);
    }
}

// Both steps start from the size in the options, which ApplyTextSize updates, so repeated commands
// build on one another.
void CTavelionApp::OnIncreaseTextSize(wxCommandEvent&) { ApplyTextSize(IncreasedTextSize(g_OptionsData.fTextSize)); }
void CTavelionApp::OnDecreaseTextSize(wxCommandEvent&) { ApplyTextSize(DecreasedTextSize(g_OptionsData.fTextSize)); }

void CTavelionApp::OnRequestListen(wxCommandEvent&) { g_RunState.nRequestedScreen = kListenScreenId; }

// The screen change waits for the next frame, but the variant is selected at once, so it is
// already set when the switch takes place. Without the screen object only the request is made.
void CTavelionApp::OnRequestRecognize(wxCommandEvent&) {
    g_RunState.nRequestedScreen = kRecognizeListScreenId;
    if (g_pRecognizeListScreen) g_pRecognizeListScreen->SelectVariant3();
}

// Side 0 is the English text and side 1, used by the next handler, the foreign text.
void CTavelionApp::OnEnglishTextColour(wxCommandEvent&) {
    if (CEditMindmapScreen* editor = CurrentListEditor()) editor->ChooseSideColour(0);
}

void CTavelionApp::OnForeignTextColour(wxCommandEvent&) {
    if (CEditMindmapScreen* editor = CurrentListEditor()) editor->ChooseSideColour(1);
}

void CTavelionApp::OnDeleteSelected(wxCommandEvent&) {
    if (CEditMindmapScreen* editor = CurrentListEditor()) editor->DeleteObject(0);
}

// The argument gives the direction: 1 enlarges the selected object, 0 shrinks it.
void CTavelionApp::OnEnlargeSelected(wxCommandEvent&) {
    if (CEditMindmapScreen* editor = CurrentListEditor()) editor->ScaleSelectedObject(1);
}

void CTavelionApp::OnShrinkSelected(wxCommandEvent&) {
    if (CEditMindmapScreen* editor = CurrentListEditor()) editor->ScaleSelectedObject(0);
}

// Colours the selected word alone, where the two text colour commands above work on a whole side.
// Like them it does nothing unless the list editor is the current screen.
void CTavelionApp::OnColourSelected(wxCommandEvent&) {
    if (CEditMindmapScreen* editor = CurrentListEditor()) editor->ChooseSelectedWordColour();
}
