/*
 * Applies the camera's transforms before placing the lights at the camera; a null manager is
 * skipped.
 */
#include "screens/scene_lights.h"

#include "rlib/camera_manager.h"
#include "rlib/light_manager.h"

void ApplyCameraAndLights(ScreenId screen) {
    if (g_pCameraManager) g_pCameraManager->ApplyTransforms();
    if (g_pLightManager) {
        g_pLightManager->PlaceAtCamera(screen);
        g_pLightManager->Apply();
    }
}
