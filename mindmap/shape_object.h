#pragma once
#include <memory>

#include "mindmap/scene_object.h"
#include "mindmap/x_file_mesh.h"
#include "rlib/draw_manager.h"

class CShapePass;

// A 3D model in a list's scene: type 5 shows the model, type 6 a picture of the gallery on a flat quad the
// size of the model's front. Side 0 only; both sides report the model's box.
class CShapeObject : public CSceneObject {
public:
    CShapeObject() : CSceneObject(kSceneObjectShape) {}
    ~CShapeObject() override { CShapeObject::Release(); }

    bool Create(int id, const SceneObjectRow& row, const char16_t* meshName, const char16_t* pictureName) override;
    bool Release() override;
    bool Render() override;
    bool Remove() override;
    void Update() override;
    void SetMaterialSource() override;
    void SetScale(int side, float x, float y, float z, bool clamp) override;
    void SetScaleAlways(int side, float x, float y, float z, bool clamp) override;
    void ApplyResize() override;
    void GetBounds(int side, gfx::Vec3* min, gfx::Vec3* max) const override;
    int GetTextureId() const override { return m_nTextureId; }

    // As Render, but a model and a picture that blend with nothing go to the pass, which draws them
    // together with the other shapes'; the rest is drawn in its place after what the pass holds.
    bool RenderMerged(CShapePass& pass);

    void ResetTranslation(int side) { SetCentring(side, 0, 0, 0); }
    bool GetSelection(int side, int* id) const;
    void DrawSelectionBox();
    void DrawPicture();

    // Shapes take scales from 0.02 to 1.0 and refuse the others.
    static bool IsScaleAccepted(float x, float y, float z);

private:
    void ApplyScale(float x, float y, float z);
    bool IsDrawable() const;
    bool IsSelectedShape() const;
    // What Render draws once the view test has set the world transform.
    void DrawInPlace();
    // The picture's two triangles on the box face at minimum z, upright.
    void PictureQuad(GridVertex (&quad)[6]) const;

    std::unique_ptr<CXFileMesh> m_pMesh;
    int m_nTextureId = -1;
};
