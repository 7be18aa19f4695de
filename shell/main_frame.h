#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "screens/frame_services.h"
#include "shell/lock_key_poll.h"

class CDictDialog;
class CDesktopChooser;
class CSceneView;
class CSelectListDialog;

// The program's one top-level window: menu 128, the select-screen bar, the List Editor toolbar and the
// score bar across the top, the Recording and Playback bar at the
// top-left of the client area, the status bar and the scene view.
// It is the screens' way back to the user interface (through the table of shell/frame_link.h).
//
// The bars are toolkit tool bars made by one function each: CSelectScreenBar by CreateSelectScreenBar,
// the List Editor CToolBar by CreateEditorToolBar, CScoreBar by CreateScoreBar, the Recording and Playback
// CMyToolBar by CreateRecordingBar, and the CStatusBar in CreateContent. The frame's window-message
// handlers are toolkit events here: OnCreate is CreateContent, OnInitMenu is OnMenuOpen, OnMenuSelect is
// OnMenuHighlight, OnUpdateScreenCombo is PollScreenCombo; the erase and left-button handlers of the
// frame and the scene view are the scene view's OnEraseBackground and OnMouse.
class CMainFrame : public wxFrame {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Creates the bars, the status bar and the scene view; false when any of them cannot be made.
    bool CreateContent(std::string& reason);

    CSceneView* GetSceneView() const { return m_pView; }
    wxToolBar* GetSelectScreenBar() const { return m_pSelectBar; }
    wxToolBar* GetEditorToolBar() const { return m_pEditorBar; }
    wxToolBar* GetScoreBar() const { return m_pScoreBar; }
    wxToolBar* GetRecordingBar() const { return m_pRecordingBar; }
    wxComboBox* GetScreenCombo() const { return m_pCombo; }
    wxStaticText* GetInfoField() const { return m_pInfoField; }
    wxStaticText* GetScoreField(int field) const { return field == 1 ? m_pScore1 : m_pScore2; }
    bool IsBarShown(wxWindow* bar) const;
    int GetLastComboIndex() const { return m_nLastComboIndex; }

    // The idle update of bars and buttons: combo poll, button enables and the lock-key indicators.
    void UpdateUserInterface();
    // A key went down or up, or the frame was activated: the lock keys' fields read the keys again.
    void NoteKeyboardEvent() { m_LockKeyPoll.NoteKeyboardEvent(); }
    void CreateInfoFont();
    void RecalcLayout();

    // What the screens ask of the frame (FrameServices).
    void SetInfoField(const char16_t* text, FieldColour colour);
    void SetStatusText(const char16_t* text);
    void SetScoreField1(const char16_t* text, FieldColour colour);
    void SetScoreField2(const char16_t* text, FieldColour colour);
    void SetWindowTitle(const char16_t* title);
    void ShowSelectScreenBar();
    void HideSelectScreenBar();
    void ShowEditorToolBar();
    void HideEditorToolBar();
    void ShowScoreBar();
    void HideScoreBar();
    void ShowRecordingBar();
    void HideRecordingBar();
    void UpdateStatusBarVisibility();
    void SetButtonFlag(ButtonFlag flag, bool on);
    bool GetButtonFlag(ButtonFlag flag) const;
    void EnableMenuCommand(int id, int flag);
    void EnableMenuPopup(int position, int flag);
    void CheckMenuCommand(int id, int flag);
    void ApplyCursor(int kind);
    void CreateSelectListDialog();
    void DestroySelectListDialog();
    void ShowWordPicker(bool show);
    void EnableScreenCombo(bool enable);
    bool IsWordPickerVisible() const;
    bool IsCursorOverWordPicker() const;
    int GetWordPickerSelection() const;
    void SetWordPickerSelection(int row);
    bool ChoosePictureFile(std::string& path);
    void ShowMessage(const char16_t* text, const char16_t* caption);
    bool ChooseColour(ArgbColour start, ArgbColour& chosen, uint32_t (&custom)[16]);

    // The modeless list windows (shell/main_frame_list_windows.cpp).
    void CreateWordPicker();
    // The word picker destroyed (when it exists) and forgotten; its list filled again from the word index.
    void DestroyWordPicker();
    void RefillWordPicker();
    CSelectListDialog* GetSelectListDialog() const { return m_pSelectListDialog; }
    CDictDialog* GetWordPicker() const { return m_pWordPicker; }
    // The file dialogs of the exports and the gallery; tests put a scripted chooser in its place.
    CDesktopChooser& DesktopChooser();
    void SetDesktopChooser(std::unique_ptr<CDesktopChooser> chooser);
    void DestroyListWindows();

    using wxFrame::SetStatusText;
    // A menu item's or a button's prompt while it is pointed at; afterwards the idle text "Ready".
    void DoGiveHelp(const wxString& text, bool show) override;
    // The first showing holds the menu bar back until the frame has its real size: the toolkit first
    // allocates a new frame a couple of pixels, too narrow for the menu bar, and complains on the terminal
    // ("gtk_distribute_natural_allocation: assertion 'extra_space >= 0' failed").
    bool Show(bool show = true) override;

private:
    bool CreateSelectScreenBar();
    bool CreateEditorToolBar();
    bool CreateScoreBar();
    bool CreateRecordingBar();
    void ShowBar(wxWindow* bar, bool show);
    void PollScreenCombo();
    void UpdateToolBar(wxToolBar* bar);
    void SetField(wxStaticText* field, std::u16string& current, const char16_t* text, FieldColour colour);

    void OnMenuOpen(wxMenuEvent& event);
    void OnMenuClose(wxMenuEvent& event);
    void OnMenuHighlight(wxMenuEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnFirstViewSizes(wxSizeEvent& event);

    wxBoxSizer* m_pSizer = nullptr;
    wxBoxSizer* m_pBarRow = nullptr;
    wxToolBar* m_pSelectBar = nullptr;
    wxToolBar* m_pEditorBar = nullptr;
    wxToolBar* m_pScoreBar = nullptr;
    wxToolBar* m_pRecordingBar = nullptr;
    wxComboBox* m_pCombo = nullptr;
    bool m_bComboDropped = false;
    int m_nLastComboIndex = 0;
    wxStaticText* m_pInfoField = nullptr;
    wxStaticText* m_pScore1 = nullptr;
    wxStaticText* m_pScore2 = nullptr;
    std::u16string m_szInfo, m_szScore1, m_szScore2, m_szStatus;
    CSceneView* m_pView = nullptr;
    CSelectListDialog* m_pSelectListDialog = nullptr;  // the list-selection window while the main menu is current
    CDictDialog* m_pWordPicker = nullptr;              // the word picker, hidden until the list editor shows it
    std::unique_ptr<CDesktopChooser> m_pDesktopChooser;
    bool m_bButtonFlags[kButtonFlagCount + 1] = {};
    bool m_bShownOnce = false;
    CLockKeyPoll m_LockKeyPoll;
};

extern CMainFrame* g_pMainFrame;

wxColour ColourFromFieldColour(FieldColour colour);
