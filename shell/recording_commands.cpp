// The Recording and Playback bar: each button calls one command of the pronunciation screen. The screen
// sets the buttons' enable flags; the frame reads them every idle pass.
#include <algorithm>
#include <iterator>

#include "screens/command_ids.h"
#include "screens/frame_services.h"
#include "screens/pronunciation_screen.h"
#include "shell/command_table.h"
#include "shell/tavelion_app.h"

namespace {

constexpr int kRecordingCommands[] = {cmd::kPlayRecording, cmd::kRecord,       cmd::kStopRecording,
                                      cmd::kNextWord,      cmd::kPreviousWord, cmd::kListenWord};

// The command runs only when the screen has its button enabled: a click that arrives after the screen
// turned the button off (a key accelerator, a stale bar) does nothing.
template <void (CPronunciationScreen::*Command)()>
void RunIfEnabled(ButtonFlag flag) {
    CPronunciationScreen* screen = PronunciationScreen();
    if (!screen || !IsFrameConnected() || !MainFrame().GetButtonFlag(flag)) return;
    (screen->*Command)();
}

}  // namespace

bool IsRecordingCommand(int id) {
    return std::find(std::begin(kRecordingCommands), std::end(kRecordingCommands), id) != std::end(kRecordingCommands);
}

void CTavelionApp::BindRecordingCommands() {
    Bind(wxEVT_MENU, &CTavelionApp::OnPlayRecording, this, ToolkitId(cmd::kPlayRecording));
    Bind(wxEVT_MENU, &CTavelionApp::OnRecord, this, ToolkitId(cmd::kRecord));
    Bind(wxEVT_MENU, &CTavelionApp::OnStopRecording, this, ToolkitId(cmd::kStopRecording));
    Bind(wxEVT_MENU, &CTavelionApp::OnNextWord, this, ToolkitId(cmd::kNextWord));
    Bind(wxEVT_MENU, &CTavelionApp::OnPreviousWord, this, ToolkitId(cmd::kPreviousWord));
    Bind(wxEVT_MENU, &CTavelionApp::OnListenWord, this, ToolkitId(cmd::kListenWord));
}

void CTavelionApp::OnPlayRecording(wxCommandEvent&) {
    RunIfEnabled<&CPronunciationScreen::PlayRecording>(kButtonPlayRecording);
}
void CTavelionApp::OnRecord(wxCommandEvent&) { RunIfEnabled<&CPronunciationScreen::StartRecording>(kButtonRecord); }
void CTavelionApp::OnStopRecording(wxCommandEvent&) {
    RunIfEnabled<&CPronunciationScreen::StopRecording>(kButtonStopRecording);
}
void CTavelionApp::OnNextWord(wxCommandEvent&) { RunIfEnabled<&CPronunciationScreen::NextWord>(kButtonNextWord); }
void CTavelionApp::OnPreviousWord(wxCommandEvent&) {
    RunIfEnabled<&CPronunciationScreen::PreviousWord>(kButtonPreviousWord);
}
void CTavelionApp::OnListenWord(wxCommandEvent&) {
    RunIfEnabled<&CPronunciationScreen::PlayNativeWord>(kButtonListenWord);
}
