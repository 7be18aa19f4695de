#include "shell/scene_view.h"

#include <algorithm>

#include <GL/gl.h>
#include <wx/dcclient.h>

#include "screens/engine_services.h"
#include "screens/run_state.h"
#include "shell/frame_loop.h"

CSceneView::CSceneView(wxWindow* parent, const wxGLAttributes& attributes)
    : wxGLCanvas(parent, attributes, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxWANTS_CHARS | wxBORDER_SUNKEN | wxFULL_REPAINT_ON_RESIZE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_ARROW));
    Bind(wxEVT_PAINT, &CSceneView::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &CSceneView::OnEraseBackground, this);
    Bind(wxEVT_SIZE, &CSceneView::OnSize, this);
    Bind(wxEVT_SET_FOCUS, &CSceneView::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CSceneView::OnKillFocus, this);
    Bind(wxEVT_CHAR, &CSceneView::OnChar, this);
    Bind(wxEVT_LEFT_UP, &CSceneView::OnLeftUp, this);
}

CSceneView::~CSceneView() {
    // A frame destroyed without its close leaves no frame loop pointing at this view.
    if (GetFrameView() == this) SetFrameView(nullptr);
    DestroyContext();
}

bool CSceneView::ChooseAttributes(wxGLAttributes& attributes, std::string& reason) {
    attributes.Reset();
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).Stencil(8).EndList();
    if (wxGLCanvas::IsDisplaySupported(attributes)) return true;
    attributes.Reset();
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(16).EndList();
    if (wxGLCanvas::IsDisplaySupported(attributes)) return true;
    reason = "the display offers no double-buffered OpenGL visual with a depth buffer";
    return false;
}

bool CSceneView::CreateContext(std::string& reason) {
    wxGLContextAttrs context;
    context.PlatformDefaults().CoreProfile().OGLVersion(3, 3).EndList();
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
    if (major * 10 + minor < 33) {
        DestroyContext();
        reason = "the OpenGL context is older than version 3.3";
        return false;
    }
    return true;
}

void CSceneView::DestroyContext() {
    delete m_pContext;
    m_pContext = nullptr;
}

bool CSceneView::MakeContextCurrent() { return m_pContext && IsShownOnScreen() && SetCurrent(*m_pContext); }

wxSize CSceneView::ClientSize() const {
    // A view shrunk to nothing still has one pixel, so aspect ratios and mouse fractions stay finite.
    const wxSize size = GetClientSize();
    return wxSize(std::max(size.x, 1), std::max(size.y, 1));
}

void CSceneView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    RenderFrame();
}

void CSceneView::OnSize(wxSizeEvent& event) {
    event.Skip();
    ResetDeviceForViewSize();
}

void CSceneView::OnSetFocus(wxFocusEvent& event) {
    event.Skip();
    Engine().TimerStart();
}

void CSceneView::OnKillFocus(wxFocusEvent& event) {
    event.Skip();
    Engine().TimerStop();
}

void CSceneView::OnChar(wxKeyEvent& event) {
    // Typed characters and dead keys go to the input manager here once it is part of the program (it turns
    // the hardware key codes into characters with the edition's own keyboard layout).
    event.Skip();
}

void CSceneView::OnLeftUp(wxMouseEvent& event) {
    g_RunState.bMouseReleased = 1;
    event.Skip();
}
