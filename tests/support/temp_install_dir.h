#pragma once
#include <string>

namespace testing_support {

// A fresh installation folder with the program's data folders, made the current directory for the
// lifetime of the object (the program finds every file relative to it). Removed again afterwards.
class TempInstallDir {
public:
    TempInstallDir();
    ~TempInstallDir();
    TempInstallDir(const TempInstallDir&) = delete;
    TempInstallDir& operator=(const TempInstallDir&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_previous;
};

}  // namespace testing_support
