/*
 * Carries toolkit events from the scene's canvas to the input manager, the timer and the frame
 * loop, and owns the OpenGL context the display device draws with. The view has to be on screen
 * before CreateContext, because making the context current is refused otherwise. Handlers test the
 * global device, input manager and timer before use, since events can arrive while these do not
 * exist.
 */
#include "shell/scene_view.h"

#include "platform/gfx/display_sync.h"

#include <algorithm>

#include <GL/gl.h>
#include <wx/dcclient.h>

#include "platform/keyboard/keyboard_layout.h"
#include "rlib/display_device.h"
#include "rlib/input_manager.h"
#include "rlib/timer.h"
#include "screens/frame_driver.h"
#include "screens/run_state.h"
#include "shell/frame_guard.h"
#include "shell/frame_loop.h"

CSceneView::CSceneView(wxWindow* parent, const wxGLAttributes& attributes)
    : wxGLCanvas(parent, attributes, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxWANTS_CHARS | wxBORDER_SUNKEN | wxFULL_REPAINT_ON_RESIZE) {
    // The toolkit then leaves the background alone and OnPaint covers the whole view, which avoids
    // a flash between frames.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_ARROW));
    Bind(wxEVT_PAINT, &CSceneView::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &CSceneView::OnEraseBackground, this);
    Bind(wxEVT_SIZE, &CSceneView::OnSize, this);
    Bind(wxEVT_SET_FOCUS, &CSceneView::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CSceneView::OnKillFocus, this);
    Bind(wxEVT_KEY_DOWN, &CSceneView::OnKey, this);
    Bind(wxEVT_KEY_UP, &CSceneView::OnKey, this);
    Bind(wxEVT_CHAR, &CSceneView::OnChar, this);
    Bind(wxEVT_LEFT_DOWN, &CSceneView::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &CSceneView::OnMouse, this);
    Bind(wxEVT_LEFT_DCLICK, &CSceneView::OnMouse, this);
    Bind(wxEVT_RIGHT_DOWN, &CSceneView::OnMouse, this);
    Bind(wxEVT_RIGHT_UP, &CSceneView::OnMouse, this);
    Bind(wxEVT_MOTION, &CSceneView::OnMouse, this);
    Bind(wxEVT_LEAVE_WINDOW, &CSceneView::OnMouse, this);
}

CSceneView::~CSceneView() {
    // A frame destroyed without its close leaves no frame loop and no device pointing at this view; the
    // device goes now, while its context still exists.
    if (GetFrameView() == this) SetFrameView(nullptr);
    if (g_pDevice && g_hViewWnd == this) {
        // Made current first, so that what the device frees on the graphics side is freed in the
        // context it belongs to.
        if (m_pContext) SetCurrent(*m_pContext);
        ReleaseDisplayDevice();
    }
    DestroyContext();
}

bool CSceneView::ChooseAttributes(wxGLAttributes& attributes, std::string& reason) {
    attributes.Reset();
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).Stencil(8).EndList();
    if (wxGLCanvas::IsDisplaySupported(attributes)) return true;
    // The failed first list is emptied before the second, lesser one is built in the same object.
    attributes.Reset();
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(16).EndList();
    if (wxGLCanvas::IsDisplaySupported(attributes)) return true;
    reason = "the display offers no double-buffered OpenGL visual with a depth buffer";
    return false;
}

bool CSceneView::CreateContext(std::string& reason) {
    wxGLContextAttrs context;
    context.PlatformDefaults().CoreProfile().OGLVersion(3, 3).EndList();
    // Stored in the member before it is checked, so that each failure below can clean up through
    // DestroyContext and HasContext stays false.
    m_pContext = new wxGLContext(this, nullptr, &context);
    if (!m_pContext->IsOK()) {
        DestroyContext();
        reason = "no OpenGL 3.3 core context could be created";
        return false;
    }
    if (!MakeContextCurrent()) {
        DestroyContext();
        reason = "the OpenGL context could not be made current on the scene view";
        return false;
    }
    GLint major = 0, minor = 0;
    glGetIntegerv(0x821B /* GL_MAJOR_VERSION */, &major);
    glGetIntegerv(0x821C /* GL_MINOR_VERSION */, &minor);
    // Major and minor make one number: 3.3 gives 33 and passes, 4.1 gives 41 and passes, 3.2 gives
    // 32 and fails.
    if (major * 10 + minor < 33) {
        DestroyContext();
        reason = "the OpenGL context is older than version 3.3";
        return false;
    }
    m_bSyncedToDisplay = gfx::SyncPresentToDisplay();
    return true;
}

