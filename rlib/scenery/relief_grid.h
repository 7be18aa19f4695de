#pragma once
// What the terrain and the horizon share: a grid of lit vertices with a procedural relief, kept in
// memory, of which the cells inside the camera's view volume are written into a dynamic vertex buffer.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/device.h"
#include "rlib/draw_manager.h"

constexpr int kReliefTextureSlots = 16;

class CReliefGrid {
public:
    CReliefGrid() = default;
    virtual ~CReliefGrid();
    CReliefGrid(const CReliefGrid&) = delete;
    CReliefGrid& operator=(const CReliefGrid&) = delete;

    void SetKind(int kind) { m_nKind = kind; }
    int GetKind() const { return m_nKind; }
    bool InvalidateDeviceObjects();
    bool RestoreDeviceObjects();

    // Writes the cells with a corner inside the camera's view volume, making the vertex buffer first
    // when there is none yet; false without a buffer or camera.
    bool RebuildVisibleCells();

    int GetColumns() const { return static_cast<int>(m_fColumns); }
    int GetRows() const { return static_cast<int>(m_fRows); }
    float GetCellSize() const { return m_fCellSize; }
    float GetMaximumHeight() const { return m_fMaximumHeight; }
    int GetTriangleCount() const { return m_nTriangleCount; }
    float GetCloudiness() const { return m_fCloudiness; }
    int GetTextureId(int slot) const { return m_nTextureIds[slot]; }
    // Grid point (i, j), i = 0..columns, j = 0..rows; all zero until the first relief is built.
    const GridVertex& Point(int i, int j) const;
    const gfx::VertexBuffer* GetVertexBuffer() const { return m_pVertexBuffer.get(); }

protected:
    void InitGrid(float columns, float rows, int kind);
    bool CreateVertexBuffer();
    // Makes the grid's points for the first relief (the main menu builds none); false before InitGrid.
    bool MakePoints();
    void FreeTextures();
    GridVertex& PointToBuild(int i, int j) { return m_Points[Index(i, j)]; }
    size_t Index(int i, int j) const { return size_t(i) * size_t(GetRows() + 1) + size_t(j); }
    // The normal of a written triangle.
    virtual gfx::Vec3 FaceNormal(const GridVertex& a, const GridVertex& b, const GridVertex& c) const = 0;

    int32_t m_nKind = 0;
    std::unique_ptr<gfx::VertexBuffer> m_pVertexBuffer;
    float m_fColumns = 0, m_fRows = 0;
    float m_fCellSize = 0;
    float m_fUnused[3] = {-10, 10, 10};
    float m_fMaximumHeight = 0;
    int32_t m_nTilesAcross = 0, m_nTilesDown = 0, m_nTileCount = 0;
    int32_t m_nTextureIds[kReliefTextureSlots];
    int32_t m_nTriangleCount = 0;
    int32_t m_nTextureWidth = 0, m_nTextureHeight = 0;
    float m_fCloudiness = 0;
    std::vector<GridVertex> m_Points;
    std::vector<uint8_t> m_PointInView;  // scratch of each rebuild, kept so a frame allocates nothing
};
