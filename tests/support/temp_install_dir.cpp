/*
 * Creates a uniquely named folder with the program's subfolders, enters it, and undoes both at the
 * end.
 */
#include "tests/support/temp_install_dir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

#include "data/install_folders.h"

namespace testing_support {

TempInstallDir::TempInstallDir() {
    namespace fs = std::filesystem;
    m_previous = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "tavelion-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so `pattern` holds the real path afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
    for (const char* sub : kInstallFolders) fs::create_directories(fs::path(m_path) / sub);
    fs::current_path(m_path);
}

TempInstallDir::~TempInstallDir() {
    std::error_code ec;
    // Leaves the folder before deleting it, without throwing.
    std::filesystem::current_path(m_previous, ec);
    std::filesystem::remove_all(m_path, ec);
}

}  // namespace testing_support
