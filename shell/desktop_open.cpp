#include "shell/desktop_open.h"

#include "data/wide_text.h"
#include "platform/sys/open_address.h"
#include "platform/sys/open_with_viewer.h"
#include "shell/main_frame.h"

namespace {

// The opener may end after the frame has gone: the frame is looked up when the answer comes.
sys::OpenDone TellWhenNotOpened(const std::u16string& text) {
    return [text](bool opened) {
        if (!opened && g_pMainFrame) g_pMainFrame->SetStatusText(text.c_str());
    };
}

}  // namespace

std::u16string AddressNotOpenedText(const std::string& address) {
    return Utf8ToWide(address) + u" could not be opened: the desktop has no program for it.";
}

void OpenAddressOrTell(const std::string& address) {
    const std::u16string text = AddressNotOpenedText(address);
    if (!sys::OpenAddress(address, TellWhenNotOpened(text))) TellWhenNotOpened(text)(false);
}

void OpenFileOrTell(const std::string& path, const std::u16string& whatFailed) {
    if (!sys::OpenWithDefaultApplication(path.c_str(), TellWhenNotOpened(whatFailed))) {
        TellWhenNotOpened(whatFailed)(false);
    }
}
