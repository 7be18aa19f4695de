// The start-up sequence. Every step is in its place in the program's fixed order; a step whose manager is
// not part of the program yet is named where it goes.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "data/globals.h"
#include "data/interface_text.h"
#include "data/learner_files.h"
#include "platform/sys/freed_memory.h"
#include "platform/sys/installation_folder.h"
#include "data/language_manager.h"
#include "data/options_data.h"
#include "screens/command_ids.h"
#include "screens/frame_services.h"
#include "screens/engine_assembly.h"
#include "screens/input_demo_link.h"
#include "shell/frame_link.h"
#include "shell/frame_guard.h"
#include "shell/frame_placement.h"
#include "shell/frame_loop.h"
#include "shell/main_frame.h"
#include "shell/on_screen_wait.h"
#include "shell/save_folder_warning.h"
#include "shell/scene_view.h"
#include "shell/start_dialog.h"
#include "shell/startup_message.h"
#include "shell/stop_signals.h"
#include "shell/tavelion_app.h"
#include "rlib/background_manager.h"
#include "rlib/camera_manager.h"
#include "rlib/font_manager.h"
#include "rlib/display_device.h"
#include "rlib/draw_manager.h"
#include "rlib/light_manager.h"
#include "rlib/mesh_font_manager.h"
#include "mindmap/text3d_input_link.h"
#include "mindmap/mind_map_manager.h"
#include "mindmap/model_installation.h"
#include "mindmap/object_manager.h"
#include "rlib/picture_manager.h"
#include "mindmap/text3d_manager.h"
#include "rlib/scenery/cloud_manager.h"
#include "rlib/scenery/globe_manager.h"
#include "rlib/scenery/horizon_manager.h"
#include "rlib/scenery/lake_manager.h"
#include "rlib/scenery/skydome_manager.h"
#include "rlib/scenery/terrain_manager.h"
#include "rlib/texture_manager.h"
#include "screens/hint_manager.h"
#include "rlib/input_manager.h"
#include "rlib/timer.h"
#include "screens/frame_driver.h"
#include "screens/startup_remainder.h"
#include "sound/audio_manager.h"
#include "sound/speech_manager.h"

namespace {

// Records how long each start-up step took.
class StepClock {
public:
    explicit StepClock(std::string& profile) : m_profile(profile), m_last(Clock::now()) {}
    void Step(const char* name) {
        const auto now = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - m_last).count();
        char line[128];
        std::snprintf(line, sizeof(line), "%s %.2f\n", name, ms);
        m_profile += line;
        m_last = now;
    }

private:
    using Clock = std::chrono::steady_clock;
    std::string& m_profile;
    Clock::time_point m_last;
};

}  // namespace

