#pragma once

class CSceneView;

// One frame from the idle loop: when the view has its device and no menu or modal loop runs, the display
// device's render-frame entry draws and updates the current screen (a still screen's unchanged frame is
// updated but not drawn again). True when a frame ran.
bool DrawSceneFrame();
// Draws the current screen's frame again without updating it (the loading bar as its last step left it),
// when no frame is being drawn; kept past its swap when asked (for reading it back). True when it did.
bool RedrawSceneFrame(bool keep = true);
// A paint found no kept frame: a standing screen is drawn again as it stands, without an update; one
// whose next frame is due at once gets that frame asked for. True when the view shows the picture again.
bool RepaintSceneFrame();

// Frames run since start-up, drawn or not.
long FramesRunCount();

// Takes the loading screen's remaining steps at once, when start-up has to end it before the frame loop
// runs; a screen's frame is to follow.
void FinishLoadingScreen();

// Whether the frame of the view is minimized: nothing is drawn then, whatever wakes the loop.
bool IsViewMinimized();

// Starts the display device on the view: enumeration, the 800x600 mode request, the device itself.
bool StartSceneDevice(CSceneView* view);

// The display device follows the scene view's new client size (every resize, every bar shown or hidden).
void ResetDeviceForViewSize();

// The view frames are drawn on; null before start-up creates the device and after shutdown.
void SetFrameView(CSceneView* view);
CSceneView* GetFrameView();
