#include "shell/frame_loop.h"

#include <wx/toplevel.h>

#include "rlib/display_device.h"
#include "screens/engine_services.h"
#include "shell/engine_link.h"
#include "shell/frame_guard.h"
#include "shell/scene_view.h"

namespace {

CSceneView* g_pFrameView = nullptr;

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

long PresentedFrameCount() {
    auto* link = dynamic_cast<CEngineLink*>(&Engine());
    return link ? link->PresentedFrames() : 0;
}

bool DrawSceneFrame() {
    // A screen switch shows and hides bars, and the new layout may paint the view at once: that paint must
    // not run a frame inside the frame that is switching.
    static bool s_bInFrame = false;
    if (s_bInFrame || !g_pFrameView || !g_pDevice || !CFrameGuard::FramesAllowed()) return false;
    if (IsViewMinimized()) return false;
    if (!g_pFrameView->MakeContextCurrent()) return false;
    s_bInFrame = true;
    const bool drawn = RenderFrame();
    s_bInFrame = false;
    return drawn;
}

bool StartSceneDevice(CSceneView* view) {
    ViewRect client, window;
    ViewRects(view, client, window);
    return StartDisplayDevice(view, client, window) == 0;
}

void ResetDeviceForViewSize() {
    if (!g_pFrameView || !g_pDevice) return;
    ViewRect client, window;
    ViewRects(g_pFrameView, client, window);
    g_pFrameView->MakeContextCurrent();
    ResizeDisplayDevice(client, window);
    g_pFrameView->Refresh(false);
}
