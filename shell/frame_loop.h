#pragma once

class CSceneView;

// The render-frame entry of the idle loop and the scene view's paint: checks that a drawing context
// exists and that frames are allowed, then draws and updates one frame of the current screen. True when a
// frame was drawn.
bool RenderFrame();

// Makes the drawing surface follow the scene view's new client size (every resize and every bar shown or
// hidden ends here).
void ResetDeviceForViewSize();

// The view frames are drawn on; null before start-up creates the context and after shutdown.
void SetFrameView(CSceneView* view);
CSceneView* GetFrameView();

// Frames presented since start-up, for the start-up benchmark and the tests.
long PresentedFrameCount();
