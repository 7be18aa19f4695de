// Measuring a text at a capped scale, and a scaled copy of a mesh for it.
#include <algorithm>

#include "mindmap/text_mesh.h"
#include "rlib/mesh_font_manager.h"

void CTextMesh::MeasureClamped(float x, float y, float z, gfx::Vec3* min, gfx::Vec3* max) const {
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    if (g_pMeshFontManager) g_pMeshFontManager->MeasureText(m_szText, lo, hi, std::min(x, 1.0f), std::min(y, 1.0f), z);
    if (min) *min = {lo[0], lo[1], lo[2]};
    if (max) *max = {hi[0], hi[1], hi[2]};
}

std::unique_ptr<CDeviceMesh> CTextMesh::CloneScaled(const CDeviceMesh* mesh, float x, float y, float z) {
    if (!mesh) return nullptr;
    std::unique_ptr<CDeviceMesh> clone = mesh->CloneScaled(x, y, z);
    if (!clone) return nullptr;
    UpdateBounds();
    return clone;
}
