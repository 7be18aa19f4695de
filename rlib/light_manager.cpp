/*
 * Fills light descriptions in four slots and hands the marked ones to the device. The static
 * setters rebuild a slot from defaults, switching it on and marking it; PlaceAt uses them to aim
 * lights 0 and 1 at the look-at point. Nothing reaches the device until Apply, so it must follow
 * any placement.
 */
#include "rlib/light_manager.h"

#include <cmath>
#include <cstring>

#include "rlib/camera_manager.h"
#include "rlib/display_device.h"

CLightManager* g_pLightManager = nullptr;

namespace {

gfx::Float3 Normalised(float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    // A zero vector stays zero instead of being divided by its length.
    if (length <= 0) return {0, 0, 0};
    return {x / length, y / length, z / length};
}

// Every setter starts here, so setting a light also enables it and marks it for Apply.
void Clear(LightSlot& slot) {
    slot.light = gfx::Light{};
    slot.light.direction = {0, 0, 0};
    slot.bEnabled = 1;
    slot.bChanged = 1;
}

}  // namespace

CLightManager::CLightManager() {
    for (LightSlot& slot : m_Lights) {
        slot.light = gfx::Light{};
        slot.bEnabled = 0;
        slot.bChanged = 0;
    }
}

bool CLightManager::InitManager() {
    for (LightSlot& slot : m_Lights) slot.bEnabled = 0;
    // The directions mirror each other: (10, 2, 0) becomes about (0.98, 0.20, 0), and the other
    // has x at -0.98.
    SetSpotLight(m_Lights[0], 10, 2, 0);
    SetSpotLight(m_Lights[1], -10, 2, 0);
    return true;
}

void CLightManager::SetSpotLight(LightSlot& slot, float x, float y, float z) {
    Clear(slot);
    gfx::Light& l = slot.light;
    l.type = gfx::LightType::Spot;
    l.diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    l.direction = Normalised(x, y, z);
    l.range = 1000;
    l.falloff = 1.0f;
    l.attenuation0 = l.attenuation1 = l.attenuation2 = 1.0f;
    l.theta = 3.141592f;
    l.phi = 6.283184f;
}

void CLightManager::SetPointLight(LightSlot& slot, float x) {
    Clear(slot);
    gfx::Light& l = slot.light;
    l.type = gfx::LightType::Point;
    l.diffuse = {1, 1, 1, 1};
    l.specular = {1, 1, 1, 1};
    l.position = {x, 0, 0};
    l.range = 1100;
    l.attenuation0 = 1.0f;
}

void CLightManager::SetDirectionalLight(LightSlot& slot, float x, float y, float z) {
    Clear(slot);
    gfx::Light& l = slot.light;
    l.type = gfx::LightType::Directional;
    l.diffuse = {1, 1, 1, 1};
    // Halving y and making z positive keeps the light pointing mostly along z. For (300, 400,
    // -1500) the vector (300, 200, 1500) becomes about (0.19, 0.13, 0.97), while the position
    // keeps the original values.
    l.direction = Normalised(x, y / 2, std::fabs(z));
    l.position = {x, y, z};
    l.range = 2000;
}

void CLightManager::PlaceAtCamera(int screenId) {
    gfx::Vec3 lookAt{0, 0, 0};
    if (g_pCameraManager) g_pCameraManager->GetLookAtCopy(&lookAt);
    PlaceAt(screenId, lookAt.x, lookAt.y);
}

void CLightManager::PlaceAt(int screenId, float lookAtX, float lookAtY) {
    m_nScreenTag = screenId;
    // Must come before the setters, which switch their own slots back on.
    for (LightSlot& slot : m_Lights) slot.bEnabled = 0;
    SetDirectionalLight(m_Lights[1], lookAtX, lookAtY, -1500);
    SetPointLight(m_Lights[0], lookAtX);
    m_Lights[1].bEnabled = 1;
}

void CLightManager::Apply() {
    if (!g_pDevice) return;
    for (int i = 0; i < kLightCount; ++i) {
        // Slots 2 and 3 are never marked, so they are skipped. The mark stays set after sending,
        // so lights 0 and 1 are sent on each call.
        if (!m_Lights[i].bChanged) continue;
        g_pDevice->SetLight(i, m_Lights[i].light);
        g_pDevice->LightEnable(i, m_Lights[i].bEnabled != 0);
    }
}
