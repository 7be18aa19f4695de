/*
 * Takes the toolkit's documents directory and strips trailing slashes, but keeps a lone "/".
 */
#include "platform/sys/documents_folder.h"

#include <wx/stdpaths.h>

namespace sys {

std::string DocumentsFolder() {
    std::string folder = wxStandardPaths::Get().GetDocumentsDir().utf8_string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace sys
