#include "shell/bar_pictures.h"

#include <vector>

#include <wx/image.h>
#include <wx/mstream.h>

#include "platform/sys/record_file.h"

namespace {

constexpr const char* kPictureFolder = "common/icons/";

wxImage LoadPicture(const char* name, wxSize size) {
    wxImage image;
    const wxString path = wxString(kPictureFolder) + name + ".png";
    // Read through the program's bounded reader: a pipe or a device in its place must not hold the start.
    constexpr size_t kMaxBarPictureBytes = 1 << 20;
    std::vector<uint8_t> bytes;
    if (sys::ReadWholeFile(path.utf8_str(), kMaxBarPictureBytes, bytes)) {
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        image.LoadFile(stream, wxBITMAP_TYPE_PNG);
    }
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

wxImage LoadBarImage(const char* name, wxSize size) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler());
    return LoadPicture(name, size);
}

wxBitmap LoadBarPicture(const char* name, wxSize size) { return wxBitmap(LoadBarImage(name, size)); }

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
