#pragma once
// The build's installation folder app/ beside the current directory (run from build/release) as the
// current directory, with its folders and the shipped lesson read; the folder the benchmark started in is
// the current one again when this goes.
#include <filesystem>
#include <string>

#include "data/globals.h"
#include "data/lesson_data.h"

namespace bench_support {

class ShippedLesson {
public:
    ShippedLesson() = default;
    ShippedLesson(const ShippedLesson&) = delete;
    ShippedLesson& operator=(const ShippedLesson&) = delete;
    ~ShippedLesson() {
        if (!m_previous.empty()) std::filesystem::current_path(m_previous);
    }

    // False with the reason in *error when there is no shipped lesson or it has fewer than minEntries.
    bool Open(int minEntries, std::string* error) {
        const std::filesystem::path app = std::filesystem::absolute("app");
        if (!std::filesystem::exists(app / "text/lesson")) {
            *error = "no shipped lesson in ./app (run from build/release)";
            return false;
        }
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(app);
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
    std::filesystem::path m_previous;
};

}  // namespace bench_support
