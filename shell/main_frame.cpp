/*
 * Builds the main window around the scene view and keeps its bars, menus, status line and focus in
 * step with the program's state. CreateContent has to succeed before the other methods are used,
 * since several of them reach the bars without a null check. Buttons work in two steps:
 * SetButtonFlag only stores a flag, and UpdateUserInterface later carries the flags over to the
 * tools. The text setters skip unchanged text, so they can be called again and again at little
 * cost. Showing or hiding a bar changes the room left for the view and therefore ends with a reset
 * of the device.
 */
#include "shell/main_frame.h"


#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "data/globals.h"
#include "data/wide_text.h"
#include "platform/sys/ms_clock.h"
#include "rlib/timer.h"
#include "screens/run_state.h"
#include "shell/bar_pictures.h"
#include "shell/command_table.h"
#include "shell/desktop_chooser.h"
#include "shell/frame_guard.h"
#include "shell/frame_loop.h"
#include "shell/menu_bar.h"
#include "shell/scene_view.h"
#include "shell/screen_combo.h"
#include "shell/wx_text.h"

CMainFrame* g_pMainFrame = nullptr;

namespace {

constexpr int kComboId = 102;
constexpr int kInfoFieldId = 111;
constexpr long kBarStyle = wxTB_FLAT | wxTB_HORIZONTAL | wxTB_NODIVIDER;
constexpr size_t kFieldCompareLength = 254;
constexpr int kFirstRealSize = 50;  // pixels of the view that only a frame of its real size leaves

}  // namespace

// The lowest byte is red, the next green and the third blue: 0x0000FF gives pure red and 0xFF0000
// pure blue.
wxColour ColourFromFieldColour(FieldColour colour) {
    return wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}


CMainFrame::CMainFrame()
    : wxFrame(nullptr, wxID_ANY, "Tavelion", wxDefaultPosition, wxSize(1024, 768), wxDEFAULT_FRAME_STYLE) {
    Bind(wxEVT_MENU_OPEN, &CMainFrame::OnMenuOpen, this);
    Bind(wxEVT_MENU_CLOSE, &CMainFrame::OnMenuClose, this);
    Bind(wxEVT_MENU_HIGHLIGHT, &CMainFrame::OnMenuHighlight, this);
    Bind(wxEVT_ACTIVATE, &CMainFrame::OnActivate, this);
}

// This body runs before the wxFrame base destroys the remaining children, so the list windows go
// while the frame is still whole. The global pointer is cleared only if it still names this frame.
CMainFrame::~CMainFrame() {
    DestroyListWindows();
    if (g_pMainFrame == this) g_pMainFrame = nullptr;
}

// On false, reason tells which part failed, and the parts made so far stay with the frame as its
// children.
bool CMainFrame::CreateContent(std::string& reason) {
    SetIcons(LoadFrameIcons());
    SetMenuBar(CreateMainMenuBar());

    m_pSizer = new wxBoxSizer(wxVERTICAL);
    m_pBarRow = new wxBoxSizer(wxHORIZONTAL);
    if (!CreateSelectScreenBar() || !CreateEditorToolBar() || !CreateScoreBar()) {
        reason = "the frame's bars could not be created";
        return false;
    }
    m_pSizer->Add(m_pSelectBar, 0, wxEXPAND);
    // The editor and score bars share one row, 50 pixels apart, below the select-screen bar.
    m_pBarRow->Add(m_pEditorBar, 0);
    m_pBarRow->AddSpacer(50);
    m_pBarRow->Add(m_pScoreBar, 0);
    m_pSizer->Add(m_pBarRow, 0, wxEXPAND);

    wxStatusBar* status = CreateStatusBar(4);
    if (!status) {
        reason = "the status bar could not be created";
        return false;
    }
    // The message pane, then the CAP, NUM and SCRL indicators.
    const int widths[4] = {-1, 50, 50, 50};
    // The negative width makes the message pane take whatever the three 50-pixel fields leave.
    status->SetStatusWidths(4, widths);
    status->SetStatusText(ToWxString(kIdleStatusText), 0);

    wxGLAttributes attributes;
    // The view takes its GL attributes in its constructor, so they have to be chosen before it is
    // made.
    if (!CSceneView::ChooseAttributes(attributes, reason)) return false;
    if (!CreateRecordingBar()) {
        reason = "the Recording and Playback bar could not be created";
        return false;
    }
    m_pView = new CSceneView(this, attributes);
    auto* viewRow = new wxBoxSizer(wxHORIZONTAL);
    viewRow->Add(m_pRecordingBar, 0, wxALIGN_TOP);
    // Proportion 1 here and for the row itself gives the view all the space the bars leave, and
    // makes it grow when a bar is hidden.
    viewRow->Add(m_pView, 1, wxEXPAND);
    m_pSizer->Add(viewRow, 1, wxEXPAND);
    SetSizer(m_pSizer);
    // The tools were created disabled, so flags and buttons start out in agreement.
    for (bool& flag : m_bButtonFlags) flag = false;
    return true;
}

