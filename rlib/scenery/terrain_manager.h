#pragma once
// The ground grid of 64x64 cells. Its relief is built when a scene screen is entered and its visible cells
// are rewritten every frame, but its render step draws nothing: it puts the scene camera's transforms and
// the standard render states back on the device after the sky's own camera, for the objects drawn next.
#include "rlib/scenery/relief_grid.h"

class CTerrainManager : public CReliefGrid {
public:
    CTerrainManager() = default;
    ~CTerrainManager() override;

    bool InitManager();
    bool Regenerate();
    void Render();
    bool Update();

private:
    void CreateRelief();
    void ColourByHeight();
    gfx::Vec3 FaceNormal(const GridVertex& a, const GridVertex& b, const GridVertex& c) const override;
    bool m_bHooksRegistered = false;
};

extern CTerrainManager* g_pTerrainManager;
