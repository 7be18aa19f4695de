#pragma once
#include <wx/bitmap.h>
#include <wx/iconbndl.h>
#include <wx/image.h>

// The pictures of the toolbars and the frame's icons, drawn for this program and installed as PNG files in
// common/icons/. A missing file gives an empty picture of the same size, so the bars still build.
wxBitmap LoadBarPicture(const char* name, wxSize size);
// The same as an image, without the display a bitmap needs: always of `size`, and fully transparent when the
// file is missing, cannot be read as a PNG or has another size.
wxImage LoadBarImage(const char* name, wxSize size);
wxIconBundle LoadFrameIcons();