bool CMainFrame::CreateSelectScreenBar() {
    m_pSelectBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, kBarStyle);
    m_pSelectBar->SetToolBitmapSize(wxSize(16, 24));
    m_pCombo = new wxComboBox(m_pSelectBar, kComboId, wxString(), wxDefaultPosition, wxSize(200, -1), 0,
                              nullptr, wxCB_READONLY);
    for (const ScreenComboEntry& entry : kScreenComboEntries) m_pCombo->Append(wxString::FromUTF8(entry.text));
    m_pCombo->SetSelection(0);
    // While the list is down PollScreenCombo acts on nothing, so an entry the learner merely
    // passes over does not change the screen.
    m_pCombo->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent&) { m_bComboDropped = true; });
    m_pCombo->Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent&) {
        m_bComboDropped = false;
        // The combo box is made before the view, hence the test.
        if (m_pView) m_pView->SetFocus();
    });
    m_pSelectBar->AddControl(m_pCombo);
    m_pSelectBar->AddSeparator();
    m_pSelectBar->AddTool(ToolkitId(cmd::kStartTest), wxString(), LoadBarPicture("start_test", wxSize(16, 24)),
                          CommandToolTip(cmd::kStartTest));
    m_pSelectBar->AddSeparator();
    m_pSelectBar->AddTool(ToolkitId(cmd::kStopTest), wxString(), LoadBarPicture("stop_test", wxSize(16, 24)),
                          CommandToolTip(cmd::kStopTest));
    // The field reaches 250 pixels beyond its 200-pixel slot, as wide as the bar lets it be.
    m_pInfoField = new wxStaticText(m_pSelectBar, kInfoFieldId, "hello", wxDefaultPosition, wxSize(440, -1),
                                    wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL | wxBORDER_SUNKEN);
    // Mirrors the label, because SetField compares new text with this copy and not with the
    // control.
    m_szInfo = u"hello";
    m_pSelectBar->AddControl(m_pInfoField);
    m_pSelectBar->AddSeparator();
    for (int id : {cmd::kStartTest, cmd::kStopTest}) {
        // The long help is the prompt that DoGiveHelp puts in the status line while the pointer is
        // over the tool.
        m_pSelectBar->SetToolLongHelp(ToolkitId(id), CommandPrompt(id));
        m_pSelectBar->EnableTool(ToolkitId(id), false);
    }
    // The toolkit lays out the added tools only in Realize, so it has to follow the last AddTool.
    return m_pSelectBar->Realize();
}

bool CMainFrame::CreateEditorToolBar() {
    m_pEditorBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, kBarStyle);
    m_pEditorBar->SetToolBitmapSize(wxSize(16, 15));
    struct Tool {
        int id;
        const char* picture;
        // Shrink is followed directly by the colour tool; the other tools before the last have a
        // separator after them.
        bool separatorAfter;
    };
    const Tool tools[] = {
        {cmd::kToolAddWords, "add_words", true},   {cmd::kToolAddPictures, "add_pictures", true},
        {cmd::kDeleteSelected, "delete", true},    {cmd::kEnlargeSelected, "enlarge", true},
        {cmd::kShrinkSelected, "shrink", false},   {cmd::kColourSelected, "word_colour", true},
        {cmd::kScreenHelp, "screen_help", false},
    };
    for (const Tool& tool : tools) {
        m_pEditorBar->AddTool(ToolkitId(tool.id), wxString(), LoadBarPicture(tool.picture, wxSize(16, 15)),
                              CommandToolTip(tool.id));
        m_pEditorBar->SetToolLongHelp(ToolkitId(tool.id), CommandPrompt(tool.id));
        m_pEditorBar->EnableTool(ToolkitId(tool.id), false);
        if (tool.separatorAfter) m_pEditorBar->AddSeparator();
    }
    return m_pEditorBar->Realize();
}

