#pragma once
// The four device lights: at start-up lights 0 and 1 become white spot lights; before each screen's scene
// is drawn, light 0 becomes a point light at the camera's look-at x and light 1 a directional light
// pointing mostly into the screen.
#include <cstdint>

#include "platform/gfx/gfx_types.h"

constexpr int kLightCount = 4;

struct LightSlot {
    gfx::Light light;
    uint8_t bEnabled;
    uint8_t bChanged;
};

class CLightManager {
public:
    CLightManager();

    bool InitManager();
    // Places the lights at the look-at point of the scene's camera (the origin while there is none).
    void PlaceAtCamera(int screenId);
    void PlaceAt(int screenId, float lookAtX, float lookAtY);
    void Apply();

    static void SetPointLight(LightSlot& slot, float x);
    static void SetDirectionalLight(LightSlot& slot, float x, float y, float z);
    static void SetSpotLight(LightSlot& slot, float x, float y, float z);

    const LightSlot& GetLight(int index) const { return m_Lights[index]; }
    int GetScreenTag() const { return m_nScreenTag; }
    bool Unused() { return true; }

private:
    LightSlot m_Lights[kLightCount];
    int m_nScreenTag = 0;
};

extern CLightManager* g_pLightManager;
