#pragma once
#include <memory>

#include "mindmap/scene_object.h"
#include "mindmap/text_mesh.h"

// A word or phrase of the lesson in a list's scene: side 0 the foreign text, side 1 the English text.
// Each side's text mesh gives the box that the view test, picking and dragging use; what the learner sees
// is a flat label per side drawn with the font where the word's position falls on the screen, the English
// one below the foreign one.
class CWordObject : public CSceneObject {
public:
    CWordObject() : CSceneObject(kSceneObjectWord) {}
    ~CWordObject() override { CWordObject::Release(); }

    bool Create(int id, const SceneObjectRow& row, const char16_t* text0, const char16_t* text1) override;
    bool Release() override;
    bool Render() override;
    bool Remove() override;
    void Update() override;
    void SetMaterialSource() override;
    void SetScale(int side, float x, float y, float z, bool clamp) override;
    void SetScaleAlways(int side, float x, float y, float z, bool clamp) override { SetScale(side, x, y, z, clamp); }
    void ApplyResize() override;
    void GetBounds(int side, gfx::Vec3* min, gfx::Vec3* max) const override;
    bool IsShown() const override { return m_bTextShown[0] || m_bTextShown[1]; }
    bool IsPhrase() const override { return m_pMesh[0] && m_pMesh[0]->IsPhrase(); }
    const char16_t* GetText(int side) const override;

    void CentreSide(int side);
    void DrawLabel(float x, float y, float z, int side, bool opaque);
    // The translucent box of side 0, of side 1, or (any other value) of both together, drawn under the
    // current world transform without depth testing; nothing in the program draws it.
    void DrawSelectionBox(int side);

    // Words clamp their scale to 0.1..1.0; a value that is not a number becomes the smallest.
    static float ClampScale(float value);

private:
    std::unique_ptr<CTextMesh> m_pMesh[2];
};
