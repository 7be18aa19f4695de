#include "shell/bar_pictures.h"

#include <wx/filename.h>
#include <wx/image.h>

namespace {

constexpr const char* kPictureFolder = "common/icons/";

wxImage LoadPicture(const char* name, wxSize size) {
    wxImage image;
    const wxString path = wxString(kPictureFolder) + name + ".png";
    if (wxFileName::FileExists(path)) image.LoadFile(path, wxBITMAP_TYPE_PNG);
    if (!image.IsOk() || image.GetSize() != size) {
        image.Create(size);
        image.InitAlpha();
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) image.SetAlpha(x, y, 0);
        }
    }
    return image;
}

}  // namespace

wxBitmap LoadBarPicture(const char* name, wxSize size) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler());
    return wxBitmap(LoadPicture(name, size));
}

wxIconBundle LoadFrameIcons() {
    // Icon 128 is the small frame icon, icon 133 the big one.
    wxIconBundle icons;
    wxIcon small;
    small.CopyFromBitmap(LoadBarPicture("icon128", wxSize(16, 16)));
    wxIcon big;
    big.CopyFromBitmap(LoadBarPicture("icon133", wxSize(32, 32)));
    icons.AddIcon(small);
    icons.AddIcon(big);
    return icons;
}
