#pragma once
// A bump-mapped water surface with a picture behind it, for the list editor. It runs only while its
// enable flag is set, and nothing sets it: it never initialises, updates or draws.
#include <memory>

#include "platform/gfx/device.h"

// 0 from start; only ever cleared.
extern uint8_t g_bLakeEnabled;

class CLakeManager {
public:
    CLakeManager() = default;
    ~CLakeManager();
    CLakeManager(const CLakeManager&) = delete;
    CLakeManager& operator=(const CLakeManager&) = delete;

    bool InitManager();
    void Render();
    bool Update();
    static bool IsEnabled() { return g_bLakeEnabled != 0; }
    // The water's steps: the backdrop picture, the ripple bump map, the backdrop quad and the water grid
    // (true when all were made); the bump map alone; the stage states the water is drawn with.
    bool CreateWater();
    bool CreateRippleBumpMap();
    void SetWaterStates();

    int GetBackdropTextureId() const { return m_nBackdropTextureId; }
    bool HasBuffers() const { return m_pBackdropBuffer || m_pWaterBuffer || m_pBumpMap; }
    // The water's state, which stays as constructed while the lake is off.
    const float* GetBumpMatrix() const { return m_fBumpMatrix; }
    int GetPointsAcross() const { return m_nPointsAcross; }
    int GetPointsDown() const { return m_nPointsDown; }
    int GetTriangleCount() const { return m_nTriangleCount; }

private:
    std::unique_ptr<gfx::VertexBuffer> m_pBackdropBuffer;
    std::unique_ptr<gfx::VertexBuffer> m_pWaterBuffer;
    std::unique_ptr<gfx::Texture> m_pBumpMap;
    int m_nBackdropTextureId = -1;
    float m_fBumpMatrix[4] = {};
    int m_nPointsAcross = 0, m_nPointsDown = 0;
    int m_nTriangleCount = 0;
};

extern CLakeManager* g_pLakeManager;
