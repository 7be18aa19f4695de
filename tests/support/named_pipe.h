#pragma once
// A named pipe that nobody writes to: a reader that opens it the ordinary way waits for a writer for
// ever. Tests use it to show that readers of outside files refuse what is not a regular file at once.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>

namespace testing_support {

inline void MakeNamedPipe(const std::string& path) {
    if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make the pipe " + path);
}

// Runs `read` on another thread; true when it came back by itself. One that still waits after ten
// seconds is set free by opening and closing the pipe's writing end, so a faulty reader fails the test
// rather than hanging it.
inline bool ReturnsWithoutAWriter(const std::string& pipe, const std::function<void()>& read) {
    std::future<void> done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return true;
    const int writer = ::open(pipe.c_str(), O_WRONLY);
    if (writer >= 0) ::close(writer);
    done.wait();
    return false;
}

}  // namespace testing_support
