#include "mindmap/mesh_batch.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "mindmap/world_space.h"
#include "rlib/device_mesh.h"
#include "rlib/display_device.h"

namespace {

bool SameMaterial(const gfx::Material& a, const gfx::Material& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameMatrix(const gfx::Matrix& a, const gfx::Matrix& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

// A triangle is clearly turned away from the eye when the eye lies behind its plane by more than this
// share of the product of the lengths; nearer ones are left to the device.
constexpr double kCullMargin = 1e-3;

// At most this share of a batch's meshes may move and still be drawn alone: when more move (the camera
// turned, a line of text shifted) building the whole batch again is cheaper than drawing them one by one.
constexpr size_t kMovingShareDivisor = 4;

// Letter meshes live as long as the font, but a model gets a new mesh at every change of its scale.
constexpr size_t kMaxWeldedMeshes = 512;

void TransformVertices(const CDeviceMesh& mesh, const gfx::Matrix& world, std::vector<mesh::Vertex>& out) {
    const CWorldSpace space(world);
    out.clear();
    for (const mesh::Vertex& source : mesh.GetSourceVertices()) {
        const mesh::Vertex v = mesh.ScaledVertex(source);
        mesh::Vertex w = v;
        space.MovePosition(v.position, w.position);
        space.MoveNormal(v.normal, w.normal);
        out.push_back(w);
    }
}

// +1 when the triangle is seen clockwise (its front, with clockwise front faces) from the eye, -1 when
// clearly counterclockwise, 0 when too near edge-on (or degenerate) to say.
int Facing(const mesh::Vertex& a, const mesh::Vertex& b, const mesh::Vertex& c, const gfx::Vec3& eye) {
    const double u[3] = {double(b.position[0]) - a.position[0], double(b.position[1]) - a.position[1],
                         double(b.position[2]) - a.position[2]};
    const double w[3] = {double(c.position[0]) - a.position[0], double(c.position[1]) - a.position[1],
                         double(c.position[2]) - a.position[2]};
    const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    const double e[3] = {double(eye.x) - a.position[0], double(eye.y) - a.position[1], double(eye.z) - a.position[2]};
    const double dot = n[0] * e[0] + n[1] * e[1] + n[2] * e[2];
    const double scale = std::sqrt((n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) * (e[0] * e[0] + e[1] * e[1] + e[2] * e[2]));
    if (dot > kCullMargin * scale) return 1;
    if (dot < -kCullMargin * scale) return -1;
    return 0;
}

// The eye's world position: the view matrix maps it to the origin.
std::optional<gfx::Vec3> EyeOf(const gfx::Matrix& view) {
    const std::optional<gfx::Matrix> inverse = gfx::Inverse(view);
    if (!inverse) return std::nullopt;
    return gfx::Vec3{(*inverse)(3, 0), (*inverse)(3, 1), (*inverse)(3, 2)};
}

}  // namespace

CMeshBatch::~CMeshBatch() { Release(); }

void CMeshBatch::Release() {
    for (Kept& kept : m_Kept) kept = Kept{};
}

void CMeshBatch::Begin() {
    if (m_nDepth++ > 0) return;
    m_Items.clear();
    m_bMaterialSet = false;
    m_bWorldSet = false;
    m_Current = g_pDevice ? g_pDevice->GetMaterial() : gfx::Material{};
}

void CMeshBatch::SetMaterial(const gfx::Material& material) {
    m_Current = material;
    m_bMaterialSet = true;
}

void CMeshBatch::AddMesh(const CDeviceMesh* mesh, const gfx::Matrix& world, uint32_t subset) {
    m_LastWorld = world;
    m_bWorldSet = true;
    uint32_t count = 0;
    if (!mesh || !mesh->GetSubsetIndices(subset, &count)) return;
    m_Items.push_back({mesh, mesh->GetSerial(), subset, world, m_Current});
}

void CMeshBatch::End() {
    if (m_nDepth == 0 || --m_nDepth > 0) return;
    if (!g_pDevice) return;
    if (!m_Items.empty()) {
        const gfx::Matrix& view = g_pDevice->GetTransform(gfx::TransformKind::View);
        const uint32_t cull = g_pDevice->GetRenderState(gfx::RenderState::CullMode);
        Kept* kept = Find(view, cull);
        if (!kept) kept = &Build(view, cull);
        kept->lastUse = ++m_nUses;
        // Where the moving ones are now, which tells at the next frame whether they still move.
        for (size_t i = 0; i < m_Items.size() && i < kept->items.size(); ++i) {
            if (kept->placements[i] == Placement::Moving) kept->items[i].world = m_Items[i].world;
        }
        Draw(*kept);
    }
    if (m_bWorldSet) g_pDevice->SetTransform(gfx::TransformKind::World, m_LastWorld);
    if (m_bMaterialSet) g_pDevice->SetMaterial(m_Current);
}

// The same meshes in the same materials under the same view, wherever they stand.
bool CMeshBatch::SameMeshes(const Kept& kept, const gfx::Matrix& view, uint32_t cullMode) const {
    if (kept.device != g_pDevice || kept.items.size() != m_Items.size() || kept.cullMode != cullMode ||
        !SameMatrix(kept.view, view))
        return false;
    for (size_t i = 0; i < m_Items.size(); ++i) {
        const Item& a = kept.items[i];
        const Item& b = m_Items[i];
        if (a.serial != b.serial || a.subset != b.subset || !SameMaterial(a.material, b.material)) return false;
    }
    return true;
}

CMeshBatch::Kept* CMeshBatch::Find(const gfx::Matrix& view, uint32_t cullMode) {
    for (Kept& kept : m_Kept) {
        if (!SameMeshes(kept, view, cullMode)) continue;
        bool same = true;
        for (size_t i = 0; i < m_Items.size() && same; ++i) {
            const bool moved = !SameMatrix(kept.items[i].world, m_Items[i].world);
            switch (kept.placements[i]) {
                case Placement::Merged: same = !moved; break;
                // One that stands still again is merged at the next build.
                case Placement::Moving: same = moved; break;
                case Placement::NotAffine: break;
            }
        }
        if (same) return &kept;
    }
    return nullptr;
}

// Which items are drawn alone: those whose matrix is not affine, and those that moved since the kept
// batch of the same meshes last drawn, when they are few.
void CMeshBatch::PlaceItems(const gfx::Matrix& view, uint32_t cullMode) {
    const size_t n = m_Items.size();
    const Kept* last = nullptr;
    for (const Kept& kept : m_Kept) {
        if ((!last || kept.lastUse > last->lastUse) && SameMeshes(kept, view, cullMode)) last = &kept;
    }
    size_t moved = 0;
    if (last) {
        for (size_t i = 0; i < n; ++i) moved += !SameMatrix(last->items[i].world, m_Items[i].world);
    }
    const bool aloneWhenMoved = moved > 0 && moved * kMovingShareDivisor <= n;
    m_Placements.assign(n, Placement::Merged);
    for (size_t i = 0; i < n; ++i) {
        if (!IsAffine(m_Items[i].world)) {
            m_Placements[i] = Placement::NotAffine;
        } else if (aloneWhenMoved && !SameMatrix(last->items[i].world, m_Items[i].world)) {
            m_Placements[i] = Placement::Moving;
        }
    }
}

// The order the items go into the runs: as given, or grouped by material in the order the materials first
// came, with the items drawn alone last (opaque meshes may be drawn in any order).
void CMeshBatch::OrderItems() {
    const uint32_t n = static_cast<uint32_t>(m_Items.size());
    m_Order.clear();
    if (m_eOrder == Order::InOrder) {
        for (uint32_t i = 0; i < n; ++i) m_Order.push_back(i);
        return;
    }
    m_Ordered.assign(n, 0);
    for (uint32_t i = 0; i < n; ++i) {
        if (m_Ordered[i] || m_Placements[i] != Placement::Merged) continue;
        for (uint32_t j = i; j < n; ++j) {
            if (!m_Ordered[j] && m_Placements[j] == Placement::Merged &&
                SameMaterial(m_Items[j].material, m_Items[i].material)) {
                m_Order.push_back(j);
                m_Ordered[j] = 1;
            }
        }
    }
    for (uint32_t i = 0; i < n; ++i) {
        if (m_Placements[i] != Placement::Merged) m_Order.push_back(i);
    }
}

CMeshBatch::Kept& CMeshBatch::Build(const gfx::Matrix& view, uint32_t cullMode) {
    ++m_nBuilds;
    PlaceItems(view, cullMode);
    OrderItems();
    Kept* slot = &m_Kept[0];
    for (Kept& kept : m_Kept) {
        if (kept.lastUse < slot->lastUse) slot = &kept;
    }
    Kept& kept = *slot;
    kept.items = m_Items;
    kept.placements = m_Placements;
    kept.runs.clear();
    kept.device = g_pDevice;
    kept.view = view;
    kept.cullMode = cullMode;
    // The facing the device keeps: clockwise faces are front faces.
    int keepSign = 0;
    const std::optional<gfx::Vec3> eye = EyeOf(view);
    if (eye && cullMode == gfx::ToValue(gfx::CullMode::CounterClockwise)) keepSign = 1;
    if (eye && cullMode == gfx::ToValue(gfx::CullMode::Clockwise)) keepSign = -1;
    m_Vertices.clear();
    m_Indices.clear();
    for (uint32_t i : m_Order) {
        const Item& item = m_Items[i];
        if (m_Placements[i] != Placement::Merged) {
            // Drawn exactly as one mesh is drawn by itself.
            Run run;
            run.material = item.material;
            run.alone = static_cast<int>(i);
            kept.runs.push_back(run);
            continue;
        }
        const bool extends = !kept.runs.empty() && kept.runs.back().alone < 0 &&
                             SameMaterial(kept.runs.back().material, item.material);
        if (!extends) {
            Run run;
            run.firstIndex = static_cast<uint32_t>(m_Indices.size());
            run.material = item.material;
            kept.runs.push_back(run);
        }
        const size_t before = m_Indices.size();
        AppendItem(item, eye ? *eye : gfx::Vec3{}, keepSign);
        kept.runs.back().indexCount += static_cast<uint32_t>(m_Indices.size() - before);
    }
    kept.vertexCount = static_cast<uint32_t>(m_Vertices.size());
    kept.vertices.reset();
    kept.indices.reset();
    if (m_Vertices.empty()) return kept;
    const uint32_t vertexBytes = static_cast<uint32_t>(m_Vertices.size() * sizeof(mesh::Vertex));
    const uint32_t indexBytes = static_cast<uint32_t>(m_Indices.size() * sizeof(uint32_t));
    auto vb = g_pDevice->CreateVertexBuffer(vertexBytes, gfx::usage::WriteOnly, kMeshVertexFormat, gfx::Pool::Managed);
    auto ib = g_pDevice->CreateIndexBuffer(indexBytes, gfx::usage::WriteOnly, gfx::IndexFormat::Index32,
                                           gfx::Pool::Managed);
    void* target = nullptr;
    bool uploaded = vb && ib && vb->Lock(0, 0, &target);
    if (uploaded) {
        std::memcpy(target, m_Vertices.data(), vertexBytes);
        // Nothing reads the merged vertices back: GL holds them.
        uploaded = vb->Unlock() && ib->Lock(0, 0, &target);
        if (uploaded) vb->ReleaseMemoryCopy();
    }
    if (uploaded) {
        std::memcpy(target, m_Indices.data(), indexBytes);
        uploaded = ib->Unlock();
    }
    if (!uploaded) {
        // Nothing merged drawn this frame, and nothing kept that the next frame could find: it tries again.
        kept.items.clear();
        kept.placements.clear();
        kept.runs.clear();
        return kept;
    }
    kept.vertices = std::move(vb);
    kept.indices = std::move(ib);
    return kept;
}

const std::vector<uint32_t>& CMeshBatch::Welds(const CDeviceMesh& mesh) {
    if (m_Welds.size() >= kMaxWeldedMeshes && m_Welds.find(mesh.GetSerial()) == m_Welds.end()) m_Welds.clear();
    std::vector<uint32_t>& welds = m_Welds[mesh.GetSerial()];
    if (welds.size() == mesh.GetVertexCount()) return welds;
    const std::vector<mesh::Vertex> vertices = mesh.GetVertices();
    welds.resize(vertices.size());
    // Keyed by the vertex's bytes: equal bytes shade equally, whatever the values mean.
    std::unordered_map<std::string_view, uint32_t> first;
    first.reserve(vertices.size());
    for (uint32_t i = 0; i < vertices.size(); ++i) {
        const std::string_view key(reinterpret_cast<const char*>(&vertices[i]), sizeof(mesh::Vertex));
        welds[i] = first.emplace(key, i).first->second;
    }
    return welds;
}

// The item's triangles that the device would not cull, with the vertices they use, in world space.
void CMeshBatch::AppendItem(const Item& item, const gfx::Vec3& eye, int keepSign) {
    const std::vector<uint32_t>& welds = Welds(*item.mesh);
    TransformVertices(*item.mesh, item.world, m_ItemVertices);
    m_Remap.assign(m_ItemVertices.size(), -1);
    uint32_t count = 0;
    const uint32_t* indices = item.mesh->GetSubsetIndices(item.subset, &count);
    for (uint32_t t = 0; t + 2 < count; t += 3) {
        const uint32_t* tri = indices + t;
        if (keepSign != 0 &&
            Facing(m_ItemVertices[tri[0]], m_ItemVertices[tri[1]], m_ItemVertices[tri[2]], eye) == -keepSign)
            continue;
        for (int k = 0; k < 3; ++k) {
            const uint32_t source = welds[tri[k]];
            int32_t& to = m_Remap[source];
            if (to < 0) {
                to = static_cast<int32_t>(m_Vertices.size());
                m_Vertices.push_back(m_ItemVertices[source]);
            }
            m_Indices.push_back(static_cast<uint32_t>(to));
        }
    }
}

void CMeshBatch::Draw(const Kept& kept) {
    for (const Run& run : kept.runs) {
        g_pDevice->SetMaterial(run.material);
        if (run.alone >= 0) {
            // The open batch's own item: the kept one's mesh is the same one, found by its serial.
            const Item& item = m_Items[static_cast<size_t>(run.alone)];
            g_pDevice->SetTransform(gfx::TransformKind::World, item.world);
            const_cast<CDeviceMesh*>(item.mesh)->DrawSubset(item.subset);
            ++m_nDraws;
            continue;
        }
        if (!kept.vertices || !kept.indices || run.indexCount == 0) continue;
        g_pDevice->SetTransform(gfx::TransformKind::World, gfx::Identity());
        g_pDevice->SetVertexFormat(kMeshVertexFormat);
        g_pDevice->SetStreamSource(kept.vertices.get(), sizeof(mesh::Vertex));
        g_pDevice->SetIndices(kept.indices.get(), 0);
        g_pDevice->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, kept.vertexCount, run.firstIndex,
                                        run.indexCount / 3);
        g_pDevice->SetIndices(nullptr, 0);
        g_pDevice->SetStreamSource(nullptr, 0);
        ++m_nDraws;
    }
}
