#pragma once
#include <filesystem>
#include <string>

namespace testing_support {

// A working copy of a built installation folder, made the current directory for the object's lifetime:
// the learner's folders and files (text/, lists/, options.txt) are copied, everything else is linked, so
// that the shutdown's saves touch only the copy. Removed again afterwards.
class InstallationCopy {
public:
    InstallationCopy(const std::string& appFolder, const std::string& tag);
    ~InstallationCopy();
    InstallationCopy(const InstallationCopy&) = delete;
    InstallationCopy& operator=(const InstallationCopy&) = delete;

private:
    std::filesystem::path m_path, m_previous;
};

}  // namespace testing_support
