#pragma once
#include <cstdint>
#include <string>

#include "screens/screen.h"

class CMainMenuScreen;

// The eight screen objects, created once at start-up and deleted at shutdown; their pointers never change
// in between. The screens whose behaviour is not built yet are pending screens.
extern CScreen* g_pCurrentScreen;
extern CMainMenuScreen* g_pMainMenuScreen;
extern CScreen* g_pEditMindmapScreen;
extern CScreen* g_pListenScreen;
extern CScreen* g_pRecognizeListScreen;
extern CScreen* g_pFallingWordsScreen;
extern CScreen* g_pSpellWordsScreen;
extern CScreen* g_pSentenceBuildingScreen;
extern CScreen* g_pPronunciationScreen;

// The screen object of an id, or null for an id that names no screen.
CScreen* ScreenForId(ScreenId id);

// One frame of the current screen: clear and draw it; then present, advance the per-frame services, update
// it and switch screens when one is due.
//
// A frame that would be the same as the last is not drawn: RenderScreen draws nothing and UpdateScreen
// presents nothing, so the window keeps its picture, unless since the last drawn frame an update may have
// changed it, a redraw was asked for, or the Sky scheme's clouds drifted by a pixel. An update may have
// changed the picture unless the screen was still (CScreen::IsStill, with the shared services at rest)
// when it began and when it ended, no input reached the scene view (NoteSceneInput), no command wrote
// the run-time record and the camera stayed. A screen switch asks for a redraw itself; whatever else
// changes a still screen's picture (a resize or reset of the device, the end of a dialog or menu, an
// option) calls RequestSceneRedraw.
void RenderScreen();
void UpdateScreen();
void RequestSceneRedraw();
// A key, a button or the cursor reached the scene view: the next frame's update takes it.
void NoteSceneInput();
// When the next frame is due, in milliseconds from now: 0 for at once (at the loop's pace), kNoFrameDue
// while nothing can change without an event (input, a command, a paint, a redraw asked for).
constexpr int32_t kNoFrameDue = -1;
int32_t MsUntilNextFrame();
// Whether the next frame follows by itself within a moment, whatever the learner does: the screen moves,
// or it is still but the Sky scheme's clouds drift behind it while the frame timer runs. Such a frame
// need not outlive its swap, since the next one shows the picture a paint would need.
bool NextFrameFollowsSoon();
// Draws and presents the current screen's frame again without updating anything: a paint while no frame
// may run and no frame was kept.
void RedrawScreen();
// Whether the last frame was drawn and presented (false when it was skipped as a still one).
bool LastFrameDrawn();
// Frames the frame loop presented on the drawing device since the program started.
long PresentedFrames();
// Frames drawn again and presented by RedrawScreen (paints), which PresentedFrames leaves out.
long RedrawnFrames();

// The frame loop's one entry, the render-frame entry (RenderFrame): nothing when no frame can be drawn
// (false); else a loading-screen step, which draws the whole frame while the loading screen runs, or the
// current screen's render and update.
bool RunFrame();

// Sets menus, title, bars, buttons, fields and scene state for the screen whose id is now current and
// returns its object (the main menu for an id that names no screen). Only the switch calls it.
CScreen* PrepareScreen();

// The window title of a screen other than the main menu: " <program title> - <list name>", trailing white
// space removed.
std::u16string ListWindowTitle();
