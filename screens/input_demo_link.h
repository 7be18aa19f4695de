#pragma once
#include "rlib/input_demo_services.h"

// The input demo's stop on the sound managers that exist, every entry filled: the speech slot paused and
// the recording's playback stopped. Start-up hands it to the input manager (ConnectDemoServices).
InputDemoServices SoundDemoServices();
