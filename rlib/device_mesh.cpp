/*
 * Builds meshes whose triangles are sorted by material, scales them and draws one material's run
 * of indexes at a time. Scaled copies point at one shared index list and index buffer, while each
 * mesh has its own scale, bounds and vertex buffer. The scale is applied when vertices are read,
 * so the source vertices stay unchanged. Drawing goes through Upload, which makes the buffers the
 * current g_pDevice lacks. ComputeVertexNormals stands apart and works on loaded mesh data alone.
 */
#include "rlib/device_mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "rlib/display_device.h"

// Upload copies the vertices byte for byte, so the struct must have the layout of
// kMeshVertexFormat: 12 bytes of position, 12 of normal and 8 of uv.
static_assert(sizeof(mesh::Vertex) == 32, "the device reads mesh vertices as position, normal, uv");

// The counter is atomic, so meshes made on different threads still get different serials. The
// first mesh gets 1.
CDeviceMesh::CDeviceMesh() {
    static std::atomic<uint64_t> s_nLastSerial{0};
    m_nSerial = ++s_nLastSerial;
}

std::unique_ptr<CDeviceMesh> CDeviceMesh::FromMesh(const mesh::MeshData& data, float sx, float sy, float sz) {
    const size_t triangles = data.TriangleCount();
    if (triangles == 0 || data.vertices.empty()) return nullptr;
    // Indexes are checked once here; the drawing and measuring code then uses them without a
    // check.
    for (uint32_t index : data.indices) {
        if (index >= data.vertices.size()) return nullptr;
    }
    std::unique_ptr<CDeviceMesh> out(new CDeviceMesh);
    out->m_pSource = std::make_shared<const std::vector<mesh::Vertex>>(data.vertices);
    out->SetScale(sx, sy, sz);
    // Group the triangles by material, keeping their order within a material.
    uint32_t materials = 0;
    for (size_t t = 0; t < triangles; ++t) {
        // A triangle without an entry in the material list counts as material 0. The grouping loop
        // below must apply the same rule, or such triangles would end up in another subset.
        const uint32_t m = t < data.triangleMaterials.size() ? data.triangleMaterials[t] : 0;
        materials = std::max(materials, m + 1);
    }
    // Materials that no triangle uses still get an empty subset, so a subset's number stays its
    // material's number.
    materials = std::max<uint32_t>(materials, static_cast<uint32_t>(data.materials.size()));
    auto shape = std::make_shared<Triangles>();
    shape->subsets.resize(materials);
    shape->indices.reserve(data.indices.size());
    // Triangles of materials 1, 0, 1 come out in the order 1, 0, 2: subset 0 starts at index 0
    // with 3 indexes, subset 1 at index 3 with 6.
    for (uint32_t m = 0; m < materials; ++m) {
        Subset& subset = shape->subsets[m];
        subset.firstIndex = static_cast<uint32_t>(shape->indices.size());
        for (size_t t = 0; t < triangles; ++t) {
            const uint32_t tm = t < data.triangleMaterials.size() ? data.triangleMaterials[t] : 0;
            if (tm != m) continue;
            shape->indices.insert(shape->indices.end(), data.indices.begin() + 3 * t, data.indices.begin() + 3 * t + 3);
        }
        subset.indexCount = static_cast<uint32_t>(shape->indices.size()) - subset.firstIndex;
    }
    out->m_pTriangles = std::move(shape);
    return out;
}

std::unique_ptr<CDeviceMesh> CDeviceMesh::CloneScaled(float sx, float sy, float sz) const {
    // This mesh's scaled vertices are the copy's source: scaling twice rounds as it always did.
    std::unique_ptr<CDeviceMesh> out(new CDeviceMesh);
    out->m_pSource = std::make_shared<const std::vector<mesh::Vertex>>(GetVertices());
    out->m_pTriangles = m_pTriangles;
    out->SetScale(sx, sy, sz);
    return out;
}

std::unique_ptr<CDeviceMesh> CDeviceMesh::Rescaled(const mesh::MeshData& data, float sx, float sy, float sz) const {
    // Only the vertex count is compared; with an equal count the caller vouches for the data. The
    // new scale replaces the old one: a mesh made at scale 2 and rescaled by 3 ends at 3, where
    // CloneScaled would give 6.
    if (data.vertices.size() != m_pSource->size()) return FromMesh(data, sx, sy, sz);
    std::unique_ptr<CDeviceMesh> out(new CDeviceMesh);
    out->m_pSource = m_pSource;
    out->m_pTriangles = m_pTriangles;
    out->SetScale(sx, sy, sz);
    return out;
}

// m_pSource must be set before the call, because the bounds are computed from it. The callers use
// this on new meshes only, so no vertex buffer with an older scale exists yet.
void CDeviceMesh::SetScale(float sx, float sy, float sz) {
    m_Scale[0] = sx;
    m_Scale[1] = sy;
    m_Scale[2] = sz;
    ComputeBounds();
}

std::vector<mesh::Vertex> CDeviceMesh::GetVertices() const {
    std::vector<mesh::Vertex> out;
    out.reserve(m_pSource->size());
    for (const mesh::Vertex& v : *m_pSource) out.push_back(ScaledVertex(v));
    return out;
}

void CDeviceMesh::ComputeBounds() {
    mesh::Bounds b{};
    const std::vector<mesh::Vertex>& source = *m_pSource;
    for (size_t i = 0; i < source.size(); ++i) {
        const mesh::Vertex v = ScaledVertex(source[i]);
        for (int k = 0; k < 3; ++k) {
            const float p = v.position[k];
            // The first vertex sets all six limits; starting from the zeros would stretch the box
            // to the origin. Comparing scaled positions keeps min below max under a negative scale
            // too.
            if (i == 0 || p < b.min[k]) b.min[k] = p;
            if (i == 0 || p > b.max[k]) b.max[k] = p;
        }
    }
    m_Bounds = b;
}

