/*
 * Both functions add triangles to an existing mesh as three fresh vertices and three indexes each,
 * so corners are not shared and shading stays flat. AppendBox works out four corners per side and
 * leaves the winding to AppendFacingTriangle, which picks it from the normal it is given.
 */
#include <algorithm>

#include "platform/mesh/x_mesh.h"

namespace mesh {

void AppendFacingTriangle(MeshData& mesh, const float (&a)[3], const float (&b)[3], const float (&c)[3],
                          const float (&normal)[3], uint32_t material) {
    // The sign of the dot product below compares the order a, b, c with the wanted normal; if they
    // disagree, b and c are swapped.
    const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const float facing = cross[0] * normal[0] + cross[1] * normal[1] + cross[2] * normal[2];
    // Zero also results when the normal lies in the triangle's plane, as no winding would face
    // along it.
    if (facing == 0) return;
    // With x right, y up and z away from the viewer, a clockwise triangle's cross product points at him.
    const float* corners[3] = {a, facing > 0 ? b : c, facing > 0 ? c : b};
    const uint32_t base = uint32_t(mesh.vertices.size());
    for (const float* p : corners) {
        Vertex vertex{};
        std::copy(p, p + 3, vertex.position);
        std::copy(normal, normal + 3, vertex.normal);
        mesh.vertices.push_back(vertex);
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
    mesh.triangleMaterials.push_back(material);
    mesh.hasNormals = true;
}

void AppendBox(MeshData& mesh, const float (&min)[3], const float (&max)[3], uint32_t material) {
    for (int axis = 0; axis < 3; ++axis) {
        const int s = (axis + 1) % 3, t = (axis + 2) % 3;
        for (int side = 0; side < 2; ++side) {
            float normal[3] = {0, 0, 0};
            normal[axis] = side ? 1.0f : -1.0f;
            float corner[4][3];
            // The corners go round the side's edge, so 0-1-2 and 0-2-3 share a diagonal and cover
            // it.
            for (int k = 0; k < 4; ++k) {
                corner[k][axis] = side ? max[axis] : min[axis];
                corner[k][s] = (k == 1 || k == 2) ? max[s] : min[s];
                corner[k][t] = (k >= 2) ? max[t] : min[t];
            }
            AppendFacingTriangle(mesh, corner[0], corner[1], corner[2], normal, material);
            AppendFacingTriangle(mesh, corner[0], corner[2], corner[3], normal, material);
        }
    }
}

}  // namespace mesh
