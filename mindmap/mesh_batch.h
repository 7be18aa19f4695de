#pragma once
// The merged drawing of many small meshes: the characters of the 3D text lines and the models of the list
// scene. On a software rasteriser every draw whose transform or material differs from the last costs far
// more than its triangles, and each character or model would be a draw with its own world matrix. Here
// the meshes' vertices are moved into world space on the CPU (normals through the inverse transpose) and
// the meshes of one material become one draw with the identity world matrix. Two orders:
// - InOrder: runs of consecutive meshes in the same material, in the order given, so where letters
//   overlap the later one still covers the earlier, as with one draw each.
// - ByMaterial: all meshes of a material in one draw, the materials in the order they first came. Only
//   for opaque, depth-tested meshes, whose picture the depth test makes the same in any order (but where
//   two of them lie at exactly the same depth).
//
// A frame usually shows what the last one showed, so the merged vertices of the last few batches are
// kept on the device and a batch of the same meshes at the same matrices in the same materials is drawn
// from them again without being built or uploaded.
//
// A mesh that moves while the rest stand (a spinning or dragged model) would make every frame a new
// batch. When a batch holds the same meshes in the same materials as a kept one and only a few of them
// moved, those few are drawn by themselves under their own world matrices, as before merging, and the
// rest is built once and then drawn from what was kept, frame after frame, until one of the few stands
// still again and is merged with the others.
//
// With face culling on, the triangles the device would cull are left out when a batch is built (only
// those clearly turned away from the eye; the device culls the doubtful ones itself), which takes the
// unseen back and inner sides off the rasteriser's vertex work. A kept batch is therefore tied to the
// view it was built for.
//
// Between Begin and End nothing but the meshes may change the device's state. End leaves the device with
// the world matrix and material of the last mesh, as drawing them one by one did.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/gfx_types.h"
#include "platform/gfx/math/gfx_math.h"
#include "platform/mesh/x_mesh.h"

class CDeviceMesh;

class CMeshBatch {
public:
    enum class Order { InOrder, ByMaterial };
    static constexpr int kKeptBatches = 6;

    explicit CMeshBatch(Order order = Order::InOrder) : m_eOrder(order) {}
    ~CMeshBatch();
    CMeshBatch(const CMeshBatch&) = delete;
    CMeshBatch& operator=(const CMeshBatch&) = delete;

    // Begin and End nest; the meshes are drawn at the outermost End.
    void Begin();
    void End();
    bool IsOpen() const { return m_nDepth > 0; }
    // Whether the open batch holds a mesh that draws something.
    bool HasMeshes() const { return !m_Items.empty(); }

    // The material of the meshes added from now on.
    void SetMaterial(const gfx::Material& material);
    // One subset of a mesh at its world matrix; a null mesh draws nothing but still counts as the last
    // mesh for the world matrix End leaves.
    void AddMesh(const CDeviceMesh* mesh, const gfx::Matrix& world, uint32_t subset = 0);

    // Draws made and batches built so far, for tests and benchmarks.
    uint32_t GetDrawCount() const { return m_nDraws; }
    uint32_t GetBuildCount() const { return m_nBuilds; }
    void Release();

private:
    struct Item {
        const CDeviceMesh* mesh;
        uint64_t serial;  // the mesh's, which tells a new mesh at an old address apart
        uint32_t subset;
        gfx::Matrix world;
        gfx::Material material;
    };
    // How a kept item is drawn: from the merged vertices, or alone because it was moving when the batch
    // was built or its matrix is not affine.
    enum class Placement : uint8_t { Merged, Moving, NotAffine };
    // A run of items drawn in one draw, or one item drawn alone.
    struct Run {
        uint32_t firstIndex = 0, indexCount = 0;
        gfx::Material material{};
        int alone = -1;  // index of the item drawn by itself
    };
    struct Kept {
        std::vector<Item> items;  // a moving item's world matrix is the one it was last drawn at
        std::vector<Placement> placements;
        std::vector<Run> runs;
        uint32_t vertexCount = 0;
        std::unique_ptr<gfx::VertexBuffer> vertices;
        std::unique_ptr<gfx::IndexBuffer> indices;
        gfx::Device* device = nullptr;
        gfx::Matrix view{};
        uint32_t cullMode = 0;
        uint64_t lastUse = 0;
    };

    bool SameMeshes(const Kept& kept, const gfx::Matrix& view, uint32_t cullMode) const;
    Kept* Find(const gfx::Matrix& view, uint32_t cullMode);
    Kept& Build(const gfx::Matrix& view, uint32_t cullMode);
    void PlaceItems(const gfx::Matrix& view, uint32_t cullMode);
    void OrderItems();
    void AppendItem(const Item& item, const gfx::Vec3& eye, int keepSign);
    const std::vector<uint32_t>& Welds(const CDeviceMesh& mesh);
    void Draw(const Kept& kept);

    Order m_eOrder;
    int m_nDepth = 0;
    gfx::Material m_Current{};
    bool m_bMaterialSet = false;
    gfx::Matrix m_LastWorld = gfx::Identity();
    bool m_bWorldSet = false;
    std::vector<Item> m_Items;  // the open batch's meshes that draw something
    Kept m_Kept[kKeptBatches];
    uint64_t m_nUses = 0;
    // Scratch for building, kept so a steady frame allocates nothing.
    std::vector<Placement> m_Placements;
    std::vector<uint32_t> m_Order;
    std::vector<uint8_t> m_Ordered;
    std::vector<mesh::Vertex> m_Vertices;
    std::vector<uint32_t> m_Indices;
    std::vector<mesh::Vertex> m_ItemVertices;
    std::vector<int32_t> m_Remap;
    // Per mesh (by serial), each vertex's first identical copy: letter meshes give every triangle its
    // own three vertices, and shading a shared one once is the same as shading each copy.
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_Welds;
    uint32_t m_nDraws = 0;
    uint32_t m_nBuilds = 0;
};
