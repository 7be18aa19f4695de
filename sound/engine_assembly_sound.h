#pragma once
#include "data/engine_assembly.h"
#include "sound/speech_manager.h"

// The sound folder's managers: the sound device, and speech on the given clock (the steady one without).
void AddSoundManagers(CEngineAssembly& assembly, CSpeechManager::ClockFunction speechClock = nullptr);