bool CMainFrame::CreateScoreBar() {
    m_pScoreBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, kBarStyle);
    m_pScoreBar->SetToolBitmapSize(wxSize(16, 15));
    const long fieldStyle = wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL | wxBORDER_SUNKEN;
    m_pScoreBar->AddTool(ToolkitId(cmd::kScoreRightMark), wxString(), LoadBarPicture("score_right", wxSize(16, 15)));
    m_pScore1 = new wxStaticText(m_pScoreBar, wxID_ANY, wxString(), wxDefaultPosition, wxSize(30, -1), fieldStyle);
    m_pScoreBar->AddControl(m_pScore1);
    m_pScoreBar->AddTool(ToolkitId(cmd::kScoreWrongMark), wxString(), LoadBarPicture("score_wrong", wxSize(16, 15)));
    m_pScore2 = new wxStaticText(m_pScoreBar, wxID_ANY, wxString(), wxDefaultPosition, wxSize(30, -1), fieldStyle);
    m_pScoreBar->AddControl(m_pScore2);
    // The two marks only label the fields; they have no command.
    m_pScoreBar->EnableTool(ToolkitId(cmd::kScoreRightMark), false);
    // UpdateUserInterface leaves this bar out, so no button flag can switch the marks back on.
    m_pScoreBar->EnableTool(ToolkitId(cmd::kScoreWrongMark), false);
    return m_pScoreBar->Realize();
}

bool CMainFrame::CreateRecordingBar() {
    // A vertical bar at the top-left corner of the client area, beside the scene view: the learner cannot
    // close it, another screen hides it.
    m_pRecordingBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxTB_FLAT | wxTB_VERTICAL | wxTB_NODIVIDER);
    m_pRecordingBar->SetToolBitmapSize(wxSize(18, 18));
    const std::pair<int, const char*> tools[] = {
        {cmd::kPlayRecording, "play_recording"}, {cmd::kRecord, "record"},
        {cmd::kStopRecording, "stop_recording"}, {cmd::kNextWord, "next_word"},
        {cmd::kPreviousWord, "previous_word"},   {cmd::kListenWord, "listen_word"},
    };
    for (const auto& [id, picture] : tools) {
        m_pRecordingBar->AddTool(ToolkitId(id), wxString(), LoadBarPicture(picture, wxSize(18, 18)),
                                 CommandToolTip(id));
        m_pRecordingBar->SetToolLongHelp(ToolkitId(id), CommandPrompt(id));
        m_pRecordingBar->EnableTool(ToolkitId(id), false);
    }
    // The bar starts hidden and appears only through ShowRecordingBar.
    m_pRecordingBar->Hide();
    return m_pRecordingBar->Realize();
}

bool CMainFrame::IsBarShown(wxWindow* bar) const {
    return bar && bar->IsShown();
}

// A bar already in the wanted state is left alone, so a repeated request costs neither a new
// layout nor a device reset.
void CMainFrame::ShowBar(wxWindow* bar, bool show) {
    if (!bar || bar->IsShown() == show) return;
    bar->Show(show);
    RecalcLayout();
}

// The layout comes first because it gives the view its new size, which the device is then reset
// to.
void CMainFrame::RecalcLayout() {
    Layout();
    ResetDeviceForViewSize();
}

void CMainFrame::ShowSelectScreenBar() { ShowBar(m_pSelectBar, true); }

void CMainFrame::HideSelectScreenBar() {
    // Back to the first entry without touching the last acted-on index: the next poll sees the difference.
    m_pCombo->SetSelection(0);
    ShowBar(m_pSelectBar, false);
}

