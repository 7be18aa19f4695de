#include "tools/lesson/speech.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace lesson_tool {
namespace {

uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

bool ParseMonoWave(const std::vector<uint8_t>& image, int expectedRate, std::vector<int16_t>& mono,
                   std::string& error) {
    if (image.size() < 12 || std::memcmp(image.data(), "RIFF", 4) != 0 ||
        std::memcmp(image.data() + 8, "WAVE", 4) != 0) {
        error = "not a wave file";
        return false;
    }
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= image.size()) {
        const uint8_t* chunk = image.data() + pos;
        const uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || pos + 8 + 16 > image.size()) break;
            const uint8_t* f = chunk + 8;
            if (Le16(f) != 1 || Le16(f + 2) != 1 || Le32(f + 4) != uint32_t(expectedRate) || Le16(f + 14) != 16) {
                error = "the synthesiser gave another format than mono 16-bit PCM at the expected rate";
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) break;
            const size_t bytes = (image.size() - pos - 8) & ~size_t(1);
            mono.resize(bytes / 2);
            for (size_t i = 0; i < mono.size(); ++i) mono[i] = int16_t(Le16(chunk + 8 + 2 * i));
            return true;
        }
        if (size > image.size()) break;
        pos += 8 + size + (size & 1);
    }
    error = "wave file without format or data";
    return false;
}

bool SpeakToPcm(const Voice& voice, const std::string& utf8Text, std::vector<int16_t>& mono, std::string& error) {
    int out[2];
    // Close-on-exec, so that children spawned by other threads at the same time do not hold the pipe open.
    if (pipe2(out, O_CLOEXEC) != 0) {
        error = "pipe failed";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    const std::string speed = std::to_string(voice.wordsPerMinute);
    // "--" ends the options, so a text beginning with '-' is spoken, not taken as a switch.
    const char* argv[] = {"espeak-ng", "-v", voice.name.c_str(), "-s", speed.c_str(), "--stdout", "--",
                          utf8Text.c_str(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "espeak-ng", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        error = "cannot run espeak-ng";
        return false;
    }
    std::vector<uint8_t> image;
    uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = read(out[0], buffer, sizeof(buffer));
        if (n > 0) {
            image.insert(image.end(), buffer, buffer + n);
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "espeak-ng failed";
        return false;
    }
    return ParseMonoWave(image, kSpeechRate, mono, error);
}

bool TrimToRecording(const std::vector<int16_t>& mono, Recording& out) {
    size_t first = mono.size(), last = 0;
    for (size_t i = 0; i < mono.size(); ++i) {
        if (std::abs(int(mono[i])) > kSilenceLevel) {
            if (first == mono.size()) first = i;
            last = i;
        }
    }
    if (first == mono.size()) return false;
    const size_t begin = first > size_t(kLeadInFrames) ? first - kLeadInFrames : 0;
    const size_t end = std::min(mono.size(), last + 1 + kTailFrames);
    const size_t frames = std::max(end - begin, size_t(kMinimumFrames));
    out.samples.assign(frames * 2, 0);
    for (size_t i = begin; i < end; ++i) {
        out.samples[(i - begin) * 2] = mono[i];
        out.samples[(i - begin) * 2 + 1] = mono[i];
    }
    return true;
}

}  // namespace lesson_tool
