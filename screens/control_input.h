#pragma once
#include <cstdint>

#include "rlib/screen_rect.h"

// What the in-scene controls read of one frame's input: the mouse in viewport fractions, its buttons and
// keys, the typed character and the frame timer. Update() of a control reads it from the input manager and
// the timer; tests hand a control their own frame.
struct ControlInput {
    float x = -1.0f, y = -1.0f;  // outside the view until the cursor is known
    float dx = 0.0f, dy = 0.0f;
    bool leftHeld = false;
    bool leftPressed = false;   // went down this frame
    bool leftReleased = false;  // the release event of this frame
    bool upHeld = false, downHeld = false;
    bool pageUpPressed = false, pageDownPressed = false;
    bool returnPressed = false, escapePressed = false, backspacePressed = false, deletePressed = false;  // or repeating
    bool leftKeyPressed = false, rightKeyPressed = false, homePressed = false, endPressed = false;
    bool insertPressed = false;
    bool ctrlHeld = false;
    char16_t typed = 0;  // 0: none this frame
    uint32_t nowMs = 0;  // running time of the frame timer
    float frameDelta = 0.0f;

    // Strictly inside, as every control tests the mouse.
    bool IsIn(const ScreenRect& r) const { return r.left < x && x < r.right && r.top < y && y < r.bottom; }
};

ControlInput ReadControlInput();
// Takes the release event from the input manager, so that nothing under the control acts on it too.
void TakeLeftRelease();
// Plays a sound slot of the audio manager, when there is one.
void PlayControlSound(int slot);
