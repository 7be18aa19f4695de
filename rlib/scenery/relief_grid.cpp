/*
 * Keeps a grid of relief points in memory and turns the cells in view into a list of triangles.
 * InitGrid sets the size and clears the old state, a derived class gets its points from MakePoints
 * and fills them through PointToBuild, and RebuildVisibleCells copies cells into the vertex buffer
 * with their own texture coordinates and normals. The points outlive the buffer, so after
 * InvalidateDeviceObjects a rebuild can fill a new one from them.
 */
#include "rlib/scenery/relief_grid.h"

#include <cstring>

#include "rlib/camera_manager.h"
#include "rlib/display_device.h"
#include "rlib/scenery/skydome_manager.h"
#include "rlib/scenery/cloud_manager.h"
#include "rlib/texture_manager.h"

CReliefGrid::~CReliefGrid() = default;

void CReliefGrid::InitGrid(float columns, float rows, int kind) {
    m_fColumns = columns;
    m_fRows = rows;
    m_fCellSize = CSkydomeManager::GetSceneScale();
    m_nKind = kind;
    // Ids are overwritten here, not released, so textures still held must go through FreeTextures
    // first. The array has no initialiser in the class: InitGrid must run before anything reads
    // it.
    for (int32_t& id : m_nTextureIds) id = -1;
    // The points wait for the first relief and the buffer for the first rebuild after it: the main menu
    // needs neither, and nothing draws from them.
    std::vector<GridVertex>().swap(m_Points);
    m_pVertexBuffer.reset();
}

bool CReliefGrid::MakePoints() {
    if (GetColumns() <= 0 || GetRows() <= 0) return false;
    // One more point than cells each way: 10 x 10 cells need 11 x 11 = 121. Points that exist are
    // kept, so a later relief writes over the same memory.
    if (m_Points.empty()) m_Points.assign(size_t(GetColumns() + 1) * size_t(GetRows() + 1), GridVertex{});
    return true;
}

const GridVertex& CReliefGrid::Point(int i, int j) const {
    static const GridVertex kUnbuilt{};
    return m_Points.empty() ? kUnbuilt : m_Points[Index(i, j)];
}

bool CReliefGrid::CreateVertexBuffer() {
    m_pVertexBuffer.reset();
    if (!g_pDevice) return false;
    // Room for the case that every cell is in view, with two triangles of three vertices each; 10
    // x 10 cells take 600. RebuildVisibleCells writes without a bounds check and relies on this
    // size.
    const uint32_t vertices = static_cast<uint32_t>(m_fColumns * m_fRows * 6);
    m_pVertexBuffer = g_pDevice->CreateVertexBuffer(vertices * sizeof(GridVertex),
                                                    gfx::usage::Dynamic | gfx::usage::WriteOnly, kGridVertexFormat,
                                                    gfx::Pool::Default);
    return m_pVertexBuffer != nullptr;
}

void CReliefGrid::FreeTextures() {
    for (int32_t& id : m_nTextureIds) {
        if (id != -1 && g_pTextureManager) g_pTextureManager->ReleaseTexture(id);
        id = -1;
    }
}

bool CReliefGrid::InvalidateDeviceObjects() {
    m_pVertexBuffer.reset();
    return true;
}

bool CReliefGrid::RestoreDeviceObjects() {
    RebuildVisibleCells();  // makes the buffer again
    return true;
}

bool CReliefGrid::RebuildVisibleCells() {
    if (g_pCloudManager) m_fCloudiness = g_pCloudManager->GetCloudiness();
    void* target = nullptr;
    if (!m_pVertexBuffer && !m_Points.empty() && g_pCameraManager) CreateVertexBuffer();
    if (!m_pVertexBuffer || !g_pCameraManager || m_Points.empty() ||
        !m_pVertexBuffer->Lock(0, 0, &target, gfx::lock::Discard)) {
        return false;
    }
    const ViewFrustum* volume = g_pCameraManager->GetFrustum();
    m_nTriangleCount = 0;
    const int columns = GetColumns(), rows = GetRows();
    // Each corner is shared by four cells: test every grid point once.
    std::vector<uint8_t>& inside = m_PointInView;
    inside.resize(m_Points.size());
    for (size_t p = 0; p < m_Points.size(); ++p) {
        const GridVertex& v = m_Points[p];
        inside[p] = g_pCameraManager->CullTest(volume, 1.0f, {v.x, v.y, v.z}, nullptr, nullptr) != 0;
    }
    GridVertex* out = static_cast<GridVertex*>(target);
    const auto put = [&](int i, int j, float u, float v) {
        // A copy, because neighbouring cells share the point but need different u and v at it.
        GridVertex vertex = m_Points[Index(i, j)];
        vertex.u = u;
        vertex.v = v;
        *out++ = vertex;
    };
    const auto setNormal = [&](GridVertex* triangle) {
        const gfx::Vec3 n = FaceNormal(triangle[0], triangle[1], triangle[2]);
        for (int k = 0; k < 3; ++k) triangle[k].nx = n.x, triangle[k].ny = n.y, triangle[k].nz = n.z;
    };
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j) {
            if (!inside[Index(i, j)] && !inside[Index(i + 1, j)] && !inside[Index(i + 1, j + 1)] &&
                !inside[Index(i, j + 1)]) {
                continue;
            }
            GridVertex* first = out;
            put(i, j + 1, 0, 0);
            put(i + 1, j + 1, 0, 1);
            put(i + 1, j, 1, 1);
            setNormal(first);
            GridVertex* second = out;
            put(i, j + 1, 0, 0);
            put(i + 1, j, 1, 1);
            put(i, j, 1, 0);
            setNormal(second);
            // Counts only what was written: the first 3 x m_nTriangleCount vertices of the buffer
            // belong to this rebuild, the rest do not.
            m_nTriangleCount += 2;
        }
    m_pVertexBuffer->Unlock();
    return true;
}
