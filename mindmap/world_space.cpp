/*
 * Works out the matrix for normals once per world matrix, then moves vertices one at a time.
 * Vectors are rows multiplied from the left, so the translation sits in row 3. MovePosition does
 * not divide by w, which is why the matrix has to pass IsAffine first.
 */
#include "mindmap/world_space.h"

#include <cmath>

bool IsAffine(const gfx::Matrix& m) { return m(0, 3) == 0 && m(1, 3) == 0 && m(2, 3) == 0 && m(3, 3) == 1; }

CWorldSpace::CWorldSpace(const gfx::Matrix& world) : m_World(world) {
    const gfx::Matrix& w = world;
    const double a = w(0, 0), b = w(0, 1), c = w(0, 2), d = w(1, 0), e = w(1, 1), f = w(1, 2), g = w(2, 0),
                 h = w(2, 1), k = w(2, 2);
    const double det = a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
    // Negated so that a NaN determinant also takes the identity.
    if (!(std::fabs(det) > 1e-20)) {
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col) m_Normal[r][col] = r == col ? 1.0f : 0.0f;
        return;
    }
    // inverse(W), row-major; n' = n * transpose(inverse(W)), so n'_j = sum over i of n_i inv[j][i].
    const double inv[3][3] = {{(e * k - f * h) / det, (c * h - b * k) / det, (b * f - c * e) / det},
                              {(f * g - d * k) / det, (a * k - c * g) / det, (c * d - a * f) / det},
                              {(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det}};
    // The transpose happens here. A world scale of 2 in x gives a normal factor of 0.5; lengths
    // are not restored to 1.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m_Normal[i][j] = static_cast<float>(inv[j][i]);
}

void CWorldSpace::MovePosition(const float in[3], float out[3]) const {
    // Copied first so that in and out may be the same array.
    const float x = in[0], y = in[1], z = in[2];
    for (int c = 0; c < 3; ++c) out[c] = x * m_World(0, c) + y * m_World(1, c) + z * m_World(2, c) + m_World(3, c);
}

void CWorldSpace::MoveNormal(const float in[3], float out[3]) const {
    const float x = in[0], y = in[1], z = in[2];
    for (int c = 0; c < 3; ++c) out[c] = x * m_Normal[0][c] + y * m_Normal[1][c] + z * m_Normal[2][c];
}
