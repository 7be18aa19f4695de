#pragma once
// The frame time the scenery animates by. A clock that steps back or a broken reading gives nothing to
// add, so no timer of the scenery ever runs backwards or turns into NaN.
#include <cmath>

inline float UsableFrameDelta(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 0.0f;
    // Beyond a float's range the seconds still count as "far more than any period".
    return seconds > 1e30 ? 1e30f : static_cast<float>(seconds);
}

// The frame timer's frame time, made usable; 0 without a timer.
float SceneryFrameDelta();
