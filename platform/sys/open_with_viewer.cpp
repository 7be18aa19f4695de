/*
 * Launches the desktop's opener on a single argument and reports the result later through a
 * callback. OpenWithDefaultApplication turns away a null or empty path and passes the rest to
 * RunDesktopOpener, which searches PATH afresh on each call and starts the program with an
 * OpenerProcess attached. That object carries the callback until the child ends.
 */
#include "platform/sys/open_with_viewer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <utility>

#include <wx/log.h>
#include <wx/process.h>
#include <wx/utils.h>

namespace sys {

namespace {

constexpr char kOpener[] = "xdg-open";

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Deletes itself once the opener has ended, after telling how it ended.
class OpenerProcess : public wxProcess {
public:
    explicit OpenerProcess(OpenDone done) : m_done(std::move(done)) {}
    void OnTerminate(int, int status) override {
        if (m_done) m_done(status == 0);
        // An overridden OnTerminate has to free the wxProcess itself; no member may be touched
        // after this.
        delete this;
    }

private:
    OpenDone m_done;
};

}  // namespace

std::string FindDesktopOpener() {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    const std::string folders = path;
    size_t start = 0;
    // For "/a:" the second pass starts at 3, the string's size, where substr still gives a valid
    // empty entry.
    while (start <= folders.size()) {
        const size_t end = folders.find(':', start);
        const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty or relative entry would find a program in the current folder; only absolute ones count.
        if (!folder.empty() && folder[0] == '/') {
            const std::string candidate = folder + "/" + kOpener;
            if (IsExecutableFile(candidate)) return candidate;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

bool RunDesktopOpener(const std::string& argument, OpenDone done) {
    const std::string opener = FindDesktopOpener();
    if (opener.empty() || argument.empty()) return false;
    const char* argv[] = {opener.c_str(), argument.c_str(), nullptr};
    auto* process = new OpenerProcess(std::move(done));
    wxLogNull quiet;
    if (wxExecute(argv, wxEXEC_ASYNC, process) > 0) return true;
    // Without a child no OnTerminate will come to free the object.
    delete process;
    return false;
}

bool OpenWithDefaultApplication(const char* path, OpenDone done) {
    if (!path || !*path) return false;
    return RunDesktopOpener(path, std::move(done));
}

}  // namespace sys
