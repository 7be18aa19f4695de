/*
 * Builds a temporary mirror of an installation folder, in which the paths the program writes are
 * real copies and the others are symbolic links, and makes it the working directory until the
 * object is destroyed. Mirror walks the source recursively and puts two path tests to its entries,
 * in a fixed order, to choose between copying, descending and linking. The destructor has to leave
 * the mirror before it deletes it.
 */
#include "tests/support/installation_copy.h"

#include <cstdlib>
#include <stdexcept>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// Everything the program writes into its installation folder: copied, so that nothing reaches the build's
// folder through a link. The rest is only read and is linked.
constexpr const char* kWritten[] = {"text", "lists", "options.txt", "common/meshdata", "common/pictures"};

bool IsWritten(const std::string& relative) {
    for (const char* written : kWritten) {
        if (relative == written) return true;
    }
    return false;
}

bool HoldsWritten(const std::string& relative) {
    for (const std::string written : kWritten) {
        // The added slash limits the match to whole path parts: "common" holds "common/meshdata",
        // but "comm" does not.
        if (written.rfind(relative + "/", 0) == 0) return true;
    }
    return false;
}

void Mirror(const fs::path& from, const fs::path& to, const std::string& relative) {
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        const std::string inner = relative.empty() ? name : relative + "/" + name;
        const fs::path target = to / name;
        if (IsWritten(inner)) {
            fs::copy(entry.path(), target, fs::copy_options::recursive);
        } else if (entry.is_directory() && HoldsWritten(inner)) {
            fs::create_directory(target);
            Mirror(entry.path(), target, inner);
        } else {
            fs::create_symlink(entry.path(), target);
        }
    }
}

}  // namespace

InstallationCopy::InstallationCopy(const std::string& appFolder, const std::string& tag) {
    std::string pattern = (fs::temp_directory_path() / ("tavelion-" + tag + "-XXXXXX")).string();
    // mkdtemp replaces the six X's inside the string, so copies with the same tag still get
    // different folders.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
    // The source is made absolute because a link with a relative target is resolved from the
    // link's own folder.
    Mirror(fs::absolute(appFolder), m_path, "");
    m_previous = fs::current_path();
    fs::current_path(m_path);
}

InstallationCopy::~InstallationCopy() {
    std::error_code ec;
    fs::current_path(m_previous, ec);
    // remove_all deletes links without following them, so the linked files stay.
    fs::remove_all(m_path, ec);
}

}  // namespace testing_support
