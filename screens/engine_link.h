#pragma once
#include "screens/engine_services.h"

// The engine's per-frame services on the managers that exist, every entry filled: each is the one place
// its manager is called from the frame driver. Start-up hands the table over (ConnectEngineServices), and
// so do the tests and benchmarks that run screens on managers of their own.
EngineServices ManagerEngineServices();

// Frames presented through the table since the program started.
long PresentedFrames();
