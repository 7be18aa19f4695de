#pragma once
#include "data/engine_assembly.h"
#include "rlib/timer.h"

// The rlib's own managers: texture, draw, pictures, background, timer (on the given clock, the system's
// without one), input, font, letter meshes, camera, lights; and, once the assembly has deleted every
// manager it made, the device-object hooks forgotten.
void AddRlibManagers(CEngineAssembly& assembly, CTimer::Clock timerClock = nullptr);
