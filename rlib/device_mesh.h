#pragma once
// A triangle mesh on the drawing device: the vertices and indexes of a loaded mesh, its triangles grouped
// by material into subsets that are drawn one at a time. The device buffers are made at the first draw
// and kept, so a mesh that is only measured never costs device memory.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/mesh/x_mesh.h"

class CDeviceMesh {
public:
    // The mesh with every vertex position multiplied by (sx, sy, sz); normals stay as they are. Nothing
    // for a mesh without triangles or one whose indexes leave its vertices.
    static std::unique_ptr<CDeviceMesh> FromMesh(const mesh::MeshData& data, float sx = 1, float sy = 1,
                                                 float sz = 1);
    // A copy of this mesh scaled the same way.
    std::unique_ptr<CDeviceMesh> CloneScaled(float sx, float sy, float sz) const;
    // FromMesh(data, sx, sy, sz) for the data FromMesh made this mesh from, sharing this mesh's source
    // vertices, triangles and the triangles' device buffer instead of a copy of each.
    std::unique_ptr<CDeviceMesh> Rescaled(const mesh::MeshData& data, float sx, float sy, float sz) const;

    uint32_t GetSubsetCount() const { return static_cast<uint32_t>(m_pTriangles->subsets.size()); }
    uint32_t GetVertexCount() const { return static_cast<uint32_t>(m_pSource->size()); }
    const mesh::Bounds& GetBounds() const { return m_Bounds; }
    // A number no other mesh of this run of the program has, for callers that keep what they derived
    // from a mesh: an address may be given to a new mesh once the old one is gone.
    uint64_t GetSerial() const { return m_nSerial; }
    // The vertices as drawn: each source vertex with its position scaled.
    std::vector<mesh::Vertex> GetVertices() const;
    // The same without a copy: the source vertices, which scaled copies of a mesh share, and the scale.
    const std::vector<mesh::Vertex>& GetSourceVertices() const { return *m_pSource; }
    mesh::Vertex ScaledVertex(const mesh::Vertex& source) const {
        mesh::Vertex v = source;
        for (int k = 0; k < 3; ++k) v.position[k] *= m_Scale[k];
        return v;
    }
    // The vertex indexes of one subset's triangles, three a triangle; none for a subset it does not have.
    const uint32_t* GetSubsetIndices(uint32_t subset, uint32_t* count) const;

    // Draws the triangles of one material with whatever transform, material and states are set. A subset
    // the mesh does not have draws nothing and gives true, as an empty subset does.
    bool DrawSubset(uint32_t subset);
    // Makes the device buffers now rather than at the first draw; false without a device.
    bool MakeDeviceBuffers() { return Upload(); }
    bool HasDeviceBuffers() const;

private:
    struct Subset {
        uint32_t firstIndex = 0, indexCount = 0;
    };
    // The triangles, which scaled copies of a mesh share, and their device buffer.
    struct Triangles {
        std::vector<uint32_t> indices;  // sorted by subset
        std::vector<Subset> subsets;    // by material number
        std::unique_ptr<gfx::IndexBuffer> buffer;
        gfx::Device* uploadedTo = nullptr;
    };
    CDeviceMesh();
    bool Upload();
    bool UploadIndices();
    void ComputeBounds();
    void SetScale(float sx, float sy, float sz);

    std::shared_ptr<const std::vector<mesh::Vertex>> m_pSource;
    float m_Scale[3] = {1, 1, 1};
    std::shared_ptr<Triangles> m_pTriangles;
    mesh::Bounds m_Bounds{};
    std::unique_ptr<gfx::VertexBuffer> m_pVertexBuffer;
    gfx::Device* m_pUploadedTo = nullptr;
    uint64_t m_nSerial = 0;
};

// Vertex normals as the average of the normals of the triangles that use each vertex, weighted by the
// triangles' areas; a vertex that only degenerate triangles use keeps a zero normal.
void ComputeVertexNormals(mesh::MeshData& data);

constexpr uint32_t kMeshVertexFormat =
    gfx::vertex_format::Position | gfx::vertex_format::Normal | gfx::vertex_format::Tex1;
