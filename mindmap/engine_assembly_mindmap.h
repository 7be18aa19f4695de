#pragma once
#include "rlib/engine_assembly.h"

// The managers of the mind map's layer and of those it stands on besides the rlib: 3D text, objects, mind
// map, the sound device, speech and the interface texts.
void AddMindMapManagers(CEngineAssembly& assembly);
