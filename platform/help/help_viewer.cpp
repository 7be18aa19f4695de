#include "platform/help/help_viewer.h"

#include <filesystem>

#include <algorithm>

#include <wx/display.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/log.h>
#include <wx/notebook.h>

#include "platform/help/book_bounds.h"
#include "platform/help/book_file_system.h"
#include "platform/help/book_project.h"

namespace help {

namespace {

// The help frame made at the size it keeps and centred on the screen of the window it helps, before it is
// first shown: the toolkit's own frame came out where the window manager put it, part off the screen. Each
// page of its navigation is laid out at the size it will have, the contents last so that they show: the
// Index page, laid out first when its tab was chosen, had its list's scroll bars laid out in no room.
class PlacedHelpController final : public wxHtmlHelpController {
public:
    PlacedHelpController(int style, wxWindow* parent) : wxHtmlHelpController(style, parent) {}

protected:
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override {
        wxHtmlHelpFrame* frame = wxHtmlHelpController::CreateHelpFrame(data);
        if (!frame) return frame;
        frame->SetSize(HelpFrameRect());
        frame->Layout();
        if (wxNotebook* pages = FindNotebook(frame)) {
            for (size_t i = pages->GetPageCount(); i-- > 0;) {
                pages->SetSelection(i);
                pages->GetPage(i)->SetSize(pages->GetClientSize());
                pages->GetPage(i)->Layout();
            }
        }
        return frame;
    }

private:
    static wxNotebook* FindNotebook(wxWindow* window) {
        for (wxWindow* child : window->GetChildren()) {
            if (auto* notebook = dynamic_cast<wxNotebook*>(child)) return notebook;
            if (wxNotebook* inner = FindNotebook(child)) return inner;
        }
        return nullptr;
    }

    wxRect HelpFrameRect() {
        const wxWindow* near = GetParentWindow();
        const int index = near ? wxDisplay::GetFromWindow(near) : wxNOT_FOUND;
        const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
        const wxSize size(std::min(800, area.width * 9 / 10), std::min(600, area.height * 9 / 10));
        return wxRect(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2, size.x, size.y);
    }
};

}  // namespace

HtmlBookViewer::HtmlBookViewer(wxWindow* parent)
    : m_pController(std::make_unique<PlacedHelpController>(wxHF_DEFAULT_STYLE, parent)) {}

HtmlBookViewer::~HtmlBookViewer() = default;

bool HtmlBookViewer::Load(const std::string& projectFile) {
    if (m_bLoaded || !m_folder.empty()) return m_bLoaded;
    const std::filesystem::path path = std::filesystem::absolute(projectFile).lexically_normal();
    const std::string name = path.filename().string();
    m_folder = path.parent_path().string();
    std::string project;
    if (!IsBookFileName(name) || !ReadBookFile(path.string(), project)) return false;
    // The toolkit reads the contents and index as it adds the book: they are checked before.
    for (const std::string& file : ProjectFileNames(project)) {
        if (!file.empty() && !IsPageReadable(file)) return false;
    }
    ServeBookFolder(m_folder);
    // A damaged book is reported by our caller; the toolkit's own complaints would pop up later.
    wxLogNull quiet;
    if (!m_pController->AddBook(BookAddress(m_folder, name), false)) return false;
    m_bLoaded = AreBookFilesSound();
    return m_bLoaded;
}

bool HtmlBookViewer::AreBookFilesSound() const {
    const wxHtmlHelpData* data = m_pController->GetHelpData();
    // The toolkit lists every book it read as an entry of its own; a usable book adds its pages below it.
    // Its contents window files each entry under the last one a level up, and has none for one that skips
    // a level.
    bool hasPages = false;
    for (const wxHtmlHelpDataItems* items : {&data->GetContentsArray(), &data->GetIndexArray()}) {
        for (size_t i = 0; i < items->size(); ++i) {
            const wxHtmlHelpDataItem& item = (*items)[i];
            if (items == &data->GetContentsArray() && i > 0 && item.level > (*items)[i - 1].level + 1) return false;
            if (item.level > 0) hasPages = true;
            std::string text;
            const std::string page(WithoutAnchor(item.page.ToStdString(wxConvUTF8)));
            if (!IsBookFileName(page) || !ReadBookFile(m_folder + "/" + page, text)) return false;
        }
    }
    return hasPages;
}

bool HtmlBookViewer::IsPageReadable(const std::string& page) {
    const std::string file(WithoutAnchor(page));
    std::string text;
    if (IsBookFileName(file) && ReadBookFile(m_folder + "/" + file, text)) return true;
    m_bLoaded = false;
    return false;
}

namespace {

wxHtmlWindow* ShownPage(wxHtmlHelpController& controller) {
    wxHtmlHelpWindow* window = controller.GetHelpWindow();
    return window ? window->GetHtmlWindow() : nullptr;
}

// A link that leaves the book would be read by the toolkit itself, without bounds (a device never ends):
// only links to the book's own pages and anchors are followed.
void FollowOnlyLinksIntoTheBook(wxHtmlLinkEvent& event) {
    const std::string target(WithoutAnchor(event.GetLinkInfo().GetHref().ToStdString(wxConvUTF8)));
    if (target.empty() || IsBookFileName(target)) event.Skip();
}

bool Shown(wxHtmlHelpController& controller, bool displayed) {
    if (wxHtmlWindow* page = ShownPage(controller)) {
        // The window is made on the first display and again after the learner closed it.
        page->Unbind(wxEVT_HTML_LINK_CLICKED, &FollowOnlyLinksIntoTheBook);
        page->Bind(wxEVT_HTML_LINK_CLICKED, &FollowOnlyLinksIntoTheBook);
    }
    return displayed;
}

}  // namespace

bool HtmlBookViewer::ShowContext(int context) {
    if (!m_bLoaded) return false;
    const wxHtmlHelpDataItems& contents = m_pController->GetHelpData()->GetContentsArray();
    for (size_t i = 0; i < contents.size(); ++i) {
        if (contents[i].id != context) continue;
        return IsPageReadable(contents[i].page.ToStdString(wxConvUTF8)) &&
               Shown(*m_pController, m_pController->Display(context));
    }
    return false;
}

bool HtmlBookViewer::ShowContents() {
    if (!m_bLoaded) return false;
    const wxHtmlBookRecArray& books = m_pController->GetHelpData()->GetBookRecArray();
    if (books.empty() || !IsPageReadable(books[0].GetStart().ToStdString(wxConvUTF8))) return false;
    return Shown(*m_pController, m_pController->DisplayContents());
}

std::string HtmlBookViewer::OpenedPage() const {
    wxHtmlWindow* page = ShownPage(*m_pController);
    return page ? page->GetOpenedPage().ToStdString(wxConvUTF8) : std::string();
}

std::string HtmlBookViewer::ShownText() const {
    wxHtmlWindow* page = ShownPage(*m_pController);
    return page ? page->ToText().ToStdString(wxConvUTF8) : std::string();
}

}  // namespace help