void CMainFrame::ShowEditorToolBar() {
    // The option controls only the showing, and any value other than 1 counts as off. Hiding does
    // not ask it, so a bar can be taken away whatever the option says.
    if (g_RunState.bEditorToolBarOn == 1) ShowBar(m_pEditorBar, true);
}
void CMainFrame::HideEditorToolBar() { ShowBar(m_pEditorBar, false); }

void CMainFrame::ShowScoreBar() {
    if (g_RunState.bScoreBarOn == 1) ShowBar(m_pScoreBar, true);
}
void CMainFrame::HideScoreBar() { ShowBar(m_pScoreBar, false); }

void CMainFrame::ShowRecordingBar() { ShowBar(m_pRecordingBar, true); }
void CMainFrame::HideRecordingBar() { ShowBar(m_pRecordingBar, false); }

void CMainFrame::UpdateStatusBarVisibility() {
    wxStatusBar* status = GetStatusBar();
    if (!status) return;
    const bool show = g_RunState.bStatusBarOn == 1;
    if (status->IsShown() == show) return;
    status->Show(show);
    // Without flags the size event is handled before this call returns, so the view already has
    // its new size when the device is reset.
    SendSizeEvent();
    ResetDeviceForViewSize();
}

// Writes the label only when the text has changed within its first 254 UTF-16 units; a null text
// is ignored. The colour goes with the text: the same text in another colour leaves the field as
// it is.
void CMainFrame::SetField(wxStaticText* field, std::u16string& current, const char16_t* text,
                          FieldColour colour) {
    if (!text || !field) return;
    const std::u16string next(text, WideLength(text));
    if (next.compare(0, kFieldCompareLength, current, 0, kFieldCompareLength) == 0) return;
    current = next;
    field->SetForegroundColour(ColourFromFieldColour(colour));
    field->SetLabel(ToWxString(text));
    field->Refresh();
}

void CMainFrame::SetInfoField(const char16_t* text, FieldColour colour) {
    SetField(m_pInfoField, m_szInfo, text, colour);
}
void CMainFrame::SetScoreField1(const char16_t* text, FieldColour colour) {
    SetField(m_pScore1, m_szScore1, text, colour);
}
void CMainFrame::SetScoreField2(const char16_t* text, FieldColour colour) {
    SetField(m_pScore2, m_szScore2, text, colour);
}

void CMainFrame::SetStatusText(const char16_t* text) {
    if (!text || !GetStatusBar()) return;
    const wxString next = ToWxString(text);
    // The pane is written only on a change, which avoids needless redrawing. The base method has
    // to be named with its class because this overload hides it.
    if (GetStatusBar()->GetStatusText(0) != next) wxFrame::SetStatusText(next, 0);
}

void CMainFrame::DoGiveHelp(const wxString& text, bool show) {
    if (show) {
        // The base puts the prompt in the pane and keeps the text it replaced in m_oldStatusText.
        wxFrame::DoGiveHelp(text, show);
        return;
    }
    // The text from before the prompt is not brought back: the idle text shows until a screen writes.
    m_oldStatusText.clear();
    if (GetStatusBar()) wxFrame::SetStatusText(ToWxString(kIdleStatusText), 0);
}

// Holds the menu bar back during the first showing until the view has received its real size.
// Hiding, later showings and a frame without menu bar or view go straight to the base.
bool CMainFrame::Show(bool show) {
    wxMenuBar* menus = GetMenuBar();
    if (!show || !menus || !m_pView || IsShown() || m_bShownOnce) return wxFrame::Show(show);
    m_bShownOnce = true;
    menus->Hide();
    // Bound before the base shows the frame, so that the size events set off by the showing are
    // not missed.
    m_pView->Bind(wxEVT_SIZE, &CMainFrame::OnFirstViewSizes, this);
    return wxFrame::Show(show);
}

