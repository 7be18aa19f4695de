#pragma once
// The background of the scene screens: one large quad with a vertical colour gradient, seen through a
// fixed camera of its own, in the colour scheme of the background option. In the Sky scheme the cloud
// texture, which the cloud generator rewrites every frame, is blended over the gradient and drifts
// sideways one texture width every 300 seconds.
#include <cstdint>
#include <memory>

#include "platform/gfx/device.h"
#include "rlib/scenery/sky_vertex.h"

// Colours (ARGB) of the schemes.
constexpr uint32_t kSkyTopColour = 0xff0000ff;
constexpr uint32_t kSkyBottomColour = 0xffd7ecd6;
constexpr uint32_t kBlackTopColour = 0xff303030;
constexpr uint32_t kBlackBottomColour = 0xff505050;
constexpr uint32_t kWhiteTopColour = 0xffd0d0d0;
constexpr uint32_t kWhiteBottomColour = 0xffffffff;

constexpr float kSkyScrollPeriod = 300.0f;
constexpr int kSkyTextureSize = 256;

enum class SkyScheme { None, Sky, Black, Blue, White };

// The scheme the options' four background bytes give: the first that is 1 in the order Sky, Black, Blue,
// White; None when no byte is 1.
SkyScheme ChosenSkyScheme();

class CSkydomeManager {
public:
    CSkydomeManager() = default;
    ~CSkydomeManager();
    CSkydomeManager(const CSkydomeManager&) = delete;
    CSkydomeManager& operator=(const CSkydomeManager&) = delete;

    // Start-up: scroll state, the quad and the sky texture; false when the texture could not be made.
    bool InitManager();
    bool CreateVertexBuffer();
    bool CreateSkyTexture();
    bool InvalidateDeviceObjects();
    bool RestoreDeviceObjects();

    void Render();
    // Advances the scroll by the frame timer's frame time.
    bool Update();
    // The same by a given number of seconds.
    bool Advance(float seconds);

    bool IsTextureReady() const { return m_bTextureReady != 0; }
    gfx::Texture* GetSkyTexture() const;
    int GetTextureId() const { return m_nTextureId; }
    static float GetSceneScale() { return 100.0f; }
    static uint32_t GetDefaultColour(int index);
    void ReleaseTexture();

    // How many view widths one texture width spans along the view's top edge, where the quad passes
    // nearest the sky camera and the drifting clouds move fastest across the view.
    static float TextureWidthsPerViewWidth();
    float GetScrollPeriod() const { return m_fScrollPeriod; }
    float GetScrollTime() const { return m_fScrollTime; }
    float GetScrollFraction() const { return m_fScrollFraction; }
    int GetTextureWidth() const { return m_nTextureWidth; }
    int GetTextureHeight() const { return m_nTextureHeight; }
    int GetCount1() const { return m_nCount1; }
    int GetCount2() const { return m_nCount2; }
    bool BindSkyTexture(int stage) const;
    // In the Sky scheme with the texture ready, the clouds alone over whatever the frame holds: the quad
    // as the last Render left it (colours and drift), through the sky's camera, blended by the texture's
    // alpha. Nothing in the other schemes or without the texture.
    void DrawCloudOverlay();
    // The four vertices as the last rewrite left them (null without a buffer).
    const SkyVertex* GetQuad() const;

    // The fixed camera of the sky.
    static gfx::Matrix SkyView();
    static gfx::Matrix SkyProjection();

private:
    bool SetGradientColours(uint32_t top, uint32_t bottom, float uOffset);
    void ApplySkyCamera();
    void DrawGradient();
    void DrawGradientWithClouds();
    void DrawQuad();

    uint8_t m_bTextureReady = 0;
    std::unique_ptr<gfx::VertexBuffer> m_pVertexBuffer;
    int m_nCount1 = 0, m_nCount2 = 0;
    int m_nTextureWidth = 0, m_nTextureHeight = 0;
    int m_nTextureId = -1;
    float m_fScrollTime = 0;
    float m_fScrollPeriod = kSkyScrollPeriod;
    float m_fScrollFraction = 0;
    bool m_bHooksRegistered = false;
};

extern CSkydomeManager* g_pSkydomeManager;
