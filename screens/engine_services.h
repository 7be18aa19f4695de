#pragma once

// The drawing device's per-frame steps as the frame driver calls them. The shell fills every entry once at
// start-up and hands the table over in one call; tests hand over their own. The other managers are not
// here: the frame driver and the screens reach them directly.
struct EngineServices {
    // Drawing: clear colour, depth and stencil and begin the scene; end it; present the finished frame.
    void (*ClearTarget)();
    void (*EndScene)();
    void (*Present)();
};

// Takes the table when every entry is filled and returns null; otherwise takes nothing and returns the
// name of the first empty entry, which start-up reports as its failure.
const char* ConnectEngineServices(const EngineServices& services);
void DisconnectEngineServices();
bool IsEngineConnected();

// The table in use. Called while none is connected it ends the program with a message: a call that would
// reach nothing is a fault of the caller, never a silent step.
const EngineServices& Engine();
