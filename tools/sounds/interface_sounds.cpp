#include "tools/sounds/interface_sounds.h"

#include <algorithm>
#include <cmath>

#include "platform/riff/pcm_wave.h"
#include "tools/shipped/shipped_file.h"

namespace tools {
namespace {

constexpr double kTau = 6.283185307179586;
constexpr double kPeak = 0.9 * 32767.0;

std::vector<int16_t> ToStereo(const std::vector<double>& mono) {
    double peak = 0.0;
    for (double v : mono) peak = std::max(peak, std::fabs(v));
    std::vector<int16_t> out(mono.size() * 2);
    for (size_t i = 0; i < mono.size(); ++i) {
        const auto s = static_cast<int16_t>(std::lround(mono[i] / (peak > 0 ? peak : 1.0) * kPeak));
        out[2 * i] = s;
        out[2 * i + 1] = s;
    }
    return out;
}

// A short fade at both ends, so no sound starts or stops with a crack of its own.
double Edges(size_t i, size_t n) {
    const double fade = 0.004 * kInterfaceSoundRate;
    return std::min({1.0, i / fade, (n - 1 - i) / fade});
}

}  // namespace

std::vector<int16_t> MakeThud() {
    const size_t n = static_cast<size_t>(0.12 * kInterfaceSoundRate);
    std::vector<double> v(n);
    uint32_t noise = 12345;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kInterfaceSoundRate;
        noise = noise * 1664525u + 1013904223u;
        const double white = static_cast<double>(noise >> 8) / (1 << 23) - 1.0;
        // A sharp noisy attack over a falling low tone.
        const double body = std::sin(kTau * (160.0 * t - 250.0 * t * t)) * std::exp(-t * 35.0);
        v[i] = (0.6 * white * std::exp(-t * 220.0) + body) * Edges(i, n);
    }
    return ToStereo(v);
}

std::vector<int16_t> MakeTwinkle() {
    const size_t n = static_cast<size_t>(0.5 * kInterfaceSoundRate);
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};  // a rising arpeggio
    const double step = 0.07;
    std::vector<double> v(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kInterfaceSoundRate;
        double s = 0.0;
        for (int k = 0; k < 4; ++k) {
            const double u = t - k * step;
            if (u < 0) continue;
            const double env = std::exp(-u * 9.0);
            s += env * (std::sin(kTau * notes[k] * u) + 0.3 * std::sin(kTau * 2.0 * notes[k] * u));
        }
        v[i] = s * Edges(i, n);
    }
    return ToStereo(v);
}

std::vector<int16_t> MakeSmallTing() {
    const size_t n = static_cast<size_t>(0.3 * kInterfaceSoundRate);
    std::vector<double> v(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kInterfaceSoundRate;
        const double phase = std::fmod(110.0 * t, 1.0);
        // A buzzy low tone: a softened square wave with its odd harmonics, held, then released.
        const double square = std::tanh(4.0 * std::sin(kTau * phase));
        const double env = t < 0.22 ? 1.0 : std::exp(-(t - 0.22) * 40.0);
        v[i] = square * env * Edges(i, n);
    }
    return ToStereo(v);
}

bool WritePcmWave(const std::string& path, const std::vector<int16_t>& samples) {
    // Made whole in memory, so that an unchanged sound is left as it is by the installing writer.
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> file(riff::kPcm16WaveHeaderBytes + dataBytes);
    riff::PutPcm16WaveHeader(file.data(), 2, kInterfaceSoundRate, dataBytes);
    uint8_t* data = file.data() + riff::kPcm16WaveHeaderBytes;
    for (size_t i = 0; i < samples.size(); ++i) riff::PutLe16(data + 2 * i, static_cast<uint16_t>(samples[i]));
    return shipped::WriteShippedFile(path, file.data(), file.size());
}

}  // namespace tools
