#include "shell/frame_loop.h"

#include "screens/engine_services.h"
#include "screens/frame_driver.h"
#include "shell/engine_link.h"
#include "shell/frame_guard.h"
#include "shell/scene_view.h"

namespace {

CSceneView* g_pFrameView = nullptr;

}  // namespace

void SetFrameView(CSceneView* view) { g_pFrameView = view; }
CSceneView* GetFrameView() { return g_pFrameView; }

long PresentedFrameCount() {
    auto* link = dynamic_cast<CEngineLink*>(&Engine());
    return link ? link->PresentedFrames() : 0;
}

bool RenderFrame() {
    if (!g_pFrameView || !g_pFrameView->HasContext() || !CFrameGuard::FramesAllowed()) return false;
    if (!g_pFrameView->MakeContextCurrent()) return false;
    // The device's lost and reset checks, and the loading screen's step (which draws only the loading bar
    // while it runs), come first here once the display device and the loading screen are part of the program.
    RenderScreen();
    UpdateScreen();
    return true;
}

void ResetDeviceForViewSize() {
    if (!g_pFrameView || !g_pFrameView->HasContext()) return;
    // The display device's reset with the view's new client size goes here: the managers release their
    // device objects, the back buffer takes ClientSize(), and they re-create them in their fixed order.
    // Until then the viewport follows the size at every clear.
    g_pFrameView->Refresh(false);
}
