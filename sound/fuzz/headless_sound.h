#pragma once
// The set-up both sound fuzzers share: a scratch installation folder and a headless audio manager.
#include "data/globals.h"
#include "sound/audio_manager.h"
#include "tests/support/temp_install_dir.h"

inline CAudioManager* StartHeadlessSound() {
    static testing_support::TempInstallDir dir;
    g_Globals.SetOggFolder("");
    g_Globals.InitPaths();
    CSoundManager::UseHeadlessDevices(true);
    static CAudioManager audio;
    audio.InitManager();
    return &audio;
}
