/*
 * Registers with the engine assembly how the audio and speech managers are made and initialised.
 */
#include "sound/engine_assembly_sound.h"

#include "sound/audio_manager.h"

void AddSoundManagers(CEngineAssembly& assembly, CSpeechManager::ClockFunction speechClock) {
    using M = EngineManager;
    assembly.SetSteps(
        M::Audio, GlobalManagerSteps<CAudioManager>(g_pAudioManager, [](CAudioManager& a) { return a.InitManager(); }));
    // The constructor takes the clock, so speech passes its own creating step, which holds a copy.
    assembly.SetSteps(M::Speech, GlobalManagerSteps<CSpeechManager>(
                                     g_pSpeechManager, [speechClock] { return new CSpeechManager(speechClock); },
                                     [](CSpeechManager& s) { return s.Init(); }));
}