void CMainFrame::OnFirstViewSizes(wxSizeEvent& event) {
    // Skipping first lets the view's own size handling run for the small early sizes as well.
    event.Skip();
    // The view has room only once the toolkit has given the frame its real size.
    if (event.GetSize().x < kFirstRealSize || event.GetSize().y < kFirstRealSize) return;
    // Both sides must reach 50 pixels: 600 by 49 keeps waiting, 50 by 50 gets here. The handler
    // then removes itself, so the menu bar is brought back once.
    m_pView->Unbind(wxEVT_SIZE, &CMainFrame::OnFirstViewSizes, this);
    // Showing the menu bar changes the layout again, so it waits until the current size event has
    // been dealt with. The bar is fetched anew because this runs later.
    CallAfter([this] {
        if (wxMenuBar* bar = GetMenuBar()) bar->Show();
    });
}

void CMainFrame::SetWindowTitle(const char16_t* title) {
    if (title) SetTitle(ToWxString(title));
}

// Flags count from 1, so element 0 of the array stands for no button, and a number out of range is
// ignored. The tool itself changes only at the next UpdateUserInterface.
void CMainFrame::SetButtonFlag(ButtonFlag flag, bool on) {
    if (flag >= 1 && flag <= kButtonFlagCount) m_bButtonFlags[flag] = on;
}

bool CMainFrame::GetButtonFlag(ButtonFlag flag) const {
    return flag >= 1 && flag <= kButtonFlagCount && m_bButtonFlags[flag];
}

void CMainFrame::EnableMenuCommand(int id, int flag) {
    wxMenuBar* bar = GetMenuBar();
    // The toolkit asserts when asked to enable an item the bar does not have, so an unknown
    // command stops here.
    if (!bar || !bar->FindItem(ToolkitId(id))) return;
    // A command that is not built stays grey even when the flag asks for it.
    bar->Enable(ToolkitId(id), flag == 1 && IsCommandBuilt(id));
}

void CMainFrame::EnableMenuPopup(int position, int flag) {
    wxMenuBar* bar = GetMenuBar();
    // Positions count from 0 at the leftmost menu; one outside the bar is ignored.
    if (bar && position >= 0 && position < static_cast<int>(bar->GetMenuCount())) bar->EnableTop(position, flag == 1);
}

void CMainFrame::CheckMenuCommand(int id, int flag) {
    wxMenuBar* bar = GetMenuBar();
    wxMenuItem* item = bar ? bar->FindItem(ToolkitId(id)) : nullptr;
    // Check is valid only for checkable items, so other commands are passed over.
    if (item && item->IsCheckable()) item->Check(flag == 1);
}

void CMainFrame::ApplyCursor(int kind) {
    wxStockCursor cursor = wxCURSOR_ARROW;
    switch (kind) {
        case 1: cursor = wxCURSOR_SIZEWE; break;
        case 2: cursor = wxCURSOR_SIZENS; break;
        case 3: cursor = wxCURSOR_SIZENESW; break;
        case 4: cursor = wxCURSOR_SIZENWSE; break;
        case 5: cursor = wxCURSOR_SIZING; break;
        case 6: cursor = wxCURSOR_CROSS; break;
        default: break;
    }
    // Set on the view alone; kinds outside 1 to 6 show the arrow there.
    if (m_pView) m_pView->SetCursor(wxCursor(cursor));
}

void CMainFrame::EnableScreenCombo(bool enable) {
    if (m_pCombo) m_pCombo->Enable(enable);
}

void CMainFrame::CreateInfoFont() {
    // The height is 24 pixels, and the width of 0 leaves the choice of width to the toolkit. If no
    // font results, the field keeps the one it has.
    wxFont font(wxFontInfo(wxSize(0, 24)).FaceName(wxString::FromUTF8(g_Globals.GetFontFace1())));
    if (!font.IsOk()) return;
    m_pInfoField->SetFont(font);
    m_pInfoField->Refresh();
}

