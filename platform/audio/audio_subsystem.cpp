#include <SDL.h>

#include "platform/audio/audio_device.h"

namespace audio {

bool AcquireAudioSubsystem() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

void ReleaseAudioSubsystem() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

}  // namespace audio
