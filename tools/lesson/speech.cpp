/*
 * Gets a text spoken by running espeak-ng as a child process and turns the result into a
 * two-channel recording. SpeakToPcm builds the arguments, RunForOutput collects the child's
 * standard output in memory, and ParseMonoWave checks the wave format and takes out the samples.
 * TrimToRecording is a separate step for the caller, applied to such mono samples.
 */
#include "tools/lesson/speech.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/riff/riff_file.h"
#include "platform/sys/byte_order.h"

extern char** environ;

namespace lesson_tool {

bool ParseMonoWave(const std::vector<uint8_t>& image, int expectedRate, std::vector<int16_t>& mono,
                   std::string& error) {
    riff::Reader reader;
    reader.OpenMemory(image.data(), image.size());
    riff::Chunk wave, format, data;
    if (!reader.ReadRiff(riff::FourCC("WAVE"), wave)) {
        error = "not a wave file";
        return false;
    }
    uint8_t f[16];
    if (!reader.FindChunk(wave, riff::FourCC("fmt "), format) || format.size < 16 ||
        reader.ReadAt(format.dataOffset, f, sizeof(f)) != sizeof(f) ||
        !reader.FindChunk(wave, riff::FourCC("data"), data)) {
        error = "wave file without format or data";
        return false;
    }
    // In the fmt chunk the format tag is at byte 0, the channel count at 2, the sample rate at 4
    // and the bits per sample at 14; tag 1 is PCM.
    if (sys::GetLe16(f) != 1 || sys::GetLe16(f + 2) != 1 || sys::GetLe32(f + 4) != static_cast<uint32_t>(expectedRate) ||
        sys::GetLe16(f + 14) != 16) {
        error = "the synthesiser gave another format than mono 16-bit PCM at the expected rate";
        return false;
    }
    // The synthesiser cannot know the sizes when it writes to a pipe: the data runs to the end.
    const uint8_t* samples = image.data() + data.dataOffset;
    // The halving drops an odd last byte.
    mono.resize((image.size() - data.dataOffset) / 2);
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = static_cast<int16_t>(sys::GetLe16(samples + 2 * i));
    return true;
}

namespace {

// Runs a program directly (no shell) and collects its standard output; false, with `error` set, when it
// cannot be started or does not end with status 0.
bool RunForOutput(const char* const argv[], std::vector<uint8_t>& output, std::string& error) {
    int out[2];
    // Close-on-exec, so that children spawned by other threads at the same time do not hold the pipe open.
    if (pipe2(out, O_CLOEXEC) != 0) {
        error = "pipe failed";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 does not carry close-on-exec, so it stays open in the started program
    // as its standard output.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its own write end, or read would never report the end of the
    // output.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        error = std::string("cannot run ") + argv[0];
        return false;
    }
    output.clear();
    uint8_t buffer[65536];
    for (;;) {
        // The output is read to its end before waitpid: a child facing a full pipe would otherwise
        // wait for the reader while the parent waited for the child. A read interrupted by a
        // signal is tried again.
        const ssize_t n = read(out[0], buffer, sizeof(buffer));
        if (n > 0) {
            output.insert(output.end(), buffer, buffer + n);
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit status and fails the first test.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = std::string(argv[0]) + " failed";
        return false;
    }
    return true;
}

}  // namespace

bool SpeakToPcm(const Voice& voice, const std::string& utf8Text, std::vector<int16_t>& mono, std::string& error) {
    const std::string speed = std::to_string(voice.wordsPerMinute);
    // "--" ends the options, so a text beginning with '-' is spoken, not taken as a switch.
    const char* argv[] = {"espeak-ng", "-v", voice.name.c_str(), "-s", speed.c_str(), "--stdout", "--",
                          utf8Text.c_str(), nullptr};
    std::vector<uint8_t> image;
    return RunForOutput(argv, image, error) && ParseMonoWave(image, kSpeechRate, mono, error);
}

std::string SynthesiserVersion() {
    const char* argv[] = {"espeak-ng", "--version", nullptr};
    std::vector<uint8_t> output;
    std::string error;
    // A synthesiser that cannot be run gives an empty version; the message is dropped.
    if (!RunForOutput(argv, output, error)) return "";
    return std::string(output.begin(), output.end());
}

bool TrimToRecording(const std::vector<int16_t>& mono, Recording& out) {
    // first equal to mono.size() means that no sound has been found yet.
    size_t first = mono.size(), last = 0;
    for (size_t i = 0; i < mono.size(); ++i) {
        // Widened to int, as the magnitude of -32768 does not fit in 16 bits.
        if (std::abs(int(mono[i])) > kSilenceLevel) {
            if (first == mono.size()) first = i;
            last = i;
        }
    }
    if (first == mono.size()) return false;
    // The comparison keeps the unsigned subtraction from wrapping when the sound starts within the
    // lead-in.
    const size_t begin = first > size_t(kLeadInFrames) ? first - kLeadInFrames : 0;
    const size_t end = std::min(mono.size(), last + 1 + kTailFrames);
    // A short take is lengthened: assign fills with zeros, so the missing frames are silence at
    // the end.
    const size_t frames = std::max(end - begin, size_t(kMinimumFrames));
    out.samples.assign(frames * 2, 0);
    for (size_t i = begin; i < end; ++i) {
        // Frame k lies at samples 2k and 2k + 1, and both channels get the same mono sample.
        out.samples[(i - begin) * 2] = mono[i];
        out.samples[(i - begin) * 2 + 1] = mono[i];
    }
    return true;
}

}  // namespace lesson_tool
