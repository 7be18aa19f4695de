#pragma once
#include "data/engine_assembly.h"
#include "mindmap/mind_map_manager.h"
#include "sound/speech_manager.h"

// The managers of the mind map's layer and of those it stands on besides the rlib: 3D text, objects, mind
// map (drawing from `random`, the program's generator without one), the sound folder's (speech on the
// given clock, AddSoundManagers) and the interface texts.
void AddMindMapManagers(CEngineAssembly& assembly, CMindMapManager::RandomFunction random = nullptr,
                        CSpeechManager::ClockFunction speechClock = nullptr);
