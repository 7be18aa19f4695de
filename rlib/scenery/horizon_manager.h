#pragma once
// A ring of 128 angle steps by 24 rings about the scene. Its relief and a texture are made again on every
// scene-screen entry; its buffer is filled only after a device reset, and nothing of it is ever drawn.
#include "rlib/scenery/relief_grid.h"

class CHorizonManager : public CReliefGrid {
public:
    CHorizonManager() = default;
    ~CHorizonManager() override;

    bool InitManager();
    bool Regenerate();
    void Render() {}
    bool Update() { return false; }

private:
    void CreateRelief();
    void ColourByHeight();
    bool CreateTextures();
    gfx::Vec3 FaceNormal(const GridVertex&, const GridVertex&, const GridVertex&) const override { return {0, 0, 1}; }
    bool m_bHooksRegistered = false;
};

extern CHorizonManager* g_pHorizonManager;
