#pragma once
// The object manager's drawing of the list's shapes, far to near, in fewer draws. A model is opaque and
// depth-tested, and so is a picture whose texels are all opaque, so they may be drawn in any order and
// give the same picture: the models' meshes go into one merged batch (all of a material in one draw), and
// the pictures are moved into world space and drawn together. What blends with what lies
// behind it (the selection box, a faded shape, a picture with see-through texels) must come after what
// is behind it and before what is in front: the pass draws what it has gathered first, and the shape is
// then drawn by itself, as one shape is drawn.
//
// After End the device holds the world matrix and vertex format the last shape left, as drawing the
// shapes one by one did; the object manager sets the default states after the pass.
#include <cstdint>
#include <vector>

#include "mindmap/mesh_batch.h"
#include "mindmap/picture_atlas.h"
#include "platform/gfx/gfx_types.h"
#include "rlib/draw_manager.h"

class CShapeObject;
class CXFileMesh;

class CShapePass {
public:
    static constexpr int kPictureVertices = 6;

    void Begin();
    // The shape in its place far to near (CShapeObject::RenderMerged).
    void Draw(CShapeObject& shape);
    void End();

    // Draws what has been gathered, before something that blends.
    void Flush();
    void AddModel(const CXFileMesh& mesh, const gfx::Matrix& world, const gfx::Material& material);
    // The picture quad's two triangles in the shape's own space.
    void AddPicture(int textureId, const GridVertex (&quad)[kPictureVertices], const gfx::Matrix& world,
                    const gfx::Material& material);
    // A picture is opaque when its texture is and every texel's alpha is full; found once per texture.
    bool IsOpaquePicture(int textureId);
    // The vertex format the shape now drawn leaves on the device.
    void NoteVertexFormat(uint32_t format) { m_nLastFormat = format; }

    // Draws of merged models and of pictures so far, and model batches built, for tests and benchmarks.
    uint32_t GetModelDrawCount() const { return m_Models.GetDrawCount(); }
    uint32_t GetModelBuildCount() const { return m_Models.GetBuildCount(); }
    uint32_t GetPictureDrawCount() const { return m_nPictureDraws; }
    uint32_t GetAtlasUploadCount() const { return m_Atlas.GetUploadCount(); }

private:
    // The pictures of one texture, or of the atlas, in one material.
    static constexpr int kAtlas = -2;
    struct Pictures {
        int textureId = -1;  // kAtlas for the atlas
        gfx::Material material{};
        std::vector<GridVertex> vertices;
        // In the atlas: each picture's texture and its own coordinates, drawn so should the atlas fail.
        std::vector<int> textureIds;
        std::vector<GridVertex> ownVertices;
    };
    struct Opacity {
        const gfx::Texture* texture = nullptr;  // the texture it was found for
        bool opaque = false;
    };
    void DrawPictures();
    Pictures& GroupFor(int textureId, const gfx::Material& material);

    CMeshBatch m_Models{CMeshBatch::Order::ByMaterial};
    std::vector<Pictures> m_Pictures;  // the first m_nPictureGroups are in use; kept to allocate nothing
    size_t m_nPictureGroups = 0;
    std::vector<Opacity> m_Opacity;  // by texture id
    CPictureAtlas m_Atlas;
    bool m_bAtlasOff = false;
    uint32_t m_nLastFormat = 0;
    uint32_t m_nPictureDraws = 0;
};
