#pragma once
#include <filesystem>
#include <string>

namespace testing_support {

// A working copy of a built installation folder in a folder of its own, made the current directory for the
// object's lifetime: every folder and file the program writes (text/, lists/, options.txt, the model copies
// in common/meshdata/ and the gallery in common/pictures/) is copied and everything else is linked, so that
// nothing the program or a benchmark writes reaches the build's folder. Removed again afterwards.
class InstallationCopy {
public:
    InstallationCopy(const std::string& appFolder, const std::string& tag);
    ~InstallationCopy();
    InstallationCopy(const InstallationCopy&) = delete;
    InstallationCopy& operator=(const InstallationCopy&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path, m_previous;
};

}  // namespace testing_support
