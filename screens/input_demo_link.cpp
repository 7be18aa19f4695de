/*
 * Supplies the demo-stop callback, which reads the manager pointers when called, so either may be
 * null by then.
 */
#include "screens/input_demo_link.h"

#include "sound/audio_manager.h"
#include "sound/speech_manager.h"

InputDemoServices SoundDemoServices() {
    InputDemoServices services{};
    services.OnDemoStopped = [] {
        if (g_pSpeechManager) g_pSpeechManager->Pause();
        if (g_pAudioManager) g_pAudioManager->StopRecordingPlayback();
    };
    return services;
}
