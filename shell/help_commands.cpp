// The help menu, the screens' help buttons and F1: the help book at the page of the current screen, the
// maker's web site and the About box.
#include <wx/accel.h>

#include "data/globals.h"
#include "data/link_settings.h"
#include "screens/command_ids.h"
#include "screens/run_state.h"
#include "shell/about_dialog.h"
#include "shell/command_table.h"
#include "shell/context_help.h"
#include "shell/desktop_open.h"
#include "shell/main_frame.h"
#include "shell/tavelion_app.h"

void CTavelionApp::BindHelpCommands() {
    Bind(wxEVT_MENU, &CTavelionApp::OnHelpGettingStarted, this, ToolkitId(cmd::kHelpGettingStarted));
    Bind(wxEVT_MENU, &CTavelionApp::OnHelpIndex, this, ToolkitId(cmd::kHelpIndex));
    Bind(wxEVT_MENU, &CTavelionApp::OnScreenHelp, this, ToolkitId(cmd::kScreenHelp));
    Bind(wxEVT_MENU, &CTavelionApp::OnHelpWebSite, this, ToolkitId(cmd::kHelpWebSite));
    Bind(wxEVT_MENU, &CTavelionApp::OnHelpAbout, this, ToolkitId(cmd::kHelpAbout));
    Bind(wxEVT_MENU, &CTavelionApp::OnAppAbout, this, ToolkitId(cmd::kAppAbout));
    // F1 anywhere in the frame asks for the page of the current screen, as its help button does.
    wxAcceleratorEntry f1(wxACCEL_NORMAL, WXK_F1, ToolkitId(cmd::kScreenHelp));
    m_pFrame->SetAcceleratorTable(wxAcceleratorTable(1, &f1));
}

void CTavelionApp::OnHelpGettingStarted(wxCommandEvent&) {
    g_RunState.nHelpTopic = kHelpGettingStarted;
    g_Globals.ShowContextHelp();
}

void CTavelionApp::OnHelpIndex(wxCommandEvent&) {
    g_RunState.nHelpTopic = kHelpContents;
    g_Globals.ShowContextHelp();
}

void CTavelionApp::OnScreenHelp(wxCommandEvent&) {
    g_RunState.nHelpTopic = ScreenHelpTopic(g_RunState.nCurrentScreen, g_RunState.nCurrentVariant);
    g_Globals.ShowContextHelp();
}

void CTavelionApp::OnHelpWebSite(wxCommandEvent&) {
    // An address the desktop cannot open is named in the status bar.
    OpenAddressOrTell(LoadLinkSettings().webSite);
}

void CTavelionApp::OnHelpAbout(wxCommandEvent& event) { OnAppAbout(event); }

void CTavelionApp::OnAppAbout(wxCommandEvent&) {
    if (!m_pFrame) return;
    m_pFrame->ShowWordPicker(false);
    CAboutDialog about(m_pFrame);
    about.ShowModal();
}
