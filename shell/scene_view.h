#pragma once
#include <string>

#include <wx/glcanvas.h>

// The scene view: the frame's one child window, on whose OpenGL 3.3 core context everything in the scene
// is drawn. It offers the drawing surface (make current, present, client size) and forwards what it
// receives: typed characters to the input manager, a left-button release to the run-time record, focus
// changes to the frame timer, painting and resizing to the frame loop.
class CSceneView : public wxGLCanvas {
public:
    CSceneView(wxWindow* parent, const wxGLAttributes& attributes);
    ~CSceneView() override;

    // The display attributes of the view: 24-bit depth with 8-bit stencil, else 16-bit depth.
    static bool ChooseAttributes(wxGLAttributes& attributes, std::string& reason);

    // Creates the GL context; false with the reason when no 3.3 core context can be had.
    bool CreateContext(std::string& reason);
    void DestroyContext();
    bool HasContext() const { return m_pContext != nullptr; }

    bool MakeContextCurrent();
    void Present() { SwapBuffers(); }
    wxSize ClientSize() const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnSize(wxSizeEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnLeftUp(wxMouseEvent& event);

    wxGLContext* m_pContext = nullptr;
};
