#pragma once
#include <wx/bitmap.h>
#include <wx/iconbndl.h>

// The pictures of the toolbars and the frame's icons, drawn for this program and installed as PNG files in
// common/icons/. A missing file gives an empty picture of the same size, so the bars still build.
wxBitmap LoadBarPicture(const char* name, wxSize size);
wxIconBundle LoadFrameIcons();
