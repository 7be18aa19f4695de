/*
 * Turns a model file into a mesh of a standard size and a separate display copy for drawing.
 * Create checks the name, has LoadXFile read and parse the bytes, collects the materials, computes
 * normals and normalises the size, then calls SetScale. SetScale builds the display copy anew from
 * the normalised mesh, so successive scales do not multiply together. Render draws that copy and
 * does nothing while there is none.
 */
#include "mindmap/x_file_mesh.h"

#include <cmath>
#include <string>
#include <string_view>

#include "data/globals.h"
#include "data/plain_name.h"
#include "mindmap/model_byte_exchange.h"
#include "platform/sys/record_file.h"

namespace {

constexpr size_t kMaxModelNameLength = 64;

}  // namespace

// CloneScaled doubles the factor it is given: an extent of 40 gives 0.25 and ends at 20, while 4
// gives 2.5 and also ends at 20.
float CXFileMesh::NormalisationFactor(float xExtent) { return xExtent / 10 > 1 ? 10 / xExtent : 2.5f; }

mesh::MeshData CXFileMesh::CloneScaled(const mesh::MeshData& source, float x, float y, float z) {
    mesh::MeshData clone = source;
    for (mesh::Vertex& v : clone.vertices) {
        v.position[0] *= 2 * x;
        v.position[1] *= 2 * y;
        v.position[2] *= 2 * z;
    }
    return clone;
}

bool CXFileMesh::LoadXFile(const char* path) {
    m_bHaveMesh = false;
    std::vector<uint8_t> bytes;
    // A short read, an empty file or anything but a regular file counts as missing.
    if (!sys::ReadWholeFile(path, kMaxModelBytes, bytes)) return false;
    // Done in place, and before parsing, because the reader needs the plain text.
    ExchangeModelBytes(bytes.data(), bytes.size());
    std::optional<mesh::MeshData> loaded =
        mesh::ReadXText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!loaded) return false;
    for (const mesh::Vertex& v : loaded->vertices) {
        for (float c : v.position) {
            // One infinite or NaN coordinate rejects the file before m_Mesh is replaced.
            if (!std::isfinite(c)) return false;
        }
    }
    m_Mesh = std::move(*loaded);
    m_bHaveMesh = true;
    return true;
}

bool CXFileMesh::Create(const char16_t* name, int, int, int) {
    Release();
    if (!name) return false;
    // The narrow name keeps the low byte of each unit, so a unit above 0xFF could turn into a separator.
    std::string narrow;
    for (const char16_t* p = name; *p; ++p) {
        if (*p > 0xFF || narrow.size() > kMaxModelNameLength) return false;
        narrow.push_back(static_cast<char>(*p));
    }
    const std::string file = narrow + ".x";
    if (!IsPlainFileName(file.c_str(), kMaxModelNameLength + 2)) return false;
    const std::string path = std::string(g_Globals.GetMeshDataFolder()) + file;
    if (!LoadXFile(path.c_str())) return false;

    for (const mesh::Material& m : m_Mesh.materials) {
        gfx::Material material;
        material.diffuse = {m.diffuse[0], m.diffuse[1], m.diffuse[2], m.diffuse[3]};
        material.ambient = material.diffuse;
        material.specular = {m.specular[0], m.specular[1], m.specular[2], 1};
        material.emissive = {m.emissive[0], m.emissive[1], m.emissive[2], 1};
        material.power = m.power;
        // The shape's own material is used for drawing, so the file's textures are not loaded.
        m_Materials.push_back(material);
    }
    ComputeVertexNormals(m_Mesh);
    // A model without triangles is refused, and Release also drops the materials gathered above.
    if (m_Mesh.TriangleCount() == 0) {
        Release();
        return false;
    }
    const mesh::Bounds box = mesh::ComputeBounds(m_Mesh);
    const float extent = box.max[0] - box.min[0];
    // Finite coordinates can still lie so far apart that their difference overflows to infinity.
    if (!std::isfinite(extent)) {
        Release();
        return false;
    }
    const float factor = NormalisationFactor(extent);
    m_Mesh = CloneScaled(m_Mesh, factor, factor, factor);
    // SetScale doubles its arguments, so 0.5 shows the normalised size unchanged. The call also
    // creates m_pDisplay, which is tested next.
    SetScale(0.5f, 0.5f, 0.5f);
    if (!m_pDisplay) {
        Release();
        return false;
    }
    return true;
}

bool CXFileMesh::Release() {
    m_Materials.clear();
    m_pDisplay.reset();
    m_Mesh = mesh::MeshData{};
    m_bHaveMesh = false;
    return true;
}

bool CXFileMesh::Render(int) {
    if (!m_pDisplay) return true;
    for (uint32_t i = 0; i < GetMaterialCount(); ++i) m_pDisplay->DrawSubset(i);
    return true;
}

void CXFileMesh::SetScale(float x, float y, float z) {
    m_fScale[0] = x;
    m_fScale[1] = y;
    m_fScale[2] = z;
    // Without a mesh only the three numbers are kept.
    if (!m_bHaveMesh) return;
    m_pDisplay = CDeviceMesh::FromMesh(m_Mesh, 2 * x, 2 * y, 2 * z);
    if (m_pDisplay) SetBoundsFrom(m_pDisplay->GetBounds());
}
