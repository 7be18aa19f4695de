#pragma once
#include "platform/gfx/math/gfx_math.h"

// The base of the two mesh kinds scene objects draw with: text meshes (kind 1) and model meshes (kind 4).
// It keeps the mesh's scale and its box in mesh space.
class CMesh {
public:
    static constexpr int kTextMesh = 1;
    static constexpr int kModelMesh = 4;

    explicit CMesh(int kind) : m_nKind(kind) {}
    virtual ~CMesh() = default;
    CMesh(const CMesh&) = delete;
    CMesh& operator=(const CMesh&) = delete;

    // The three integers are passed as 0 and read by no mesh kind.
    virtual bool Create(const char16_t* name, int a, int b, int c) = 0;
    virtual bool Release() = 0;
    virtual bool Render(int flag) = 0;

    int GetKind() const { return m_nKind; }
    void GetBounds(gfx::Vec3* min, gfx::Vec3* max) const {
        *min = m_vMin;
        *max = m_vMax;
    }
    void SetBounds(float minX, float minY, float minZ, float maxX, float maxY, float maxZ) {
        m_vMin = {minX, minY, minZ};
        m_vMax = {maxX, maxY, maxZ};
    }

protected:
    int m_nKind;
    float m_fScale[3] = {0.5f, 0.5f, 0.5f};
    gfx::Vec3 m_vMin, m_vMax;
};
