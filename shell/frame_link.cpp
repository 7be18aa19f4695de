/*
 * Lets the screens drive the main frame without knowing its class. ShellFrameServices fills a
 * table with the functions above it, and a call goes from a screen through the table to the
 * frame's method of like name. The frame's global pointer is tested on each call and not kept, so
 * the table itself stays usable when the frame is made later or destroyed first. Actions without a
 * frame are dropped, and questions get a fixed answer: false, or -1 for the picker's row.
 */
#include "shell/frame_link.h"

#include "shell/main_frame.h"

namespace {

// Each entry reaches the frame only while it exists: after the frame is destroyed a late call does nothing.
void SetInfoField(const char16_t* text, FieldColour colour) {
    if (g_pMainFrame) g_pMainFrame->SetInfoField(text, colour);
}

void SetStatusText(const char16_t* text) {
    if (g_pMainFrame) g_pMainFrame->SetStatusText(text);
}

void SetScoreField1(const char16_t* text, FieldColour colour) {
    if (g_pMainFrame) g_pMainFrame->SetScoreField1(text, colour);
}

void SetScoreField2(const char16_t* text, FieldColour colour) {
    if (g_pMainFrame) g_pMainFrame->SetScoreField2(text, colour);
}

void SetWindowTitle(const char16_t* title) {
    if (g_pMainFrame) g_pMainFrame->SetWindowTitle(title);
}

// Showing or hiding a bar can lay the window out anew and paint the scene view at once, even while
// a frame is running. The frame loop refuses such a nested draw by its own flag, so these calls
// need no guard against it.
void ShowSelectScreenBar() {
    if (g_pMainFrame) g_pMainFrame->ShowSelectScreenBar();
}

void HideSelectScreenBar() {
    if (g_pMainFrame) g_pMainFrame->HideSelectScreenBar();
}

void ShowEditorToolBar() {
    if (g_pMainFrame) g_pMainFrame->ShowEditorToolBar();
}

void HideEditorToolBar() {
    if (g_pMainFrame) g_pMainFrame->HideEditorToolBar();
}

void ShowScoreBar() {
    if (g_pMainFrame) g_pMainFrame->ShowScoreBar();
}

void HideScoreBar() {
    if (g_pMainFrame) g_pMainFrame->HideScoreBar();
}

void ShowRecordingBar() {
    if (g_pMainFrame) g_pMainFrame->ShowRecordingBar();
}

void HideRecordingBar() {
    if (g_pMainFrame) g_pMainFrame->HideRecordingBar();
}

void UpdateStatusBarVisibility() {
    if (g_pMainFrame) g_pMainFrame->UpdateStatusBarVisibility();
}

void SetButtonFlag(ButtonFlag flag, bool on) {
    if (g_pMainFrame) g_pMainFrame->SetButtonFlag(flag, on);
}

// False stands both for a flag that is off and for a frame that is gone; a caller cannot tell them
// apart.
bool GetButtonFlag(ButtonFlag flag) { return g_pMainFrame && g_pMainFrame->GetButtonFlag(flag); }

// The id is passed on as the program's command id, with no toolkit offset taken off: 32772 reaches
// the frame as 32772, not as 2772. The table lists this function without the Frame prefix.
void FrameEnableMenuCommand(int id, int flag) {
    if (g_pMainFrame) g_pMainFrame->EnableMenuCommand(id, flag);
}

// Takes the place of a popup in the menu, not a command id, so the two enabling calls must not be
// mixed up; their signatures are the same and the compiler would not notice.
void FrameEnableMenuPopup(int position, int flag) {
    if (g_pMainFrame) g_pMainFrame->EnableMenuPopup(position, flag);
}

void FrameCheckMenuCommand(int id, int flag) {
    if (g_pMainFrame) g_pMainFrame->CheckMenuCommand(id, flag);
}

void ApplyCursor(int kind) {
    if (g_pMainFrame) g_pMainFrame->ApplyCursor(kind);
}

void CreateSelectListDialog() {
    if (g_pMainFrame) g_pMainFrame->CreateSelectListDialog();
}

void DestroySelectListDialog() {
    if (g_pMainFrame) g_pMainFrame->DestroySelectListDialog();
}

void ShowWordPicker(bool show) {
    if (g_pMainFrame) g_pMainFrame->ShowWordPicker(show);
}

void EnableScreenCombo(bool enable) {
    if (g_pMainFrame) g_pMainFrame->EnableScreenCombo(enable);
}

bool IsWordPickerVisible() { return g_pMainFrame && g_pMainFrame->IsWordPickerVisible(); }
bool IsCursorOverWordPicker() { return g_pMainFrame && g_pMainFrame->IsCursorOverWordPicker(); }
// The answer without a frame is -1, as 0 could be taken for a first row.
int GetWordPickerSelection() { return g_pMainFrame ? g_pMainFrame->GetWordPickerSelection() : -1; }

void SetWordPickerSelection(int row) {
    if (g_pMainFrame) g_pMainFrame->SetWordPickerSelection(row);
}

void ShowMessage(const char16_t* text, const char16_t* caption) {
    if (g_pMainFrame) g_pMainFrame->ShowMessage(text, caption);
}

// Without a frame the path is left untouched and the answer is false, so callers should use the
// path after true alone.
bool ChoosePictureFile(std::string& path) { return g_pMainFrame && g_pMainFrame->ChoosePictureFile(path); }

// The custom colours are taken as a reference to an array of exactly 16, so an array of another
// length does not compile and the frame can write into the caller's own. Without a frame neither
// they nor the chosen colour change.
bool ChooseColour(ArgbColour start, ArgbColour& chosen, uint32_t (&custom)[16]) {
    return g_pMainFrame && g_pMainFrame->ChooseColour(start, chosen, custom);
}

}  // namespace

