#pragma once
#include "data/engine_assembly.h"
#include "rlib/scenery/cloud_manager.h"

// The scenery's managers: sky dome, clouds (on the given clock, the system's without one), horizon,
// terrain, globes, lake.
void AddSceneryManagers(CEngineAssembly& assembly, CCloudManager::Clock cloudClock = nullptr);
