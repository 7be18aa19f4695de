#include "shell/frame_placement.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/toplevel.h>

wxRect FrameRectInWorkArea(const wxRect& area, const wxSize& wanted) {
    const int width = std::max(1, std::min(wanted.x, area.width));
    const int height = std::max(1, std::min(wanted.y, area.height));
    return wxRect(area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width, height);
}

void PlaceFrameOnScreen(wxTopLevelWindow& frame) {
    const int index = wxDisplay::GetFromWindow(&frame);
    const wxDisplay display(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index));
    wxRect area = display.GetClientArea();
    // On a scaled desktop the window manager's borders are whole screen pixels, which the toolkit rounds to
    // its logical ones: a frame as large as the area could stand out by a pixel.
    if (frame.GetContentScaleFactor() > 1.0) area.Deflate(1);
    if (area.IsEmpty()) return;
    const wxRect place = FrameRectInWorkArea(area, wxSize(kFrameWidth, kFrameHeight));
    if (frame.GetSize() != place.GetSize()) frame.SetSize(place.GetSize());
    frame.Move(place.GetPosition());
}
