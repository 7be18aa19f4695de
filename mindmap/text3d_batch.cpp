#include "mindmap/text3d_batch.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "rlib/device_mesh.h"
#include "rlib/display_device.h"

namespace {

bool SameMaterial(const gfx::Material& a, const gfx::Material& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameMatrix(const gfx::Matrix& a, const gfx::Matrix& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

// Only a matrix that keeps w = 1 can be applied ahead of the device's transforms unchanged.
bool IsAffine(const gfx::Matrix& m) { return m(0, 3) == 0 && m(1, 3) == 0 && m(2, 3) == 0 && m(3, 3) == 1; }

// The inverse transpose of the matrix's upper 3x3, as the device forms it for world x view, so that a
// row-vector normal times it is what the device's normal matrix would give; the identity for a
// singular matrix, as there.
void NormalMatrix(const gfx::Matrix& w, float out[3][3]) {
    const double a = w(0, 0), b = w(0, 1), c = w(0, 2), d = w(1, 0), e = w(1, 1), f = w(1, 2), g = w(2, 0),
                 h = w(2, 1), k = w(2, 2);
    const double det = a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
    if (!(std::fabs(det) > 1e-20)) {
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col) out[r][col] = r == col ? 1.0f : 0.0f;
        return;
    }
    // inverse(W), row-major; n' = n * transpose(inverse(W)), so n'_j = sum over i of n_i inv[j][i].
    const double inv[3][3] = {{(e * k - f * h) / det, (c * h - b * k) / det, (b * f - c * e) / det},
                              {(f * g - d * k) / det, (a * k - c * g) / det, (c * d - a * f) / det},
                              {(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i][j] = static_cast<float>(inv[j][i]);
}

// A triangle is clearly turned away from the eye when the eye lies behind its plane by more than this
// share of the product of the lengths; nearer ones are left to the device.
constexpr double kCullMargin = 1e-3;

void TransformVertices(const CDeviceMesh& mesh, const gfx::Matrix& world, std::vector<mesh::Vertex>& out) {
    float n[3][3];
    NormalMatrix(world, n);
    out.clear();
    for (const mesh::Vertex& v : mesh.GetVertices()) {
        mesh::Vertex w = v;
        const float x = v.position[0], y = v.position[1], z = v.position[2];
        for (int c = 0; c < 3; ++c) w.position[c] = x * world(0, c) + y * world(1, c) + z * world(2, c) + world(3, c);
        const float nx = v.normal[0], ny = v.normal[1], nz = v.normal[2];
        for (int c = 0; c < 3; ++c) w.normal[c] = nx * n[0][c] + ny * n[1][c] + nz * n[2][c];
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

CText3DBatch::~CText3DBatch() { Release(); }

void CText3DBatch::Release() {
    for (Kept& kept : m_Kept) kept = Kept{};
}

void CText3DBatch::Begin() {
    if (m_nDepth++ > 0) return;
    m_Chars.clear();
    m_bMaterialSet = false;
    m_bWorldSet = false;
    m_Current = g_pDevice ? g_pDevice->GetMaterial() : gfx::Material{};
}

void CText3DBatch::SetMaterial(const gfx::Material& material) {
    m_Current = material;
    m_bMaterialSet = true;
}

void CText3DBatch::AddMesh(const CDeviceMesh* mesh, const gfx::Matrix& world) {
    m_LastWorld = world;
    m_bWorldSet = true;
    uint32_t count = 0;
    if (!mesh || !mesh->GetSubsetIndices(0, &count)) return;
    m_Chars.push_back({mesh, mesh->GetSerial(), world, m_Current});
}

void CText3DBatch::End() {
    if (m_nDepth == 0 || --m_nDepth > 0) return;
    if (!g_pDevice) return;
    if (!m_Chars.empty()) {
        const gfx::Matrix& view = g_pDevice->GetTransform(gfx::TransformKind::View);
        const uint32_t cull = g_pDevice->GetRenderState(gfx::RenderState::CullMode);
        Kept* kept = Find(view, cull);
        if (!kept) kept = &Build(view, cull);
        kept->lastUse = ++m_nUses;
        Draw(*kept);
    }
    if (m_bWorldSet) g_pDevice->SetTransform(gfx::TransformKind::World, m_LastWorld);
    if (m_bMaterialSet) g_pDevice->SetMaterial(m_Current);
}

CText3DBatch::Kept* CText3DBatch::Find(const gfx::Matrix& view, uint32_t cullMode) {
    for (Kept& kept : m_Kept) {
        if (kept.device != g_pDevice || kept.chars.size() != m_Chars.size() || kept.cullMode != cullMode ||
            !SameMatrix(kept.view, view))
            continue;
        bool same = true;
        for (size_t i = 0; i < m_Chars.size() && same; ++i) {
            const Char& a = kept.chars[i];
            const Char& b = m_Chars[i];
            same = a.serial == b.serial && SameMatrix(a.world, b.world) && SameMaterial(a.material, b.material);
        }
        if (same) return &kept;
    }
    return nullptr;
}

CText3DBatch::Kept& CText3DBatch::Build(const gfx::Matrix& view, uint32_t cullMode) {
    ++m_nBuilds;
    Kept* slot = &m_Kept[0];
    for (Kept& kept : m_Kept) {
        if (kept.lastUse < slot->lastUse) slot = &kept;
    }
    Kept& kept = *slot;
    kept.chars = m_Chars;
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
    for (size_t i = 0; i < m_Chars.size(); ++i) {
        const Char& c = m_Chars[i];
        if (!IsAffine(c.world)) {
            // Rare enough to be drawn alone, exactly as one character is drawn.
            Run run;
            run.material = c.material;
            run.alone = static_cast<int>(i);
            kept.runs.push_back(run);
            continue;
        }
        const bool extends = !kept.runs.empty() && kept.runs.back().alone < 0 &&
                             SameMaterial(kept.runs.back().material, c.material);
        if (!extends) {
            Run run;
            run.firstIndex = static_cast<uint32_t>(m_Indices.size());
            run.material = c.material;
            kept.runs.push_back(run);
        }
        const size_t before = m_Indices.size();
        AppendChar(c, eye ? *eye : gfx::Vec3{}, keepSign);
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
        uploaded = vb->Unlock() && ib->Lock(0, 0, &target);
    }
    if (uploaded) {
        std::memcpy(target, m_Indices.data(), indexBytes);
        uploaded = ib->Unlock();
    }
    if (!uploaded) {
        // Nothing drawn this frame, and nothing kept that the next frame could find: it tries again.
        kept.chars.clear();
        kept.runs.clear();
        return kept;
    }
    kept.vertices = std::move(vb);
    kept.indices = std::move(ib);
    return kept;
}

const std::vector<uint32_t>& CText3DBatch::Welds(const CDeviceMesh& mesh) {
    std::vector<uint32_t>& welds = m_Welds[mesh.GetSerial()];
    const std::vector<mesh::Vertex>& vertices = mesh.GetVertices();
    if (welds.size() == vertices.size()) return welds;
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

// The character's triangles that the device would not cull, with the vertices they use, in world space.
void CText3DBatch::AppendChar(const Char& c, const gfx::Vec3& eye, int keepSign) {
    const std::vector<uint32_t>& welds = Welds(*c.mesh);
    TransformVertices(*c.mesh, c.world, m_CharVertices);
    m_Remap.assign(m_CharVertices.size(), -1);
    uint32_t count = 0;
    const uint32_t* indices = c.mesh->GetSubsetIndices(0, &count);
    for (uint32_t t = 0; t + 2 < count; t += 3) {
        const uint32_t* tri = indices + t;
        if (keepSign != 0 &&
            Facing(m_CharVertices[tri[0]], m_CharVertices[tri[1]], m_CharVertices[tri[2]], eye) == -keepSign)
            continue;
        for (int k = 0; k < 3; ++k) {
            const uint32_t source = welds[tri[k]];
            int32_t& to = m_Remap[source];
            if (to < 0) {
                to = static_cast<int32_t>(m_Vertices.size());
                m_Vertices.push_back(m_CharVertices[source]);
            }
            m_Indices.push_back(static_cast<uint32_t>(to));
        }
    }
}

void CText3DBatch::Draw(const Kept& kept) {
    for (const Run& run : kept.runs) {
        g_pDevice->SetMaterial(run.material);
        if (run.alone >= 0) {
            // The open batch's own character: the kept one's mesh is the same one, found by its serial.
            const Char& c = m_Chars[static_cast<size_t>(run.alone)];
            g_pDevice->SetTransform(gfx::TransformKind::World, c.world);
            const_cast<CDeviceMesh*>(c.mesh)->DrawSubset(0);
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
