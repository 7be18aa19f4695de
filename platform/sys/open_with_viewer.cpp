#include "platform/sys/open_with_viewer.h"

#include <wx/log.h>
#include <wx/string.h>
#include <wx/utils.h>

namespace sys {

bool OpenWithDefaultApplication(const char* path) {
    if (!path || !*path) return false;
    // The toolkit starts the desktop's opener with the path as one argument (no shell) and does not wait.
    wxLogNull quiet;
    return wxLaunchDefaultApplication(wxString::FromUTF8(path));
}

}  // namespace sys
