// Installs a build's installation folder into the learner's own installation folder, keeping his work.
#include <cstdio>

#include "tools/install/installer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: install_app BUILD_APP_FOLDER INSTALLATION_FOLDER\n");
        return 2;
    }
    const installer::InstallReport report = installer::Install(argv[1], argv[2]);
    for (const std::string& error : report.errors) std::fprintf(stderr, "install_app: %s\n", error.c_str());
    std::printf("install_app: %zu files refreshed, %zu of the learner's files kept\n", report.written.size(),
                report.kept.size());
    return report.errors.empty() ? 0 : 1;
}
