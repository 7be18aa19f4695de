#include "platform/help/help_viewer.h"

#include <sys/stat.h>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>

namespace help {

HtmlBookViewer::HtmlBookViewer(wxWindow* parent)
    : m_pController(std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE, parent)) {}

HtmlBookViewer::~HtmlBookViewer() = default;

bool HtmlBookViewer::Load(const std::string& projectFile) {
    // The toolkit would read a named pipe or a device without end; only a regular file is a book.
    struct stat info {};
    if (stat(projectFile.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const wxFileName name(wxString::FromUTF8(projectFile));
    // A damaged book is reported by our caller; the toolkit's own complaints would pop up later.
    wxLogNull quiet;
    if (!m_pController->AddBook(name, false)) return false;
    // The toolkit lists every book it read as an entry of its own; a usable book adds its pages below it.
    const wxHtmlHelpDataItems& contents = m_pController->GetHelpData()->GetContentsArray();
    for (size_t i = 0; i < contents.size(); ++i) {
        if (contents[i].level > 0) m_bLoaded = true;
    }
    return m_bLoaded;
}

bool HtmlBookViewer::ShowContext(int context) { return m_bLoaded && m_pController->Display(context); }

bool HtmlBookViewer::ShowContents() { return m_bLoaded && m_pController->DisplayContents(); }

std::string HtmlBookViewer::OpenedPage() const {
    wxHtmlHelpWindow* window = m_pController->GetHelpWindow();
    if (!window || !window->GetHtmlWindow()) return {};
    return window->GetHtmlWindow()->GetOpenedPage().ToStdString(wxConvUTF8);
}

}  // namespace help
