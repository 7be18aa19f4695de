#pragma once
// Four earth-textured globes, each with a flight across the scene and a spin. The screens set them
// visible and call their render and update steps, but those steps are empty: nothing fills the buffers,
// advances the flights or draws a globe, though the operations that would are here.
#include <cstdint>
#include <memory>

#include "platform/gfx/device.h"
#include "rlib/scenery/sky_vertex.h"

constexpr int kGlobeCount = 4;
constexpr int kGlobeStacks = 15;
constexpr int kGlobeSlices = 30;
constexpr int kGlobeVertices = kGlobeStacks * (kGlobeSlices + 1) * 2;  // 930

struct GlobeSpin {
    uint8_t bOn = 0;
    float fTimer = 0;
    float fPeriod = 0;
};

struct GlobeRecord {
    std::unique_ptr<gfx::VertexBuffer> pVertexBuffer;
    std::unique_ptr<gfx::VertexBuffer> pSecondBuffer;  // never created
    int32_t nStacks = 0, nSlices = 0, nVertexCount = 0;
    int32_t nTextureId = -1;
    uint8_t bVisible = 1, bFollowCamera = 0, bFurther = 0;
    GlobeSpin yaw, pitch, roll;
    float fSpare[2] = {};
    float fFlightPeriod = 0, fFlightTimer = 0, fStartX = 0, fEndX = 0;
    float fScales[2] = {1, 1};
    float fDepth = 0;
    float fX = 0, fY = 0, fZ = 0;
    float fRadius = 1;
    uint8_t colour[4] = {255, 255, 255, 255};  // R, G, B, A
    float fSizes[3] = {};
    gfx::Material material;
    gfx::Matrix translation = gfx::Identity();
    gfx::Matrix rotation = gfx::Identity();
};

class CGlobeManager {
public:
    CGlobeManager();
    ~CGlobeManager();
    CGlobeManager(const CGlobeManager&) = delete;
    CGlobeManager& operator=(const CGlobeManager&) = delete;

    bool InitManager();
    bool CreateVertexBuffers();
    bool LoadTexture();
    void SetVisible(int globe, bool visible);
    void Render() {}
    bool Update() { return true; }
    bool InvalidateDeviceObjects();
    bool RestoreDeviceObjects();

    void ResetGlobe(int globe);
    void SetupGlobe(int globe);
    void SetColour(int globe, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void SetEmissive(int globe, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void SetFlight(int globe, float period, float depth, float startX, float endX);

    void SetFollowCamera(int globe, bool follow);
    void SetFurther(int globe, bool further);
    void StopSpins(int globe);

    // What the globes would do were they ever shown. The sphere strip of 930 vertices, stack by stack,
    // wound clockwise seen from outside, so its outside is the front face; FillSphere(globe) writes the
    // globe's buffer with its radius and colour, false without a buffer.
    static void FillSphere(SkyVertex* out, float radius, uint32_t colour);
    bool FillSphere(int globe);
    // The states every globe is drawn with: the defaults, no texture, colours from the material.
    static void SetRenderStates();
    // The globe's strip at its flight position (at the camera's look-at x while it follows the camera),
    // turned by its spin, in its material and texture, under the transforms and states already set.
    bool DrawGlobe(int globe);
    // The world transform DrawGlobe uses.
    gfx::Matrix GlobeWorld(int globe) const;
    // Advance by the frame timer's frame time, or by the given seconds.
    void UpdateFlight(int globe);
    void UpdateFlight(int globe, float seconds);
    void UpdateSpin(int globe);
    void UpdateSpin(int globe, float seconds);

    const GlobeRecord& Globe(int globe) const { return m_Globes[globe]; }
    int GetTextureId() const { return m_nTextureId; }

private:
    GlobeRecord m_Globes[kGlobeCount];
    int m_nTextureId = -1;
    bool m_bHooksRegistered = false;
};

extern CGlobeManager* g_pGlobeManager;
