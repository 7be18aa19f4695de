#pragma once
#include <memory>
#include <string>

class wxHtmlHelpController;
class wxWindow;

namespace help {

// A help book that opens at a page chosen by its context id, or at its contents.
class Viewer {
public:
    virtual ~Viewer() = default;
    // False when the book has no page of that context.
    virtual bool ShowContext(int context) = 0;
    virtual bool ShowContents() = 0;
};

// Our HTML help book (a project file with its contents, index and pages) in a help window of its own.
class HtmlBookViewer final : public Viewer {
public:
    explicit HtmlBookViewer(wxWindow* parent);
    ~HtmlBookViewer() override;

    // Reads the book; false when the project file is missing, is not a regular file or holds no page,
    // or when a file the book names is missing, lies outside its folder or is beyond its bounds.
    bool Load(const std::string& projectFile);
    // Both also fail once a page to show has gone or grown beyond its bounds since the book was read; the
    // book then counts as not read.
    bool ShowContext(int context) override;
    bool ShowContents() override;

    // The address of the page the help window shows, empty before the window opens.
    std::string OpenedPage() const;
    // The text the help window shows, as it lays the page out; empty before the window opens.
    std::string ShownText() const;

private:
    bool AreBookFilesSound() const;
    // Reads the page again before the window shows it, so that a page gone since leaves no empty window.
    bool IsPageReadable(const std::string& page);

    std::unique_ptr<wxHtmlHelpController> m_pController;
    std::string m_folder;
    bool m_bLoaded = false;
};

}  // namespace help
