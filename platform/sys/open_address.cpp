#include "platform/sys/open_address.h"

#include <algorithm>
#include <cctype>

#include <wx/utils.h>

namespace sys {

bool IsOpenableAddress(const std::string& address) {
    if (address.size() > 2048) return false;
    for (unsigned char c : address) {
        // Bytes from 0x80 up pass, so UTF-8 text is accepted.
        if (c <= 0x20 || c == 0x7F) return false;
    }
    std::string lower(address.size(), ' ');
    std::transform(address.begin(), address.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* scheme : {"https://", "http://", "mailto:"}) {
        const std::string prefix = scheme;
        if (lower.size() > prefix.size() && lower.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

bool OpenAddress(const std::string& address, OpenDone done) {
    if (!IsOpenableAddress(address)) return false;
    // The toolkit's own launcher reports success once xdg-open has started, whether or not that opens
    // anything; the opener's exit status is the answer.
    if (RunDesktopOpener(address, done)) return true;
    if (!FindDesktopOpener().empty()) return false;
    // Without xdg-open the toolkit asks the desktop's own handlers, and knows at once whether one took it.
    return wxLaunchDefaultBrowser(wxString::FromUTF8(address));
}

}  // namespace sys
