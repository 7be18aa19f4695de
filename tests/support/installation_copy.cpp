/*
 * Builds a temporary folder of copies and links, enters it, and on destruction goes back and
 * deletes it.
 */
#include "tests/support/installation_copy.h"

#include <unistd.h>

namespace testing_support {

namespace fs = std::filesystem;

InstallationCopy::InstallationCopy(const std::string& appFolder, const std::string& tag) {
    m_path = fs::temp_directory_path() / ("tavelion-" + tag + "-" + std::to_string(getpid()));
    fs::create_directories(m_path);
    for (const fs::directory_entry& entry : fs::directory_iterator(appFolder)) {
        const std::string name = entry.path().filename().string();
        const fs::path target = m_path / name;
        if (name == "text" || name == "lists" || name == "options.txt") {
            fs::copy(entry.path(), target, fs::copy_options::recursive);
        } else {
            // The link stores the path as given, so appFolder has to be absolute. remove_all later
            // deletes the link and not what it points to.
            fs::create_symlink(entry.path(), target);
        }
    }
    m_previous = fs::current_path();
    fs::current_path(m_path);
}

InstallationCopy::~InstallationCopy() {
    std::error_code ec;
    // Error codes keep the destructor from throwing.
    fs::current_path(m_previous, ec);
    fs::remove_all(m_path, ec);
}

}  // namespace testing_support
