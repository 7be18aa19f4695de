#pragma once
#include "screens/engine_services.h"

// The engine's per-frame services on the managers the program has, every entry filled: each is the one
// place its manager is called from the frame driver. Start-up hands the table over (ConnectEngineServices).
EngineServices ShellEngineServices();

// Frames presented through the table since the program started.
long PresentedFrames();
