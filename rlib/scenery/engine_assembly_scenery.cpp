/*
 * Hands the engine assembly the steps for six scenery managers, pairing each slot with a global
 * pointer and an InitManager call whose result is passed back.
 */
#include "rlib/scenery/engine_assembly_scenery.h"

#include "rlib/device_object_hooks.h"
#include "rlib/scenery/globe_manager.h"
#include "rlib/scenery/horizon_manager.h"
#include "rlib/scenery/lake_manager.h"
#include "rlib/scenery/skydome_manager.h"
#include "rlib/scenery/terrain_manager.h"

namespace {

// The pointer travels by reference, so the steps work on the global itself and not on a copy of
// its present value.
template <typename T>
EngineManagerSteps SceneryManagerSteps(T*& global) {
    return GlobalManagerSteps<T>(global, [](T& manager) { return manager.InitManager(); });
}

}  // namespace

void AddSceneryManagers(CEngineAssembly& assembly, CCloudManager::Clock cloudClock) {
    using M = EngineManager;
    // The sky dome, horizon, terrain and globes keep device objects.
    assembly.AddFinalStep(&ClearDeviceObjectHooks);
    assembly.SetSteps(M::SkyDome, SceneryManagerSteps(g_pSkydomeManager));
    // The clouds need a factory because their constructor takes a clock; capturing it by value
    // keeps it valid after this function returns.
    assembly.SetSteps(M::Clouds, GlobalManagerSteps<CCloudManager>(
                                     g_pCloudManager, [cloudClock] { return new CCloudManager(cloudClock); },
                                     [](CCloudManager& c) { return c.InitManager(); }));
    assembly.SetSteps(M::Horizon, SceneryManagerSteps(g_pHorizonManager));
    assembly.SetSteps(M::Terrain, SceneryManagerSteps(g_pTerrainManager));
    assembly.SetSteps(M::Globes, SceneryManagerSteps(g_pGlobeManager));
    assembly.SetSteps(M::Lake, SceneryManagerSteps(g_pLakeManager));
}