FrameServices ShellFrameServices() {
    // Starts with all entries null. A service added to the struct needs its line below, or a
    // screen would call through a null pointer.
    FrameServices services{};
    services.SetInfoField = &SetInfoField;
    services.SetStatusText = &SetStatusText;
    // Entries are matched by name, not by position in the struct. Neighbours such as the two score
    // fields share a signature, so a swapped pair would still compile.
    services.SetScoreField1 = &SetScoreField1;
    services.SetScoreField2 = &SetScoreField2;
    services.SetWindowTitle = &SetWindowTitle;
    services.ShowSelectScreenBar = &ShowSelectScreenBar;
    services.HideSelectScreenBar = &HideSelectScreenBar;
    services.ShowEditorToolBar = &ShowEditorToolBar;
    services.HideEditorToolBar = &HideEditorToolBar;
    services.ShowScoreBar = &ShowScoreBar;
    services.HideScoreBar = &HideScoreBar;
    services.ShowRecordingBar = &ShowRecordingBar;
    services.HideRecordingBar = &HideRecordingBar;
    services.UpdateStatusBarVisibility = &UpdateStatusBarVisibility;
    services.SetButtonFlag = &SetButtonFlag;
    services.GetButtonFlag = &GetButtonFlag;
    services.EnableMenuCommand = &FrameEnableMenuCommand;
    services.EnableMenuPopup = &FrameEnableMenuPopup;
    services.CheckMenuCommand = &FrameCheckMenuCommand;
    services.ApplyCursor = &ApplyCursor;
    services.CreateSelectListDialog = &CreateSelectListDialog;
    services.DestroySelectListDialog = &DestroySelectListDialog;
    services.ShowWordPicker = &ShowWordPicker;
    services.EnableScreenCombo = &EnableScreenCombo;
    services.IsWordPickerVisible = &IsWordPickerVisible;
    services.IsCursorOverWordPicker = &IsCursorOverWordPicker;
    services.GetWordPickerSelection = &GetWordPickerSelection;
    services.SetWordPickerSelection = &SetWordPickerSelection;
    services.ShowMessage = &ShowMessage;
    services.ChoosePictureFile = &ChoosePictureFile;
    services.ChooseColour = &ChooseColour;
    return services;
}
