#pragma once
// A main frame that takes every call and shows nothing, for the fuzzers and benchmarks that run screens
// without a window: its fields and bars cost no drawing. Every button flag reads as buttonFlags.
#include <cstdint>
#include <string>

#include "screens/frame_services.h"

inline FrameServices QuietFrameServices(bool buttonFlags) {
    FrameServices s{};
    s.SetInfoField = [](const char16_t*, FieldColour) {};
    s.SetStatusText = [](const char16_t*) {};
    s.SetScoreField1 = [](const char16_t*, FieldColour) {};
    s.SetScoreField2 = [](const char16_t*, FieldColour) {};
    s.SetWindowTitle = [](const char16_t*) {};
    s.ShowSelectScreenBar = s.HideSelectScreenBar = s.ShowEditorToolBar = s.HideEditorToolBar = [] {};
    s.ShowScoreBar = s.HideScoreBar = s.ShowRecordingBar = s.HideRecordingBar = [] {};
    s.UpdateStatusBarVisibility = s.CreateSelectListDialog = s.DestroySelectListDialog = [] {};
    s.SetButtonFlag = [](ButtonFlag, bool) {};
    if (buttonFlags) {
        s.GetButtonFlag = [](ButtonFlag) { return true; };
    } else {
        s.GetButtonFlag = [](ButtonFlag) { return false; };
    }
    s.EnableMenuCommand = s.EnableMenuPopup = s.CheckMenuCommand = [](int, int) {};
    s.ApplyCursor = [](int) {};
    s.ShowWordPicker = s.EnableScreenCombo = [](bool) {};
    s.IsWordPickerVisible = s.IsCursorOverWordPicker = [] { return false; };
    s.GetWordPickerSelection = [] { return -1; };
    s.SetWordPickerSelection = [](int) {};
    s.ShowMessage = [](const char16_t*, const char16_t*) {};
    s.ChoosePictureFile = [](std::string&) { return false; };
    s.ChooseColour = [](ArgbColour, ArgbColour&, uint32_t (&)[16]) { return false; };
    return s;
}
