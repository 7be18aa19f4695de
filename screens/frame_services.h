#pragma once
#include <cstdint>
#include <string>

#include "data/record_types.h"
#include "screens/command_ids.h"
#include "screens/screen_types.h"

// The status bar's text whenever no prompt is due.
constexpr char16_t kIdleStatusText[] = u"Ready";

// What the screens and the frame driver ask of the main frame: its fields, bars, menus, title, cursor and
// modeless windows. The shell fills every entry once the frame exists and hands the table over in one
// call; tests hand over their own, so screen logic runs without a window.
struct FrameServices {
    void (*SetInfoField)(const char16_t* text, FieldColour colour);
    void (*SetStatusText)(const char16_t* text);
    void (*SetScoreField1)(const char16_t* text, FieldColour colour);
    void (*SetScoreField2)(const char16_t* text, FieldColour colour);
    void (*SetWindowTitle)(const char16_t* title);

    void (*ShowSelectScreenBar)();
    void (*HideSelectScreenBar)();
    void (*ShowEditorToolBar)();
    void (*HideEditorToolBar)();
    void (*ShowScoreBar)();
    void (*HideScoreBar)();
    void (*ShowRecordingBar)();
    void (*HideRecordingBar)();
    void (*UpdateStatusBarVisibility)();

    void (*SetButtonFlag)(ButtonFlag flag, bool on);
    bool (*GetButtonFlag)(ButtonFlag flag);

    // Flag 1 enables (or checks), any other value grays (or unchecks), as the menu helpers take it.
    void (*EnableMenuCommand)(int id, int flag);
    void (*EnableMenuPopup)(int position, int flag);
    void (*CheckMenuCommand)(int id, int flag);

    void (*ApplyCursor)(int kind);
    void (*CreateSelectListDialog)();
    void (*DestroySelectListDialog)();
    void (*ShowWordPicker)(bool show);
    void (*EnableScreenCombo)(bool enable);

    // The word picker as the list editor reaches it: visibility, the cursor over it, its selected row.
    bool (*IsWordPickerVisible)();
    bool (*IsCursorOverWordPicker)();
    int (*GetWordPickerSelection)();
    void (*SetWordPickerSelection)(int row);

    // A message box over the scene view.
    void (*ShowMessage)(const char16_t* text, const char16_t* caption);

    // The file and colour dialogs of the list editor; false when the learner cancels.
    bool (*ChoosePictureFile)(std::string& path);
    bool (*ChooseColour)(ArgbColour start, ArgbColour& chosen, uint32_t (&custom)[16]);
};

// Takes the table when every entry is filled and returns null; otherwise takes nothing and returns the
// name of the first empty entry, which start-up reports as its failure.
const char* ConnectFrameServices(const FrameServices& services);
void DisconnectFrameServices();
bool IsFrameConnected();

// The table in use. Called while none is connected it ends the program with a message.
const FrameServices& MainFrame();

// The menu helpers every screen and command uses.
void EnableMenuCommand(int id, int flag);
void EnableMenuPopup(int position, int flag);
void CheckMenuCommand(int id, int flag);
