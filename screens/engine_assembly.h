#pragma once
#include "rlib/engine_assembly_rlib.h"

// The screens' own manager, the hints.
void AddScreenManagers(CEngineAssembly& assembly);
// Every manager of the program, as the program makes them.
void AddAllManagers(CEngineAssembly& assembly, CTimer::Clock timerClock = nullptr);
