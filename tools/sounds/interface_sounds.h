#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

constexpr int kInterfaceSoundRate = 22050;

// Interleaved 16-bit stereo samples of each interface sound. They are played at the interface volume
// (by default about -17.5 dB), so they are made close to full scale.
std::vector<int16_t> MakeThud();       // a short click
std::vector<int16_t> MakeTwinkle();    // a bright rising chime
std::vector<int16_t> MakeSmallTing();  // a low short buzz

// A canonical 16-bit stereo PCM wave file at kInterfaceSoundRate.
bool WritePcmWave(const std::string& path, const std::vector<int16_t>& samples);

}  // namespace tools
