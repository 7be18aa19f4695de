#pragma once
#include <string>

#include <wx/string.h>

namespace help {

// The toolkit reads our help books only through addresses of our own kind, which a file-system handler of
// ours serves: each file read within the book's bounds, from a folder handed in here, and given to the
// toolkit as UTF-8 HTML. The desktop's own type for ".htm" (some name it XHTML, which the help window
// would show as source) and a page's own charset play no part.
wxString BookAddress(const std::string& folder, const std::string& name);

// Lets the handler serve the files of the book in `folder` (an absolute path), registering it with the
// toolkit first when needed.
void ServeBookFolder(const std::string& folder);

}  // namespace help
