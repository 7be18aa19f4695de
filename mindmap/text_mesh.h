#pragma once
#include <cstdint>
#include <memory>

#include "mindmap/mesh.h"
#include "rlib/device_mesh.h"

constexpr int kTextMeshLength = 100;

// The text of one side of a word: at most 100 characters with trailing white space cut, whether it is a
// phrase (holds a space), and its box measured with the letter meshes at the mesh's scale. It owns no
// device resources.
class CTextMesh : public CMesh {
public:
    CTextMesh() : CMesh(kTextMesh) {}

    bool Create(const char16_t* text, int a, int b, int c) override;
    bool Release() override { return true; }
    // Draws the text with the letter meshes under the current world transform, only with flag 1.
    bool Render(int flag) override;

    void SetScale(float x, float y, float z);
    void UpdateBounds();
    // The text's box at a scale whose x and y are held to at most 1.0, into the caller's box; the mesh's
    // own box is left alone.
    void MeasureClamped(float x, float y, float z, gfx::Vec3* min, gfx::Vec3* max) const;
    // A copy of a device mesh with every position multiplied by (x, y, z), after which the text is measured
    // again; none when the copy cannot be made.
    std::unique_ptr<CDeviceMesh> CloneScaled(const CDeviceMesh* mesh, float x, float y, float z);
    bool IsPhrase() const { return m_bPhrase != 0; }
    const char16_t* GetText() const { return m_szText; }

private:
    char16_t m_szText[kTextMeshLength + 1] = {};
    uint8_t m_bPhrase = 0;
};
