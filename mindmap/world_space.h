#pragma once
// Vertices moved into world space on the CPU ahead of the device, as the device itself would move them
// with a world matrix: positions by the matrix, normals through the inverse transpose of its upper 3x3
// (formed as the device forms its normal matrix, the identity for a singular matrix), so that a mesh
// drawn from world-space vertices under the identity world matrix is lit and placed as it was.
#include "platform/gfx/math/gfx_math.h"

// Only a matrix that keeps w = 1 can be applied ahead of the device's transforms unchanged.
bool IsAffine(const gfx::Matrix& m);

class CWorldSpace {
public:
    explicit CWorldSpace(const gfx::Matrix& world);

    void MovePosition(const float in[3], float out[3]) const;
    void MoveNormal(const float in[3], float out[3]) const;

private:
    gfx::Matrix m_World;
    float m_Normal[3][3];
};