bool CTavelionApp::InitInstance() {
    // Every file is found relative to the installation folder, wherever the program was started from.
    sys::MoveToInstallationFolder();
    if (!HoldInstallationFolder()) return false;
    g_LearnerFiles.Clear();
    m_szProfile.clear();
    StepClock clock(m_szProfile);
    CFrameGuard::Install();
    Bind(wxEVT_IDLE, &CTavelionApp::OnIdle, this);

    // Main frame with its menu, bars, status bar and scene view.
    m_pFrame = new CMainFrame();
    g_pMainFrame = m_pFrame;
    SetTopWindow(m_pFrame);
    std::string reason;
    if (!m_pFrame->CreateContent(reason)) return FailStartup(reason);
    if (const char* missing = ConnectFrameServices(ShellFrameServices())) {
        return FailStartup(std::string("the main frame's services lack ") + missing);
    }
    m_pFrame->Bind(wxEVT_CLOSE_WINDOW, &CTavelionApp::OnFrameClose, this);
    // However the frame goes, nothing here reaches it afterwards.
    m_pFrame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == m_pFrame) m_pFrame = nullptr;
        event.Skip();
    });
    BindCommands();
    InstallStopSignals();
    WatchStopSignals();
    BindFrameLoopTimers();
    CSceneView* view = m_pFrame->GetSceneView();
    clock.Step("frame");

    m_pFrame->wxFrame::SetStatusText("Loading Tavelion", 0);
    PlaceFrameOnScreen(*m_pFrame);
    EnableMenuCommand(cmd::kListOpen, 1);
    for (int id : {cmd::kListClose, cmd::kListSaveBitmap, cmd::kListPrint, cmd::kListSaveWave}) {
        EnableMenuCommand(id, 0);
    }
    EnableMenuPopup(kEditMenuPosition, 0);
    for (ButtonFlag flag : {kButtonAddPictures, kButtonAddWords, kButtonColour, kButtonEnlarge, kButtonDelete,
                            kButtonShrink, kButtonPlaySelectedWord, kButtonCommand32837, kButtonStartTest,
                            kButtonStopTest}) {
        m_pFrame->SetButtonFlag(flag, false);
    }
    m_pFrame->HideSelectScreenBar();
    m_pFrame->HideEditorToolBar();
    m_pFrame->HideScoreBar();
    m_pFrame->Show(true);
    m_pFrame->Update();
    // Under a window manager the frame reaches the screen later, and only then can the context be made
    // current on the view; placed by the manager, it is fitted and centred again now that its borders are
    // known.
    if (!WaitUntilOnScreen(view, 20.0, [this] { return m_pFrame != nullptr && !m_bShutDown; })) {
        return FailStartup("the scene view did not appear on the screen");
    }
    PlaceFrameOnScreen(*m_pFrame);
    clock.Step("show");

    // The drawing context on the scene view.
    if (!view->CreateContext(reason)) {
        return FailStartup(reason, "Tavelion needs OpenGL 3.3 (the core profile) to draw its window, and this "
                                   "display does not offer it: " + reason +
                                   ".\n\nA newer graphics driver, or Mesa's software renderer, provides it.");
    }
    clock.Step("context");

    // Managers, constructed in their fixed order; speech and hints come later, at their moments.
    AddAllManagers(m_engine);
    m_engine.Create(EngineSelection::AllBut({EngineManager::Speech, EngineManager::Hints}));

    // The display device on the view: the graphics system, its adapters and modes, the 800x600 request in
    // 32-bit colour with D24S8 else 16-bit with D16, the device, its capabilities and texture formats.
    if (!StartSceneDevice(view)) return FailStartup("the display device could not be created on the scene view");
    SetFrameView(view);
    clock.Step("device");

    // Language edition: the language with its keyboard layout, title, fonts, language folder (which sets
    // the folder table's language folders) and the word-list title.
    g_LanguageManager.SetLanguage(kEditionLanguage);
    g_Globals.SetWindowTitle(u"Tavelion - Spanish. S. American");
    g_Globals.SetFontFile1("vera.ttf");
    g_Globals.SetFontFace1("Bitstream Vera Sans");
    g_Globals.SetFontFile2("vera.ttf");
    g_Globals.SetFontFace2("Bitstream Vera Sans");
    g_LanguageManager.SetLanguageFolder("spanishla");
    g_LanguageManager.SetListTitle(u"Words & phrases");
    m_pFrame->SetWindowTitle(g_Globals.GetWindowTitle());
    g_Globals.InitPaths();
    clock.Step("language and paths");

    // The shipped models are copied into the mesh-data folder before any model is loaded.
    InstallModelFiles();
    clock.Step("models");
    // The managers' InitManager calls in their fixed order; hints, speech and the sound device start later.
    m_engine.Init(EngineSelection::AllBut({EngineManager::Hints, EngineManager::Speech, EngineManager::Audio}));
    if (const char* missing = g_pInputManager->ConnectTextServices(Text3DInputServices())) {
        return FailStartup(std::string("the 3D text's services for the input lack ") + missing);
    }
    if (const char* missing = g_pInputManager->ConnectDemoServices(SoundDemoServices())) {
        return FailStartup(std::string("the sound's services for the input demo lack ") + missing);
    }
    m_engine.Create(EngineSelection::Only({EngineManager::Speech}));
    clock.Step("managers");
    g_Globals.StartLoadingScreen();
    g_Globals.StepLoadingScreen();
    clock.Step("loading screen");

    // Options: defaults, then options.txt, defaults again when it cannot be loaded. From here on the
    // shutdown writes options.txt.
    g_Globals.SetDefaultOptions();
    if (!g_Globals.LoadOptions()) g_Globals.SetDefaultOptions();
    m_bOptionsStepReached = true;
    clock.Step("options");

    if (!g_pInterfaceText->LoadTexts()) g_pInterfaceText->SetDefaultTexts();
    m_engine.Create(EngineSelection::Only({EngineManager::Hints}));
    m_engine.Init(EngineSelection::Only({EngineManager::Hints}));
    m_engine.Init(EngineSelection::Only({EngineManager::Speech}));
    g_Globals.SetGenerateGlyphMeshes(false);
    g_pFontManager->AddFontFile(0);
    g_pFontManager->BuildFontTextures(0);
    clock.Step("font atlas");
    g_Globals.SetGlobalVariables();
    // What a save killed half-way left behind; the learner's files themselves are whole.
    RemoveInterruptedSaves();
    // Without a sound device the program runs silent.
    m_engine.Init(EngineSelection::Only({EngineManager::Audio}));
    // A manager left unmade or unstarted would fail only when first reached.
    if (const char* missing = m_engine.FirstNotStarted()) {
        return FailStartup(std::string("the engine's ") + missing + " manager was not started");
    }
    clock.Step("sound device");
    // The interface resources: here what the main menu shows; the gallery strip and the sounds, which only
    // the other screens use, wait until the menu has shown its first frame.
    g_Globals.LoadMainMenuResources();
    ReportUnloadedBackground();
    clock.Step("title and background");

    // So do the letter meshes and the list's scene, which the main menu's constructor would build.
    g_Globals.CreateScreens(true);
    m_bScreensCreated = true;
    BeginStartupRemainder();
    m_nPresentedBeforeRemainder = PresentedFrames();
    clock.Step("screens");

    g_Globals.ApplyOptions();
    m_pFrame->CreateWordPicker();  // hidden until the list editor shows it
    m_pFrame->CreateInfoFont();
    clock.Step("info font");
    // Loading is over: the idle text, unless a file of the learner's is named in its place.
    m_pFrame->SetStatusText(kIdleStatusText);
    ReportUnreadableFiles();
    WarnWhenWorkCannotBeSaved(m_pFrame);
    ShowStartDialog();
    clock.Step("start dialog");
    // The files read and pictures decoded at start are freed; their pages go back.
    sys::ReturnFreedMemory();

    m_bStarted = true;
    return true;
}

