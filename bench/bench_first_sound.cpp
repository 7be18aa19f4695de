// How soon a sound is heard: from the play call to the device's first callback that mixes it, through
// SDL's dummy driver (a device that takes samples at the real rate and plays them into nothing). Once
// with sounds following closely, once with a first sound after the program has been silent for a while.
// SDL_AUDIODRIVER names another driver (pulseaudio, pipewire, alsa) to measure it instead.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio/audio_device.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds from Play until the mixer has moved the buffer's position (its first samples were taken).
double SecondsToFirstSamples(audio::SoundBuffer& buffer) {
    buffer.Stop();
    buffer.SetPosition(0);
    const auto start = Clock::now();
    buffer.Play();
    while (buffer.GetPosition() == 0 && buffer.IsPlaying()) std::this_thread::yield();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Heard(benchmark::State& state, double silentSeconds) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // another driver may be named
    std::unique_ptr<audio::AudioDevice> device = audio::AudioDevice::OpenPlayback();
    if (!device) {
        state.SkipWithError("no playback device");
        return;
    }
    std::unique_ptr<audio::SoundBuffer> buffer = device->CreateBuffer(22050 * 4);  // one second
    std::vector<uint8_t> tone(buffer->GetSize(), 0x40);
    buffer->Write(0, tone.data(), static_cast<uint32_t>(tone.size()));
    // A driver may take a long first fill of its own buffer after the device opens: that start-up is not
    // what is measured.
    SecondsToFirstSamples(*buffer);
    buffer->Stop();
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::duration<double>(silentSeconds));
        state.SetIterationTime(SecondsToFirstSamples(*buffer));
        buffer->Stop();
    }
}

void BM_SoundAfterASound(benchmark::State& state) { Heard(state, 0.05); }
void BM_FirstSoundAfterSilence(benchmark::State& state) { Heard(state, 4.0); }

BENCHMARK(BM_SoundAfterASound)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSoundAfterSilence)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
