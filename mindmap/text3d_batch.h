#pragma once
// The merged drawing of 3D text characters. On a software rasteriser every draw whose transform or
// material differs from the last costs far more than its triangles, and a line of 3D text is one letter
// mesh per character, each with its own world matrix. Here the characters' vertices are moved into
// world space on the CPU (normals through the inverse transpose) and each run of consecutive characters
// in the same material becomes one draw with the identity world matrix. Runs keep the characters'
// order, so where letters overlap the later one still covers the earlier, as with one draw each.
//
// A frame usually shows what the last one showed, so the merged vertices of the last few batches are
// kept on the device and a batch of the same characters at the same matrices in the same materials is
// drawn from them again without being built or uploaded.
//
// With face culling on, the triangles the device would cull are left out when a batch is built (only
// those clearly turned away from the eye; the device culls the doubtful ones itself), which takes the
// unseen back and inner sides of the extruded letters off the rasteriser's vertex work. A kept batch
// is therefore tied to the view it was built for.
//
// Between Begin and End nothing but the characters may change the device's state. End leaves the
// device with the world matrix and material of the last character, as drawing them one by one did.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/gfx_types.h"
#include "platform/gfx/math/gfx_math.h"
#include "platform/mesh/x_mesh.h"

class CDeviceMesh;

class CText3DBatch {
public:
    static constexpr int kKeptBatches = 6;

    CText3DBatch() = default;
    ~CText3DBatch();
    CText3DBatch(const CText3DBatch&) = delete;
    CText3DBatch& operator=(const CText3DBatch&) = delete;

    // Begin and End nest; the characters are drawn at the outermost End.
    void Begin();
    void End();
    bool IsOpen() const { return m_nDepth > 0; }

    // The material of the characters added from now on.
    void SetMaterial(const gfx::Material& material);
    // A character's mesh (subset 0) at its world matrix; a null mesh draws nothing but still counts as
    // the last character for the world matrix End leaves.
    void AddMesh(const CDeviceMesh* mesh, const gfx::Matrix& world);

    // Draws made and batches built so far, for tests and benchmarks.
    uint32_t GetDrawCount() const { return m_nDraws; }
    uint32_t GetBuildCount() const { return m_nBuilds; }
    void Release();

private:
    struct Char {
        const CDeviceMesh* mesh;
        uint64_t serial;  // the mesh's, which tells a new mesh at an old address apart
        gfx::Matrix world;
        gfx::Material material;
    };
    // A run of characters drawn in one draw, or one character drawn alone (a matrix that is not affine).
    struct Run {
        uint32_t firstIndex = 0, indexCount = 0;
        gfx::Material material{};
        int alone = -1;  // index of the character drawn by itself
    };
    struct Kept {
        std::vector<Char> chars;
        std::vector<Run> runs;
        uint32_t vertexCount = 0;
        std::unique_ptr<gfx::VertexBuffer> vertices;
        std::unique_ptr<gfx::IndexBuffer> indices;
        gfx::Device* device = nullptr;
        gfx::Matrix view{};
        uint32_t cullMode = 0;
        uint64_t lastUse = 0;
    };

    Kept* Find(const gfx::Matrix& view, uint32_t cullMode);
    Kept& Build(const gfx::Matrix& view, uint32_t cullMode);
    void AppendChar(const Char& c, const gfx::Vec3& eye, int keepSign);
    const std::vector<uint32_t>& Welds(const CDeviceMesh& mesh);
    void Draw(const Kept& kept);

    int m_nDepth = 0;
    gfx::Material m_Current{};
    bool m_bMaterialSet = false;
    gfx::Matrix m_LastWorld = gfx::Identity();
    bool m_bWorldSet = false;
    std::vector<Char> m_Chars;  // the open batch's characters that draw something
    Kept m_Kept[kKeptBatches];
    uint64_t m_nUses = 0;
    // Scratch for building, kept so a steady frame allocates nothing.
    std::vector<mesh::Vertex> m_Vertices;
    std::vector<uint32_t> m_Indices;
    std::vector<mesh::Vertex> m_CharVertices;
    std::vector<int32_t> m_Remap;
    // Per mesh (by serial), each vertex's first identical copy: letter meshes give every triangle its
    // own three vertices, and shading a shared one once is the same as shading each copy.
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_Welds;
    uint32_t m_nDraws = 0;
    uint32_t m_nBuilds = 0;
};
