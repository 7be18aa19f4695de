#pragma once

// What the input manager asks of the sound folder, beside it, when the input demo's playback stops: the
// speech slot paused and the recording's playback stopped. The screens fill the entry
// (SoundDemoServices) and start-up hands the table over (CInputManager::ConnectDemoServices), which refuses
// it when the entry is empty; without a table a stopped playback reaches no sound.
struct InputDemoServices {
    void (*OnDemoStopped)();
};
