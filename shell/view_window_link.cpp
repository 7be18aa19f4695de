/*
 * Forwards the display layer's window requests to one scene view. The entries capture nothing and
 * look the view up in a file-wide pointer at each call.
 */
#include "shell/view_window_link.h"

#include "shell/scene_view.h"

namespace {

CSceneView* g_pWindowView = nullptr;

}  // namespace

ViewWindowServices SceneViewWindowServices(CSceneView* view) {
    // Tables handed out earlier follow this pointer too; with null, every entry returns false.
    g_pWindowView = view;
    ViewWindowServices services{};
    services.PlaceWindow = [](int left, int top, int right, int bottom) {
        return g_pWindowView && g_pWindowView->PlaceWindow(left, top, right, bottom);
    };
    services.SetFullScreen = [](bool on) { return g_pWindowView && g_pWindowView->SetFullScreen(on); };
    services.SetCursorImage = [](const uint32_t* argb, int width, int height) {
        return g_pWindowView && g_pWindowView->SetCursorImage(argb, width, height);
    };
    services.ShowCursorImage = [](bool show) { return g_pWindowView && g_pWindowView->ShowCursorImage(show); };
    return services;
}
