// The window services the display layer asks of the scene view: placement, full screen and the pointer.
#include <wx/image.h>
#include <wx/toplevel.h>

#include "shell/scene_view.h"

bool CSceneView::PlaceWindow(int left, int top, int right, int bottom) {
    if (!GetParent() || right <= left || bottom <= top) return false;
    // Moved by the distance from where the view stands on the screen, in the measure the rectangle was
    // saved in (the view's screen rectangle), whatever borders lie between that and its position.
    const wxPoint at = GetPosition() + (wxPoint(left, top) - GetScreenRect().GetPosition());
    SetSize(at.x, at.y, right - left, bottom - top);
    Show(true);
    return true;
}

bool CSceneView::SetFullScreen(bool on) {
    auto* frame = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
    return frame && frame->ShowFullScreen(on);
}

bool CSceneView::SetCursorImage(const uint32_t* argb, int width, int height) {
    if (!argb || width <= 0 || height <= 0) return false;
    wxImage image(width, height);
    image.InitAlpha();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t c = argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            image.SetRGB(x, y, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
            image.SetAlpha(x, y, static_cast<unsigned char>(c >> 24));
        }
    }
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 0);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 0);
    m_deviceCursor = wxCursor(image);
    if (!m_deviceCursor.IsOk()) return false;
    SetCursor(m_deviceCursor);
    return true;
}

bool CSceneView::ShowCursorImage(bool show) {
    SetCursor(show ? (m_deviceCursor.IsOk() ? m_deviceCursor : *wxSTANDARD_CURSOR) : wxCursor(wxCURSOR_BLANK));
    return true;
}
