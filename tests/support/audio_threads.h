#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace testing_support {

// SDL's audio threads of this process, by the names SDL gives them: 'P' playback ("SDLAudioP2"), 'C'
// capture ("SDLAudioC3"). Each one wakes for every period of its device while it runs.
inline int SdlAudioThreads(char direction) {
    int n = 0;
    for (const std::filesystem::directory_entry& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind(std::string("SDLAudio") + direction, 0) == 0) ++n;
    }
    return n;
}

// Polls `done` every 5 ms until it holds (true) or `limit` has passed (false).
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace testing_support
