#pragma once
#include "screens/command_ids.h"
#include "screens/screen_types.h"

// What the screens and the frame driver ask of the main frame: its fields, bars, menus, title, cursor and
// modeless windows. The shell's main frame implements it; until a frame exists every call does nothing, so
// screen logic runs (and is tested) without a window.
class CFrameServices {
public:
    virtual ~CFrameServices() = default;

    virtual void SetInfoField(const char16_t* /*text*/, FieldColour /*colour*/) {}
    virtual void SetStatusText(const char16_t* /*text*/) {}
    virtual void SetScoreField1(const char16_t* /*text*/, FieldColour /*colour*/) {}
    virtual void SetScoreField2(const char16_t* /*text*/, FieldColour /*colour*/) {}
    virtual void SetWindowTitle(const char16_t* /*title*/) {}

    virtual void ShowSelectScreenBar() {}
    virtual void HideSelectScreenBar() {}
    virtual void ShowEditorToolBar() {}
    virtual void HideEditorToolBar() {}
    virtual void ShowScoreBar() {}
    virtual void HideScoreBar() {}
    virtual void ShowRecordingBar() {}
    virtual void HideRecordingBar() {}
    virtual void UpdateStatusBarVisibility() {}

    virtual void SetButtonFlag(ButtonFlag /*flag*/, bool /*on*/) {}
    virtual bool GetButtonFlag(ButtonFlag /*flag*/) const { return false; }

    // Flag 1 enables (or checks), any other value grays (or unchecks), as the menu helpers take it.
    virtual void EnableMenuCommand(int /*id*/, int /*flag*/) {}
    virtual void EnableMenuPopup(int /*position*/, int /*flag*/) {}
    virtual void CheckMenuCommand(int /*id*/, int /*flag*/) {}

    virtual void ApplyCursor(int /*kind*/) {}
    virtual void CreateSelectListDialog() {}
    virtual void DestroySelectListDialog() {}
    virtual void ShowWordPicker(bool /*show*/) {}
    virtual void EnableScreenCombo(bool /*enable*/) {}
};

// The frame services in use: the main frame once it registered itself, otherwise a set that does nothing.
CFrameServices& MainFrame();
// Registers the frame (null returns to the do-nothing set).
void SetMainFrameServices(CFrameServices* frame);

// The menu helpers every screen and command uses.
void EnableMenuCommand(int id, int flag);
void EnableMenuPopup(int position, int flag);
void CheckMenuCommand(int id, int flag);
