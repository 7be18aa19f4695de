// The window services the display layer asks of the running program's scene view: the frame covering the
// screen, the view put at a rectangle, and the pointer's picture.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "rlib/display_device.h"
#include "rlib/display_windowing.h"
#include "rlib/view_window_services.h"
#include "shell/scene_view.h"
#include "shell/tests/window/app_fixture.h"

namespace {

TEST_F(RunningAppTest, TheSceneViewServesFullScreenPlacementAndThePointer) {
    ASSERT_TRUE(m_bStarted);
    CSceneView* view = g_pMainFrame->GetSceneView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(static_cast<gfx::GlSurface*>(view), g_hViewWnd);
    // Start-up connects the view's window services; every request goes through that table.
    const ViewWindowServices* window = ViewWindow();
    ASSERT_NE(window, nullptr);

    ASSERT_TRUE(window->SetFullScreen(true));
    EXPECT_TRUE(Pump([] { return g_pMainFrame->IsFullScreen(); }, 5.0));
    ASSERT_TRUE(window->SetFullScreen(false));
    EXPECT_TRUE(Pump([] { return !g_pMainFrame->IsFullScreen(); }, 5.0));
    // The frame counts as windowed before the window manager has put it back, and on a busy machine the
    // manager may still be placing it from start-up: wait until the view has kept its place a while.
    wxRect last = view->GetScreenRect();
    auto since = std::chrono::steady_clock::now();
    EXPECT_TRUE(Pump(
        [&] {
            const wxRect now = view->GetScreenRect();
            if (now != last) last = now, since = std::chrono::steady_clock::now();
            return std::chrono::steady_clock::now() - since > std::chrono::milliseconds(400);
        },
        5.0));

    // The view at its own place in screen pixels, made a little narrower.
    const wxRect at = view->GetScreenRect();
    ASSERT_TRUE(window->PlaceWindow(at.GetLeft(), at.GetTop(), at.GetLeft() + at.GetWidth() - 20, at.GetBottom() + 1));
    // The window manager may answer the move after the call returns.
    const wxRect asked(at.GetPosition(), wxSize(at.GetWidth() - 20, at.GetHeight()));
    EXPECT_TRUE(Pump([&] { return view->GetScreenRect() == asked; }, 5.0))
        << "asked " << asked.GetLeft() << "," << asked.GetTop() << " " << asked.GetWidth() << "x" << asked.GetHeight()
        << "; the view is at " << view->GetScreenRect().GetLeft() << "," << view->GetScreenRect().GetTop() << " "
        << view->GetSize().GetWidth() << "x" << view->GetSize().GetHeight();
    EXPECT_FALSE(window->PlaceWindow(10, 10, 5, 5));

    const std::vector<uint32_t> picture(16 * 16, 0xFFFF0000u);
    ASSERT_TRUE(window->SetCursorImage(picture.data(), 16, 16));
    EXPECT_TRUE(view->GetCursor().IsOk());
    EXPECT_FALSE(window->SetCursorImage(nullptr, 16, 16));
    EXPECT_TRUE(window->ShowCursorImage(false));
    EXPECT_TRUE(window->ShowCursorImage(true));
}

}  // namespace
