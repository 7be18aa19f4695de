#pragma once
#include <cstdint>

#include "mindmap/mesh.h"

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
    bool IsPhrase() const { return m_bPhrase != 0; }
    const char16_t* GetText() const { return m_szText; }

private:
    char16_t m_szText[kTextMeshLength + 1] = {};
    uint8_t m_bPhrase = 0;
};
