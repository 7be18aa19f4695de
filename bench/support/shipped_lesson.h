#pragma once
// A copy of the build's installation folder app/ beside the current directory (run from build/release) as
// the current directory, with its folders and the shipped lesson read: what the benchmark writes (model
// copies, saves) stays in the copy. The folder the benchmark started in is the current one again, and the
// copy is gone, when this goes.
#include <filesystem>
#include <memory>
#include <string>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "tests/support/installation_copy.h"

namespace bench_support {

class ShippedLesson {
public:
    ShippedLesson() = default;
    ShippedLesson(const ShippedLesson&) = delete;
    ShippedLesson& operator=(const ShippedLesson&) = delete;
    ~ShippedLesson() = default;

    // False with the reason in *error when there is no shipped lesson or it has fewer than minEntries.
    bool Open(int minEntries, std::string* error) {
        const std::filesystem::path app = std::filesystem::absolute("app");
        if (!std::filesystem::exists(app / "text/lesson")) {
            *error = "no shipped lesson in ./app (run from build/release)";
            return false;
        }
        m_copy = std::make_unique<testing_support::InstallationCopy>(app.string(), "bench");
        g_Globals.SetTextFolder("");
        g_Globals.SetLessonFolder("");
        g_Globals.SetOggFolder("");
        g_Globals.InitPaths();
        g_Globals.SetFontFolders("");
        if (!g_Globals.LoadLesson("text/lesson") || g_LessonData.nPhraseCount < minEntries) {
            *error = "the shipped lesson cannot be read";
            return false;
        }
        return true;
    }

private:
    std::unique_ptr<testing_support::InstallationCopy> m_copy;
};

}  // namespace bench_support