bool CDeviceMesh::UploadIndices() {
    Triangles& shape = *m_pTriangles;
    // Another mesh that shares these triangles may have made the buffer already, and then it is
    // used as it is.
    if (shape.uploadedTo == g_pDevice && shape.buffer) return true;
    shape.buffer.reset();
    shape.uploadedTo = nullptr;
    const uint32_t indexBytes = static_cast<uint32_t>(shape.indices.size() * sizeof(uint32_t));
    auto ib = g_pDevice->CreateIndexBuffer(indexBytes, gfx::usage::WriteOnly, gfx::IndexFormat::Index32,
                                           gfx::Pool::Managed);
    void* target = nullptr;
    if (!ib || !ib->Lock(0, 0, &target)) return false;
    std::memcpy(target, shape.indices.data(), indexBytes);
    if (!ib->Unlock()) return false;
    // Recorded only after the copy succeeded, so a failure leaves the triangles marked as not
    // uploaded and the next draw tries again.
    shape.buffer = std::move(ib);
    shape.uploadedTo = g_pDevice;
    return true;
}

bool CDeviceMesh::Upload() {
    if (!g_pDevice) return false;
    if (m_pUploadedTo == g_pDevice && m_pVertexBuffer && UploadIndices()) return true;
    m_pVertexBuffer.reset();
    m_pUploadedTo = nullptr;
    const std::vector<mesh::Vertex> vertices = GetVertices();
    const uint32_t vertexBytes = static_cast<uint32_t>(vertices.size() * sizeof(mesh::Vertex));
    auto vb = g_pDevice->CreateVertexBuffer(vertexBytes, gfx::usage::WriteOnly, kMeshVertexFormat, gfx::Pool::Managed);
    if (!vb || !UploadIndices()) return false;
    void* target = nullptr;
    if (!vb->Lock(0, 0, &target)) return false;
    std::memcpy(target, vertices.data(), vertexBytes);
    if (!vb->Unlock()) return false;
    // The mesh keeps its source vertices for measuring and batching: GL's copy is the only other one.
    vb->ReleaseMemoryCopy();
    m_pVertexBuffer = std::move(vb);
    m_pUploadedTo = g_pDevice;
    return true;
}

// The null test matters without a device: two null pointers would otherwise compare as equal.
bool CDeviceMesh::HasDeviceBuffers() const { return m_pUploadedTo && m_pUploadedTo == g_pDevice; }

const uint32_t* CDeviceMesh::GetSubsetIndices(uint32_t subset, uint32_t* count) const {
    *count = 0;
    const std::vector<Subset>& subsets = m_pTriangles->subsets;
    if (subset >= subsets.size() || subsets[subset].indexCount == 0) return nullptr;
    *count = subsets[subset].indexCount;
    // The pointer leads into the shared index list and stays valid while this mesh or a scaled
    // copy sharing its triangles lives.
    return m_pTriangles->indices.data() + subsets[subset].firstIndex;
}

bool CDeviceMesh::DrawSubset(uint32_t subset) {
    const std::vector<Subset>& subsets = m_pTriangles->subsets;
    if (subset >= subsets.size() || subsets[subset].indexCount == 0) return true;
    if (!Upload()) return false;
    const Subset& s = subsets[subset];
    g_pDevice->SetVertexFormat(kMeshVertexFormat);
    g_pDevice->SetStreamSource(m_pVertexBuffer.get(), sizeof(mesh::Vertex));
    g_pDevice->SetIndices(m_pTriangles->buffer.get(), 0);
    const bool drawn = g_pDevice->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, GetVertexCount(),
                                                       s.firstIndex, s.indexCount / 3);
    // Unbound again so that the device is not left pointing at buffers that go away with the mesh.
    g_pDevice->SetIndices(nullptr, 0);
    g_pDevice->SetStreamSource(nullptr, 0);
    return drawn;
}

void ComputeVertexNormals(mesh::MeshData& data) {
    for (mesh::Vertex& v : data.vertices) std::fill(std::begin(v.normal), std::end(v.normal), 0.0f);
    const size_t n = data.vertices.size();
    // Indexes left over after the last full triangle are ignored, and a triangle with an index out
    // of range is skipped.
    for (size_t t = 0; t + 2 < data.indices.size(); t += 3) {
        const uint32_t i0 = data.indices[t], i1 = data.indices[t + 1], i2 = data.indices[t + 2];
        if (i0 >= n || i1 >= n || i2 >= n) continue;
        const float* a = data.vertices[i0].position;
        const float* b = data.vertices[i1].position;
        const float* c = data.vertices[i2].position;
        // The cross product of two edges is twice as long as the triangle's area, so adding it
        // without normalising gives the weighting by area. Corners (0,0,0), (0,1,0), (1,0,0) give
        // (0,0,-1), of length 1 for an area of 0.5.
        const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // Front faces are clockwise as seen from outside, where u x w points.
        const float normal[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        for (uint32_t i : {i0, i1, i2}) {
            for (int k = 0; k < 3; ++k) data.vertices[i].normal[k] += normal[k];
        }
    }
    for (mesh::Vertex& v : data.vertices) {
        const float length = std::sqrt(v.normal[0] * v.normal[0] + v.normal[1] * v.normal[1] + v.normal[2] * v.normal[2]);
        // A zero, infinite or not-a-number length would spoil the division, so such a vertex gets
        // a zero normal.
        if (length > 0 && std::isfinite(length)) {
            for (float& c : v.normal) c /= length;
        } else {
            std::fill(std::begin(v.normal), std::end(v.normal), 0.0f);
        }
    }
    data.hasNormals = true;
}
