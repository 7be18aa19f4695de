#pragma once
#include <cstdint>
#include <string>

#include "data/record_types.h"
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

    // The word picker as the list editor reaches it: visibility, the cursor over it, its selected row.
    virtual bool IsWordPickerVisible() const { return false; }
    virtual bool IsCursorOverWordPicker() const { return false; }
    virtual int GetWordPickerSelection() const { return -1; }
    virtual void SetWordPickerSelection(int /*row*/) {}

    // A message box over the scene view.
    virtual void ShowMessage(const char16_t* /*text*/, const char16_t* /*caption*/) {}

    // The file and colour dialogs of the list editor; false when the learner cancels (or no frame exists).
    virtual bool ChoosePictureFile(std::string& /*path*/) { return false; }
    virtual bool ChooseColour(ArgbColour /*start*/, ArgbColour& /*chosen*/, uint32_t (&/*custom*/)[16]) {
        return false;
    }
};

// The frame services in use: the main frame once it registered itself, otherwise a set that does nothing.
CFrameServices& MainFrame();
// Registers the frame (null returns to the do-nothing set).
void SetMainFrameServices(CFrameServices* frame);

// The menu helpers every screen and command uses.
void EnableMenuCommand(int id, int flag);
void EnableMenuPopup(int position, int flag);
void CheckMenuCommand(int id, int flag);
