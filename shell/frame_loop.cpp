#include "shell/frame_loop.h"

#include <algorithm>
#include <cstdio>

#include <wx/toplevel.h>

#include "data/globals.h"
#include "rlib/display_device.h"
#include "rlib/loading_and_gallery.h"
#include "screens/frame_driver.h"
#include "shell/frame_guard.h"
#include "shell/scene_view.h"
#include "shell/view_window_link.h"

namespace {

CSceneView* g_pFrameView = nullptr;
long g_nFramesRun = 0;
// A screen switch shows and hides bars, and the new layout may paint the view at once: that paint must not
// draw inside the frame that is switching.
bool s_bInFrame = false;

// The device layer's rectangles of the view: its client area and its place on the screen.
void ViewRects(CSceneView* view, ViewRect& client, ViewRect& window) {
    const wxSize size = view->GetClientSize();
    client = ViewRect{0, 0, size.x, size.y};
    const wxRect screen = view->GetScreenRect();
    window = ViewRect{screen.GetLeft(), screen.GetTop(), screen.GetRight() + 1, screen.GetBottom() + 1};
}

}  // namespace

bool IsViewMinimized() {
    const auto* frame = g_pFrameView ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(g_pFrameView)) : nullptr;
    return frame && frame->IsIconized();
}

void SetFrameView(CSceneView* view) { g_pFrameView = view; }
CSceneView* GetFrameView() { return g_pFrameView; }

bool DrawSceneFrame() {
    if (s_bInFrame || !g_pFrameView || !g_pDevice || !CFrameGuard::FramesAllowed()) return false;
    if (IsViewMinimized()) return false;
    if (!g_pFrameView->MakeContextCurrent()) return false;
    // No frame outlives its swap: a copy would hold a second frame's memory (a software rasteriser keeps
    // it in the process) for paints, which draw a standing screen again instead (RepaintSceneFrame).
    g_pDevice->KeepFrames(false);
    s_bInFrame = true;
    const bool ran = RunFrame();
    s_bInFrame = false;
    if (ran) ++g_nFramesRun;
    return ran;
}

long FramesRunCount() { return g_nFramesRun; }

void FinishLoadingScreen() {
    if (!g_pFrameView || !g_pDevice || !g_pFrameView->MakeContextCurrent()) return;
    // Each step is followed at once by the next, and the last by the screen's frame: none is kept.
    g_pDevice->KeepFrames(false);
    while (g_Globals.StepLoadingScreen()) {
    }
}

bool RedrawSceneFrame(bool keep) {
    if (s_bInFrame || !g_pFrameView || !g_pDevice || g_DisplaySettings.viewEmpty) return false;
    if (!g_pFrameView->MakeContextCurrent()) return false;
    g_pDevice->KeepFrames(keep);
    if (g_Globals.IsLoadingScreenOn()) {
        // The bar as the last step drew it, without taking a step.
        DrawLoadingFrame(static_cast<float>(std::max(g_Globals.GetLoadingSteps() - 1, 0)) / kLoadingStepLimit);
        return true;
    }
    s_bInFrame = true;
    RedrawScreen();
    s_bInFrame = false;
    return true;
}

bool RepaintSceneFrame() {
    // A frame due at once (a moving screen, the clouds' drift, the loading screen's next step) shows
    // the picture soon enough.
    if (CFrameGuard::FramesAllowed() && (g_Globals.IsLoadingScreenOn() || NextFrameFollowsSoon())) {
        RequestSceneRedraw();
        return false;
    }
    // Also while a menu or dialog holds the frames: a kept copy would cost a frame's memory for as long as
    // the program runs, since the driver may not give a deleted frame's memory back.
    if (RedrawSceneFrame(false)) return true;
    RequestSceneRedraw();
    return false;
}

bool StartSceneDevice(CSceneView* view) {
    ViewRect client, window;
    ViewRects(view, client, window);
    if (StartDisplayDevice(view, client, window) != 0) return false;
    // Not even the loading screen's first frame, drawn before the frame loop runs, is kept (see
    // DrawSceneFrame).
    g_pDevice->KeepFrames(false);
    if (const char* missing = ConnectViewWindowServices(SceneViewWindowServices(view))) {
        std::fprintf(stderr, "tavelion: the view's window services lack %s\n", missing);
        ReleaseDisplayDevice();
        return false;
    }
    return true;
}

void ResetDeviceForViewSize() {
    if (!g_pFrameView || !g_pDevice) return;
    ViewRect client, window;
    ViewRects(g_pFrameView, client, window);
    g_pFrameView->MakeContextCurrent();
    ResizeDisplayDevice(client, window);
    RequestSceneRedraw();  // the reset left nothing to show
    g_pFrameView->Refresh(false);
}
