/*
 * Tells whether the picture of a scene can change without input: one function asks the shared
 * services whether they rest, the other measures how soon the clouds move by a pixel. Both only
 * read the managers, and a manager that does not exist counts as causing no change.
 */
#include "screens/scene_activity.h"

#include <algorithm>
#include <cmath>

#include "mindmap/mind_map_manager.h"
#include "mindmap/object_manager.h"
#include "mindmap/text3d_manager.h"
#include "rlib/camera_manager.h"
#include "rlib/display_device.h"
#include "rlib/input_manager.h"
#include "rlib/scenery/skydome_manager.h"
#include "sound/audio_manager.h"
#include "sound/speech_manager.h"

namespace {

bool AnyKeyOrButtonHeld() {
    if (!g_pInputManager) return false;
    for (int key = 1; key < 256; ++key) {
        if (g_pInputManager->IsHeld(static_cast<uint8_t>(key))) return true;
    }
    return false;
}

}  // namespace

bool SceneServicesAtRest() {
    if (g_pSpeechManager && g_pSpeechManager->IsTimingWord()) return false;
    if (g_pMindMapManager && (g_pMindMapManager->IsPlayingAll() || g_pMindMapManager->IsPlayingByPosition() ||
                              g_pMindMapManager->IsPanPending()))
        return false;
    if (g_pAudioManager &&
        (g_pAudioManager->IsRecording() || g_pAudioManager->IsPlaying(CAudioManager::kRecordingSlot)))
        return false;
    if (g_pText3DManager && g_pText3DManager->IsPressAnimationOn()) return false;
    if (g_pObjectManager && g_pObjectManager->IsDragging()) return false;
    if (g_pCameraManager && g_pInputManager && g_pCameraManager->IsEdgePanningOn() &&
        (g_pInputManager->IsAtLeftEdge() || g_pInputManager->IsAtRightEdge()))
        return false;
    // Up to 255 key codes are queried, so this scan comes last, once no service has already
    // answered.
    return !AnyKeyOrButtonHeld();
}

SkyDrift CurrentSkyDrift(bool screenShowsSky) {
    SkyDrift drift;
    if (!screenShowsSky || !g_pSkydomeManager || !g_pSkydomeManager->IsTextureReady() || !g_pDevice ||
        ChosenSkyScheme() != SkyScheme::Sky)
        return drift;
    const double period = g_pSkydomeManager->GetScrollPeriod();
    const double pixels =
        CSkydomeManager::TextureWidthsPerViewWidth() * std::max(g_pDevice->BackBufferWidth(), 1);
    // Written as a negation so that a NaN period is turned away along with zero and negative ones.
    if (!(period > 0)) return drift;
    const double position = g_pSkydomeManager->GetScrollFraction() * pixels;
    drift.shown = true;
    drift.pixel = static_cast<int64_t>(std::floor(position));
    const double seconds = (static_cast<double>(drift.pixel + 1) - position) / pixels * period;
    // With 2048 pixels per period of 512 s and a position of 512.5, half a pixel is left: 0.5 /
    // 2048 * 512 = 0.125 s, giving 125 ms. The clamp keeps the wait between 1 ms and a minute.
    drift.msToNextPixel = std::clamp(static_cast<int32_t>(std::ceil(seconds * 1000)), 1, 60000);
    return drift;
}
