/*
 * Gathers the steps of the program's managers into one assembly: the rlib managers with the given
 * clock, then the mind map's, the scenery's and the screens' hints.
 */
#include "screens/engine_assembly.h"

#include "mindmap/engine_assembly_mindmap.h"
#include "rlib/scenery/engine_assembly_scenery.h"
#include "screens/hint_manager.h"

void AddScreenManagers(CEngineAssembly& assembly) {
    // The step reports success whatever Init does.
    assembly.SetSteps(EngineManager::Hints, GlobalManagerSteps<CHintManager>(g_pHintManager, [](CHintManager& h) {
                          h.Init();
                          return true;
                      }));
}

void AddAllManagers(CEngineAssembly& assembly, CTimer::Clock timerClock) {
    AddRlibManagers(assembly, timerClock);
    AddMindMapManagers(assembly);
    AddSceneryManagers(assembly);
    AddScreenManagers(assembly);
}
