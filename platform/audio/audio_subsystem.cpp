#include <SDL.h>

#include "platform/audio/audio_device.h"

namespace audio {

namespace {

// What earlier opens found missing: a device of one direction, or (both set) any audio driver. Asking
// again finds the same, at the price of starting and stopping SDL's audio each time.
bool g_missing[2] = {false, false};
int g_openAttempts = 0;

}  // namespace

bool AcquireAudioSubsystem() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

void ReleaseAudioSubsystem() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

uint32_t OpenSdlDevice(bool capture, int frames, void (*callback)(void*, uint8_t*, int), void* user,
                       int* obtainedFrames, const SdlFormat* format) {
    bool& missing = g_missing[capture ? 1 : 0];
    if (missing) return 0;
    ++g_openAttempts;
    if (!AcquireAudioSubsystem()) {
        g_missing[0] = g_missing[1] = true;
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = format ? format->rate : kDeviceRate;
    want.format = format && format->bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(format ? format->channels : kDeviceChannels);
    want.samples = static_cast<Uint16>(frames);
    want.callback = callback;
    want.userdata = user;
    SDL_AudioSpec have{};
    // No format changes allowed: SDL converts between our format and the hardware's.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, capture ? 1 : 0, &want, &have, 0);
    if (device == 0) {
        ReleaseAudioSubsystem();
        missing = true;
        return 0;
    }
    if (obtainedFrames) *obtainedFrames = have.samples;
    return device;
}

int SdlOpenAttempts() { return g_openAttempts; }

void ForgetMissingAudioDevices() { g_missing[0] = g_missing[1] = false; }

void CloseSdlDevice(uint32_t device) {
    if (device == 0) return;
    SDL_CloseAudioDevice(device);
    ReleaseAudioSubsystem();
}

}  // namespace audio
