#pragma once
#include <memory>
#include <string>
#include <vector>

#include "mindmap/mesh.h"
#include "platform/gfx/gfx_types.h"
#include "platform/mesh/x_mesh.h"
#include "rlib/device_mesh.h"

// A model read from its copy in the mesh-data folder, normalised to a standard size on load and held a
// second time as the display copy at the shape's scale, which is what is drawn.
class CXFileMesh : public CMesh {
public:
    static constexpr size_t kMaxModelBytes = size_t(16) << 20;

    CXFileMesh() : CMesh(kModelMesh) {}
    ~CXFileMesh() override { CXFileMesh::Release(); }

    // The model `name` + ".x" of the mesh-data folder; false when it is missing, damaged or empty, or the
    // name is not a plain file name.
    bool Create(const char16_t* name, int a, int b, int c) override;
    bool Release() override;
    // Draws every material's subset of the display copy with whatever material and transform are set.
    bool Render(int flag) override;

    void SetScale(float x, float y, float z);
    // The mesh with every position multiplied by (2x, 2y, 2z).
    static mesh::MeshData CloneScaled(const mesh::MeshData& source, float x, float y, float z);
    // Reads a copy and undoes the byte exchange; the mesh as the file holds it.
    bool LoadXFile(const char* path);

    bool IsLoaded() const { return m_pDisplay != nullptr; }
    // What Render draws: subsets 0 to the material count - 1 of this mesh; null without a model.
    const CDeviceMesh* GetDisplayMesh() const { return m_pDisplay.get(); }
    uint32_t GetMaterialCount() const { return static_cast<uint32_t>(m_Materials.size()); }
    const gfx::Material& GetMaterial(uint32_t i) const { return m_Materials[i]; }
    const mesh::MeshData& GetNormalisedMesh() const { return m_Mesh; }

    // The factor the loaded mesh is cloned with: the x extent becomes 20 when above 10, else 5 times itself.
    static float NormalisationFactor(float xExtent);

private:
    void SetBoundsFrom(const mesh::Bounds& box) {
        SetBounds(box.min[0], box.min[1], box.min[2], box.max[0], box.max[1], box.max[2]);
    }

    mesh::MeshData m_Mesh;                   // after size normalisation
    std::unique_ptr<CDeviceMesh> m_pDisplay;  // what is drawn
    std::vector<gfx::Material> m_Materials;
    bool m_bHaveMesh = false;
};