void CMainFrame::UpdateUserInterface() {
    // The buttons follow their flags also while the word picker shows: an empty list opens with it, and
    // buttons kept as they were then (all off) would not answer until it closed. The combo box, which the
    // picker disables, is not polled meanwhile.
    UpdateToolBar(m_pSelectBar);
    UpdateToolBar(m_pEditorBar);
    UpdateToolBar(m_pRecordingBar);
    // This also leaves out the lock keys; a keyboard event noted meanwhile stays pending in the
    // poll and makes a reading due once the picker has closed.
    if (IsWordPickerVisible()) return;
    if (m_pSelectBar->IsShown()) PollScreenCombo();
    // TakeDue comes last in the condition because a true answer uses up the reading; asked
    // earlier, it would be spent on a hidden status bar.
    if (wxStatusBar* status = GetStatusBar(); status && status->IsShown() && m_LockKeyPoll.TakeDue(sys::MsClock())) {
        const std::pair<int, wxKeyCode> locks[] = {{1, WXK_CAPITAL}, {2, WXK_NUMLOCK}, {3, WXK_SCROLL}};
        const char* names[] = {"", "CAP", "NUM", "SCRL"};
        for (const auto& [field, key] : locks) {
            const wxString text = wxGetKeyState(key) ? names[field] : "";
            // A pane is written only when its key has changed state since the last reading.
            if (status->GetStatusText(field) != text) status->SetStatusText(text, field);
        }
    }
}

// Acts on a new choice by comparing the selection with the last entry acted on, and hands the
// keyboard focus back to the view.
void CMainFrame::PollScreenCombo() {
    const int entry = m_pCombo->GetSelection();
    if (m_bComboDropped) return;
    // The combo's button takes the focus while it is pressed, a moment before its list shows: taking the
    // focus away then would close the list before the learner sees it. It comes back at the close-up.
    if (m_pView && FindFocus() != m_pView && !wxGetMouseState().LeftIsDown() && IsActive()) m_pView->SetFocus();
    // If entry 3 was the last acted on and HideSelectScreenBar put the selection back to 0, the
    // first poll after the bar returns finds 0 against 3 and applies entry 0. A negative entry
    // means no selection.
    if (entry == m_nLastComboIndex || entry < 0) return;
    if (g_pTimer) g_pTimer->Start();
    // Stored before the entry is applied, so that a poll reached while applying it does not act on
    // the same choice twice.
    m_nLastComboIndex = entry;
    ApplyScreenComboEntry(entry);
}

// Works out each button's state from scratch: off, unless a flag that belongs to its command is
// set and the command is built. A hidden bar is skipped and catches up in the first pass after it
// is shown.
void CMainFrame::UpdateToolBar(wxToolBar* bar) {
    if (!bar || !bar->IsShown()) return;
    for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
        // Separators and embedded controls, such as the combo box, are no buttons and keep their
        // state.
        if (!tool || !tool->IsButton()) continue;
        const int id = CommandFromToolkitId(tool->GetId());
        bool enable = false;
        // Screen help depends on no flag and is on whenever its command is built.
        if (id == cmd::kScreenHelp) {
            enable = IsCommandBuilt(id);
        } else {
            for (int flag = 1; flag <= kButtonFlagCount; ++flag) {
                // The command table starts at 0 while flags start at 1: flag 1 belongs to
                // kButtonCommands[0].
                if (kButtonCommands[flag - 1] == id) enable = m_bButtonFlags[flag] && IsCommandBuilt(id);
            }
        }
        // Only a real change reaches the toolkit, so an ordinary pass does not redraw the buttons.
        if (tool->IsEnabled() != enable) bar->EnableTool(tool->GetId(), enable);
    }
}

void CMainFrame::OnMenuOpen(wxMenuEvent& event) {
    // Skipping lets the frame's own menu handling run as well.
    event.Skip();
    CFrameGuard::MenuOpened(event.GetMenu());
    if (g_pTimer) g_pTimer->Stop();
}

void CMainFrame::OnMenuClose(wxMenuEvent& event) {
    event.Skip();
    // Matches the MenuOpened call of OnMenuOpen, with the same menu taken from the event.
    CFrameGuard::MenuClosed(event.GetMenu());
    if (g_pTimer) g_pTimer->Start();
}

void CMainFrame::OnMenuHighlight(wxMenuEvent& event) {
    event.Skip();  // the prompt of the highlighted item goes to the status bar
    if (g_pTimer) g_pTimer->Start();
}

void CMainFrame::OnActivate(wxActivateEvent& event) {
    event.Skip();
    // On activation the view gets the focus so that keys reach the scene, but not while the word
    // picker shows, which would lose it. Deactivation changes nothing here.
    if (event.GetActive() && m_pView && !IsWordPickerVisible()) m_pView->SetFocus();
}
