#pragma once
#include <wx/cursor.h>
#include <string>

#include <wx/glcanvas.h>

#include "platform/gfx/gl_surface.h"

// The scene view: the frame's one child window, on whose OpenGL 3.3 core context the display device draws
// everything in the scene. It is the device's surface and forwards what it receives: keys, buttons and the
// cursor to the input manager, a left-button release also to the run-time record, focus changes to the
// frame timer, resizing to the frame loop; a paint shows the last frame again.
class CSceneView : public wxGLCanvas, public gfx::GlSurface {
public:
    CSceneView(wxWindow* parent, const wxGLAttributes& attributes);
    ~CSceneView() override;

    // The display attributes of the view: 24-bit depth with 8-bit stencil, else 16-bit depth.
    static bool ChooseAttributes(wxGLAttributes& attributes, std::string& reason);

    // Creates the GL context; false with the reason when no 3.3 core context can be had.
    bool CreateContext(std::string& reason);
    void DestroyContext();
    bool HasContext() const { return m_pContext != nullptr; }
    // Whether presenting waits for the display's refresh; without it the frame loop paces itself.
    bool IsSyncedToDisplay() const { return m_bSyncedToDisplay; }

    bool MakeContextCurrent();
    wxSize ClientSize() const;
    // Shows the last frame again without running a frame (a paint, also while a menu or dialog runs its
    // loop): a copy of the kept frame when there is one, else the standing screen drawn again
    // (RepaintSceneFrame). False when nothing was shown.
    bool PresentLastFrame();

    // gfx::GlSurface
    bool MakeCurrent() override { return MakeContextCurrent(); }
    void PresentFrame() override { SwapBuffers(); }
    gfx::Size FramebufferSize() const override;
    bool HasWindow() const override { return true; }

    // The display layer's window services (ViewWindowServices), handed over by SceneViewWindowServices.
    bool PlaceWindow(int left, int top, int right, int bottom);
    bool SetFullScreen(bool on);
    bool SetCursorImage(const uint32_t* argb, int width, int height);
    bool ShowCursorImage(bool show);

private:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnSize(wxSizeEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnMouse(wxMouseEvent& event);

    wxGLContext* m_pContext = nullptr;
    bool m_bSyncedToDisplay = false;
    wxCursor m_deviceCursor;  // the display layer's pointer picture, once it set one
};
