#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lesson_tool {

constexpr int kSpeechRate = 22050;

// One recording: interleaved stereo 16-bit frames at 22050 Hz.
struct Recording {
    std::vector<int16_t> samples;
    size_t Frames() const { return samples.size() / 2; }
};

// The speech synthesiser's voice, e.g. "es-419+m3".
struct Voice {
    std::string name;
    int wordsPerMinute;
};

// Speaks one text with espeak-ng (run directly, no shell) into mono 16-bit PCM at its native 22050 Hz.
bool SpeakToPcm(const Voice& voice, const std::string& utf8Text, std::vector<int16_t>& mono, std::string& error);

// What espeak-ng says of its version and data; empty when it cannot be run.
std::string SynthesiserVersion();

// The samples of a mono 16-bit PCM wave file image; false for anything else. The size fields of a wave
// written to a pipe are not trusted: the data runs to the end of the image.
bool ParseMonoWave(const std::vector<uint8_t>& image, int expectedRate, std::vector<int16_t>& mono,
                   std::string& error);

// Cuts leading and trailing silence, keeping a short lead-in and tail, pads a very short take to the
// minimum length, and doubles the channel into stereo. False for a take with no sound at all.
bool TrimToRecording(const std::vector<int16_t>& mono, Recording& out);

constexpr int kSilenceLevel = 300;           // below this magnitude a sample counts as silence
constexpr int kLeadInFrames = 1323;          // 60 ms
constexpr int kTailFrames = 2205;            // 100 ms
constexpr int kMinimumFrames = 7718;         // 350 ms
constexpr int kMaximumFrames = 5 * 22050 - 2205;  // well under 5 s

}  // namespace lesson_tool
