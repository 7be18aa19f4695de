#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include "data/engine_assembly.h"
#include "platform/sys/folder_lock.h"
class wxEventLoopSource;

class CMainFrame;

// The caption of the message box a start-up that cannot go on shows.
inline constexpr char kCannotStartCaption[] = "Tavelion cannot start";
inline constexpr char kAlreadyRunningCaption[] = "Tavelion is already running";

// The application: start-up in its fixed order, one frame per idle pass, the shutdown that saves the
// learner's data while the drawing context still exists, and the command handlers of the menus and bars.
class CTavelionApp : public wxApp {
public:
    CTavelionApp();
    ~CTavelionApp() override;

    bool OnInit() override;
    int OnExit() override;
    // The main loop, then the exit status: not zero when a save of the learner's files failed.
    int OnRun() override;
    int ExitStatus() const { return m_nExitStatus; }

    // The start-up sequence; false ends the program (the reason is on standard error).
    bool InitInstance();
    // The shutdown sequence, run once from the main frame's close; later calls do nothing.
    void Shutdown();
    // The display went away: only the learner's files are saved (options, lesson, lists, score block),
    // without the display or the drawing context. The shutdown does nothing afterwards.
    void SaveLearnersWork();

    bool IsStarted() const { return m_bStarted; }
    bool HasShutDown() const { return m_bShutDown; }
    // Whether start-up reached the options step (only then does shutdown write options.txt).
    bool ReachedOptionsStep() const { return m_bOptionsStepReached; }
    // Start-up time of each step, for the start-up benchmark.
    const std::string& StartupProfile() const { return m_szProfile; }

    // A command (a menu item, a toolbar button, the combo box, a list of a dialog) may change what the
    // scene shows: the next frame runs and is drawn.
    int FilterEvent(wxEvent& event) override;
    // The close a stop signal asks for: at once, or once start-up and the modal dialogs have ended.
    void HandleStopSignal();

private:
    void OnFrameClose(wxCloseEvent& event);
    // The frame loop (shell/tavelion_app_loop.cpp): a frame when one is due, then the wait for the next.
    void OnIdle(wxIdleEvent& event);
    void ScheduleNextFrame(wxIdleEvent& event);
    void PaceFrames();
    void BindFrameLoopTimers();
    void StopFrameLoopTimers();
    void KeepSpeechGoingWhileFramesHeld();
    // Stop signals: the pipe watched by the event loop.
    void WatchStopSignals();
    void UnwatchStopSignals();
    // Ends start-up: the reason on standard error, and a message box with `learnerText` (by default the
    // reason) for a learner who started the program from his desktop.
    bool FailStartup(const std::string& reason, const std::string& learnerText = {});
    // One program per installation folder, checked before anything reads or writes the learner's files.
    bool HoldInstallationFolder();
    void BindCommands();
    void ReleaseInterfaceResources();
    void DeleteManagers();
    // The learner is told about his files that could not be read at start, and those not saved at exit.
    void ReportUnreadableFiles();
    void ReportUnloadedBackground();
    void ReportFailedSaves();
    void ShowFailedSaves();

    // Command handlers (menus and toolbars).
    void OnListOpen(wxCommandEvent&);
    void OnListClose(wxCommandEvent&);
    void OnAppExit(wxCommandEvent&);
    void OnAddWords(wxCommandEvent&);
    void OnAddPictures(wxCommandEvent&);
    void OnStartTest(wxCommandEvent&);
    void OnStopTest(wxCommandEvent&);
    void OnViewStatusBar(wxCommandEvent&);
    void OnViewEditorToolBar(wxCommandEvent&);
    void OnViewScoreBar(wxCommandEvent&);
    void OnUpdateViewScoreBar(wxUpdateUIEvent&);
    void ToggleBar(uint8_t& toggle, int command, void (CMainFrame::*show)(), void (CMainFrame::*hide)());
    void OnBackground(wxCommandEvent&);
    void OnSpeechVolume(wxCommandEvent&);
    void OnInterfaceVolume(wxCommandEvent&);
    void OnTestSpeed(wxCommandEvent&);
    void OnCheckAccents(wxCommandEvent&);
    void OnUpdateCheckAccents(wxUpdateUIEvent& event) { event.Enable(true); }  // never grayed
    void OnToggleHints(wxCommandEvent&);

    // The help menu, the screen help button and F1 (shell/help_commands.cpp).
    void BindHelpCommands();
    void OnHelpGettingStarted(wxCommandEvent&);
    void OnHelpIndex(wxCommandEvent&);
    void OnScreenHelp(wxCommandEvent&);
    void OnHelpWebSite(wxCommandEvent&);
    void OnHelpAbout(wxCommandEvent&);
    void OnAppAbout(wxCommandEvent&);
    // The Recording and Playback bar (shell/recording_commands.cpp).
    void BindRecordingCommands();
    void OnPlayRecording(wxCommandEvent&);
    void OnRecord(wxCommandEvent&);
    void OnStopRecording(wxCommandEvent&);
    void OnNextWord(wxCommandEvent&);
    void OnPreviousWord(wxCommandEvent&);
    void OnListenWord(wxCommandEvent&);
    // The start dialog at the end of start-up, while the options' start-dialog flag is 1.
    void ShowStartDialog();
    // What start-up left for after the main menu's first frame: one step once that frame is presented
    // (true while more remain), or all that remains before a command or the shutdown reaches it.
    bool ContinueStartup();
    void FinishStartup();

    // The list exports, the text size and the commands no menu item sends (tavelion_app_list_commands.cpp).
    void BindListCommands();
    bool SaveViewFrame(const std::string& path);
    void OnListPrint(wxCommandEvent&);
    void OnListSaveBitmap(wxCommandEvent&);
    void OnListSaveWave(wxCommandEvent&);
    void OnIncreaseTextSize(wxCommandEvent&);
    void OnDecreaseTextSize(wxCommandEvent&);
    void OnRequestListen(wxCommandEvent&);
    void OnRequestRecognize(wxCommandEvent&);
    void OnEnglishTextColour(wxCommandEvent&);
    void OnForeignTextColour(wxCommandEvent&);
    void OnDeleteSelected(wxCommandEvent&);
    void OnEnlargeSelected(wxCommandEvent&);
    void OnShrinkSelected(wxCommandEvent&);
    void OnColourSelected(wxCommandEvent&);

    sys::FolderLock m_folderLock;  // held from start-up to the program's end
    CEngineAssembly m_engine;      // the managers, made, started and deleted in their fixed orders
    CMainFrame* m_pFrame = nullptr;
    bool m_bStarted = false;
    bool m_bShutDown = false;
    bool m_bOptionsStepReached = false;
    bool m_bScreensCreated = false;
    long m_nPresentedBeforeRemainder = 0;
    int m_nExitStatus = 0;
    std::string m_szProfile;
    uint32_t m_nLastFrameMs = 0;
    wxTimer m_frameDue;    // one-shot: a still screen's timer or the clouds' drift comes due
    wxTimer m_stopRetry;   // one-shot: a stop signal that could not close the frame yet tries again
    wxTimer m_speechTick;  // while a menu or dialog holds the frames, the word being spoken still decodes
    wxEventLoopSource* m_pStopSource = nullptr;
    wxDialog* m_pStartDialog = nullptr;  // while the start dialog runs its loop
};

// The options' volumes applied to the sound slots: the interface sounds and the voice recording.
void ApplySoundVolumes();