bool CTavelionApp::HoldInstallationFolder() {
    std::error_code ec;
    const std::string folder = std::filesystem::current_path(ec).string();
    switch (m_folderLock.Take(ec ? "." : folder)) {
        case sys::FolderLock::Outcome::Held:
            return true;
        case sys::FolderLock::Outcome::NotLockable:
            // A folder that takes no lock (on a network file system without locks, say) still runs the
            // program: refusing would keep the learner from his work altogether.
            std::fprintf(stderr,
                         "tavelion: the installation folder %s could not be locked (%s); a second start on it "
                         "would not be noticed\n",
                         folder.c_str(), m_folderLock.Reason().c_str());
            return true;
        case sys::FolderLock::Outcome::InUse:
            break;
    }
    // Two programs on one folder would each write their lists and working copy over the other's at exit.
    const std::string text = "Tavelion is already running in this folder:\n" + folder +
                             "\n\nThis start ends here and leaves your lists as they are; go on in the window that "
                             "is open.";
    std::fprintf(stderr, "tavelion: already running in %s; this start ends without touching its files\n",
                 folder.c_str());
    ShowStartupMessage(kAlreadyRunningCaption, text);
    return false;
}

void CTavelionApp::ReportUnloadedBackground() {
    if (!g_pBackgroundManager || g_pBackgroundManager->GetTextureId(kMainMenuBackground) >= 0) return;
    // Without it the main menu is black; whoever looks at standard error learns which file it was.
    const std::string path =
        std::string(g_Globals.GetBackgroundFolder()) + g_pBackgroundManager->GetName(kMainMenuBackground);
    std::error_code ec;
    const char* why = std::filesystem::exists(path, ec) ? "it cannot be read as a picture" : "it is missing";
    std::fprintf(stderr,
                 "tavelion: the main menu's background %s could not be loaded (%s); the menu is drawn without it\n",
                 path.c_str(), why);
}

bool CTavelionApp::ContinueStartup() {
    // Nothing goes before the main menu's first frame.
    if (!IsStartupRemainderPending() || PresentedFrames() <= m_nPresentedBeforeRemainder) return false;
    CSceneView* view = GetFrameView();
    if (!view || !view->MakeContextCurrent()) return false;
    return StepStartupRemainder();
}

void CTavelionApp::FinishStartup() {
    if (!IsStartupRemainderPending()) return;
    CSceneView* view = GetFrameView();
    if (view && view->MakeContextCurrent()) FinishStartupRemainder();
}

void CTavelionApp::ShowStartDialog() {
    if (g_OptionsData.bStartDialog != 1) return;
    // The dialog stands over the main menu: the loading screen takes its remaining steps and the menu
    // presents its first frame before it.
    FinishLoadingScreen();
    DrawSceneFrame();
    // Modal: no frame runs until the learner continues.
    CStartDialog dialog(m_pFrame);
    m_pStartDialog = &dialog;
    dialog.ShowModal();
    m_pStartDialog = nullptr;
}

void CTavelionApp::ReportUnreadableFiles() {
    const auto& files = g_LearnerFiles.Unreadable();
    const auto& damaged = g_LearnerFiles.Damaged();
    if (files.empty() && damaged.empty()) return;
    if (!files.empty()) {
        std::fprintf(stderr, "tavelion: these files of yours could not be read; they are left as they are:\n%s",
                     CLearnerFiles::Describe(files).c_str());
    }
    if (!damaged.empty()) {
        std::fprintf(stderr, "tavelion: these files of yours were damaged and are replaced:\n%s",
                     CLearnerFiles::Describe(damaged).c_str());
    }
    // Told in the window without a message box, which would hold the start-up.
    std::string text;
    if (!files.empty()) text = "Could not read, left as they are:";
    for (const LearnerFileProblem& file : files) text += " " + file.path + " (" + file.reason + ")";
    if (!damaged.empty()) text += std::string(text.empty() ? "" : " ") + "Damaged and replaced:";
    for (const LearnerFileProblem& file : damaged) text += " " + file.path + " (" + file.reason + ")";
    if (m_pFrame) m_pFrame->wxFrame::SetStatusText(wxString::FromUTF8(text), 0);
}