void CSceneView::DestroyContext() {
    // Deleting null does nothing, so the destructor may call this again after a failed
    // CreateContext.
    delete m_pContext;
    m_pContext = nullptr;
}

bool CSceneView::MakeContextCurrent() { return m_pContext && IsShownOnScreen() && SetCurrent(*m_pContext); }

// Physical pixels, not the toolkit's logical ones: a view of 801 x 600 at scale 1.5 gives 1201 x
// 900, the fraction cut off.
gfx::Size CSceneView::FramebufferSize() const {
    const wxSize size = ClientSize();
    const double scale = GetContentScaleFactor();
    return gfx::Size{static_cast<int>(size.x * scale), static_cast<int>(size.y * scale)};
}

wxSize CSceneView::ClientSize() const {
    // A view shrunk to nothing still has one pixel, so aspect ratios and mouse fractions stay finite.
    const wxSize size = GetClientSize();
    return wxSize(std::max(size.x, 1), std::max(size.y, 1));
}

void CSceneView::OnPaint(wxPaintEvent&) {
    // A paint handler must create this even though nothing is drawn through it; without it the
    // toolkit may keep the area marked as unpainted and send the event again.
    wxPaintDC dc(this);
    PresentLastFrame();
}

bool CSceneView::PresentLastFrame() {
    if (!g_pDevice || g_hViewWnd != this || !MakeContextCurrent()) return false;
    // The scene is drawn again only when the device has no kept frame to show.
    return g_pDevice->PresentAgain() || RepaintSceneFrame();
}

void CSceneView::OnSize(wxSizeEvent& event) {
    event.Skip();
    ResetDeviceForViewSize();
}

void CSceneView::OnSetFocus(wxFocusEvent& event) {
    event.Skip();
    if (g_pTimer) g_pTimer->Start();
}

void CSceneView::OnKillFocus(wxFocusEvent& event) {
    event.Skip();
    // Keys still held now are released in another window, and this view gets no key-up for them.
    if (g_pInputManager) g_pInputManager->OnFocusLost();
    if (g_pTimer) g_pTimer->Stop();
}

void CSceneView::OnKey(wxKeyEvent& event) {
    NoteSceneInput();
    // The hardware key code goes through the edition's own keyboard layout, which makes the characters
    // and dead keys; the toolkit's character (below) counts only when no layout could be loaded.
    if (g_pInputManager) {
        g_pInputManager->OnKeyEvent(event.GetRawKeyFlags(), event.GetEventType() == wxEVT_KEY_DOWN, 0);
    }
    // Without Skip the toolkit makes no character event from a key press, and OnChar would not
    // run.
    event.Skip();
}

void CSceneView::OnChar(wxKeyEvent& event) {
    NoteSceneInput();
    const wxChar character = event.GetUnicodeKey();
    // With a layout active OnKey has already delivered the key, so taking the character here too
    // would enter it twice. Characters from 0x10000 up do not fit one char16_t and are dropped.
    if (g_pInputManager && !keyboard::ActiveLayout() && character != WXK_NONE && character < 0x10000) {
        g_pInputManager->OnChar(static_cast<char16_t>(character));
    }
    event.Skip();
}

void CSceneView::OnMouse(wxMouseEvent& event) {
    // Skipped so that the toolkit's own handling goes on, such as giving the view the focus on a
    // click.
    event.Skip();
    NoteSceneInput();
    const wxEventType type = event.GetEventType();
    // Recorded ahead of the input manager test, so a release is noted even when there is no
    // manager.
    if (type == wxEVT_LEFT_UP) g_RunState.bMouseReleased = 1;
    if (!g_pInputManager) return;
    // The toolkit reports the second press of a double click as DCLICK in place of DOWN; left out,
    // that press would be lost and only its release seen.
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
        g_pInputManager->OnMouseButton(vk::LeftButton, true);
    } else if (type == wxEVT_LEFT_UP) {
        g_pInputManager->OnMouseButton(vk::LeftButton, false);
        g_pInputManager->OnLeftButtonUp();
    } else if (type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_UP) {
        g_pInputManager->OnMouseButton(vk::RightButton, type == wxEVT_RIGHT_DOWN);
    } else if (type == wxEVT_MOTION) {
        g_pInputManager->OnCursorMoved(event.GetX(), event.GetY());
    } else if (type == wxEVT_LEAVE_WINDOW) {
        g_pInputManager->OnCursorLeftView();
    }
}
