/*
 * Derives the installation folder from the running executable's own path, by text alone, and makes
 * it the current directory.
 */
#include "platform/sys/installation_folder.h"

#include <filesystem>
#include <system_error>

namespace sys {

std::string InstallationFolderOf(const std::string& programPath) {
    const std::filesystem::path bin = std::filesystem::path(programPath).parent_path();
    // The whole last component must match: /opt/binary/tavelion gives nothing, while /bin/tavelion
    // gives "/".
    if (bin.filename() != "bin" || !bin.has_parent_path()) return {};
    return bin.parent_path().string();
}

bool MoveToInstallationFolder() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return false;
    const std::string folder = InstallationFolderOf(program.string());
    if (folder.empty()) return false;
    std::filesystem::current_path(folder, ec);
    return !ec;
}

}  // namespace sys
