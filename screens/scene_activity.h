#pragma once
#include <cstdint>

// What keeps a screen's picture changing by itself, apart from the screen's own timers.

// Whether the services the screens share stand still: no word spoken or timed, no list played and no
// camera pan towards its next word, no recording made or played, no press animation of the on-screen
// keyboard, no drag, no pointer resting where the camera pans, no key or button held (holds and
// auto-repeat are timed). While they do, a still
// screen's picture changes only with input.
bool SceneServicesAtRest();

// The Sky scheme's clouds drifting behind a scene screen, counted in whole pixels of the view: the pixel
// the drift has reached and the milliseconds until it reaches the next. Not shown on the main menu, in
// the other schemes, or without the cloud texture.
struct SkyDrift {
    bool shown = false;
    int64_t pixel = 0;
    int32_t msToNextPixel = 0;
};
SkyDrift CurrentSkyDrift(bool screenShowsSky);
