/*
 * Loads a model with an optional picture, keeps its scale in step with the object's row, and draws
 * it either at once or through a shape pass. Create must succeed before anything is drawn, because
 * the drawing paths first check the created flag and the mesh. Render and RenderMerged then call
 * UpdateWorldBox, which sets the world transform that the drawing relies on. Both end in
 * DrawInPlace when a shape has to be drawn by itself; otherwise RenderMerged hands the geometry to
 * the pass. Release gives up the texture and mesh and may be repeated.
 */
#include "mindmap/shape_object.h"

#include <string>

#include "data/globals.h"
#include "data/plain_name.h"
#include "data/wide_text.h"
#include "mindmap/shape_pass.h"
#include "mindmap/world_space.h"
#include "platform/sys/record_file.h"
#include "rlib/display_device.h"
#include "rlib/draw_manager.h"
#include "rlib/texture_manager.h"

namespace {

// Bounds the mesh name in Create and the narrowed picture name in PictureFileName.
constexpr size_t kMaxShapeNameLength = 64;
constexpr float kSelectionBoxGrowth = 1.1f;
constexpr uint32_t kSelectionBoxColour = 0x60FFFFFF;  // white at alpha 96

// The picture's key in the texture cache and its file name: the narrow name when it is a plain file name.
bool PictureFileName(const char16_t* wide, std::string* narrow) {
    // Each character up to 0xFF becomes one byte. On a character above that the function stops
    // with the start of the name still in narrow, so the result is usable only when it returns
    // true.
    narrow->clear();
    for (const char16_t* p = wide; *p; ++p) {
        if (*p > 0xFF) return false;
        narrow->push_back(static_cast<char>(*p));
    }
    return IsPlainFileName(narrow->c_str(), kMaxShapeNameLength);
}

}  // namespace

// Both limits are accepted, and one bad axis refuses the whole scale. The negated test also
// refuses NaN, which a plain "v < low or v > high" would let through.
bool CShapeObject::IsScaleAccepted(float x, float y, float z) {
    for (float v : {x, y, z}) {
        if (!(v >= 0.02f && v <= 1.0f)) return false;
    }
    return true;
}

bool CShapeObject::Create(int id, const SceneObjectRow& row, const char16_t* meshName, const char16_t* pictureName) {
    StoreRow(row);
    // Whatever an earlier Create loaded goes first, so a call that fails further down leaves the
    // object empty rather than showing its former shape.
    Release();
    m_nId = id;
    m_bCreated[0] = m_bCreated[1] = 0;
    Reset();
    if (!meshName) meshName = u"";
    if (!pictureName) pictureName = u"";
    if (WideLength(meshName) > kMaxShapeNameLength) return false;

    WideCopy(m_szName[0], kSceneObjectNameWidth, meshName);
    // Cuts the stored name at its last dot: "a.b.x" becomes "a.b", and a name without a dot stays
    // whole. The mesh is still loaded by the uncut meshName.
    for (char16_t* dot = nullptr, *p = m_szName[0]; ; ++p) {
        if (*p == u'.') dot = p;
        if (*p == 0) {
            if (dot) *dot = 0;
            break;
        }
    }
    WideCopy(m_szName[1], kSceneObjectNameWidth, pictureName);

    m_pMesh = std::make_unique<CXFileMesh>();
    if (!m_pMesh->Create(meshName, 0, 0, 0)) {
        Release();
        return false;
    }
    m_nTextureId = -1;
    m_nType = kSceneObjectShape;
    if (*pictureName) {
        std::string file;
        // A picture that is not a plain file name, or not there, leaves the shape without its texture.
        if (g_pTextureManager && PictureFileName(pictureName, &file) &&
            !g_pTextureManager->FindTexture(file.c_str(), &m_nTextureId)) {
            // Reached when the texture cache does not hold the name yet. The existence check keeps
            // the id at -1 for a missing file instead of asking the manager to load it.
            const std::string path = std::string(g_Globals.GetPicturesFolder()) + file;
            m_nTextureId = sys::FileExists(path.c_str())
                               ? g_pTextureManager->AddTexture(path.c_str(), __FILE__, __LINE__, kDefaultTextureSize,
                                                               kDefaultTextureSize)
                               : -1;
        }
        // Any non-empty picture name makes this a picture, even when no texture was found;
        // DrawInPlace then leaves out the model and DrawPicture returns early.
        m_nType = kSceneObjectPicture;
    }
    // A shape starts in its row's colour: one nobody colours afterwards (the on-screen keyboard's keys)
    // is drawn as its row says, not in an empty material, which lights black.
    if (m_Row.IsSet()) SetMaterialColour(m_Row.colour[0], 0);
    m_bBillboard = 1;
    ResetTranslation(0);
    // Set last, so IsDrawable refuses the object until everything above has succeeded.
    m_bCreated[0] = 1;
    return true;
}

// The id and the pointer are cleared as they are given up, so a second call, such as the
// destructor's after Remove, releases nothing twice.
bool CShapeObject::Release() {
    if (m_nTextureId != -1 && g_pTextureManager) g_pTextureManager->ReleaseTexture(m_nTextureId);
    m_nTextureId = -1;
    if (m_pMesh) m_pMesh->Release();
    m_pMesh.reset();
    m_bCreated[0] = m_bCreated[1] = 0;
    return true;
}

// An object that is not created or not shown is left untouched, and false tells the caller so.
bool CShapeObject::Remove() {
    if (m_bCreated[0] && IsShown()) {
        Release();
        return true;
    }
    return false;
}

void CShapeObject::Update() {
    RefreshPick();
    UpdateSpin();
}

// Lighting takes these colours from the material and not from the vertices, so the white vertices
// of the picture quad do not override the shape's colour.
void CShapeObject::SetMaterialSource() {
    if (!g_pDevice) return;
    g_pDevice->SetRenderState(gfx::RenderState::DiffuseMaterialSource, gfx::MaterialSource::Material);
    g_pDevice->SetRenderState(gfx::RenderState::AmbientMaterialSource, gfx::MaterialSource::Material);
    g_pDevice->SetRenderState(gfx::RenderState::EmissiveMaterialSource, gfx::MaterialSource::Material);
}

void CShapeObject::ApplyScale(float x, float y, float z) {
    if (m_Row.IsSet()) *m_Row.scale = {x, y, z};
    if (m_pMesh) m_pMesh->SetScale(x, y, z);
    ResetTranslation(0);
}

// An unchanged scale is skipped before the mesh is touched. A refused one leaves row and mesh as
// they were: at 0.98, a resize step of 0.05 asks for 1.03 and the scale stays 0.98.
void CShapeObject::SetScale(int, float x, float y, float z, bool clamp) {
    if (clamp && !IsScaleAccepted(x, y, z)) return;
    if (m_Row.IsSet() && m_Row.scale->x == x && m_Row.scale->y == y && m_Row.scale->z == z) return;
    ApplyScale(x, y, z);
}

// Applies the scale even when the row already holds it, which SetScale would skip; a newly created
// mesh can need this, since the row keeps its scale across Create.
void CShapeObject::SetScaleAlways(int, float x, float y, float z, bool clamp) {
    if (clamp && !IsScaleAccepted(x, y, z)) return;
    ApplyScale(x, y, z);
}

void CShapeObject::GetBounds(int, gfx::Vec3* min, gfx::Vec3* max) const {
    if (!m_pMesh) {
        *min = *max = gfx::Vec3{};
        return;
    }
    m_pMesh->GetBounds(min, max);
}

// The id is the one shared by all scene objects and is written even when the result is false, so
// it may name another object.
bool CShapeObject::GetSelection(int, int* id) const {
    *id = SceneObjects().selectedId;
    return m_bSelected[0] != 0;
}

bool CShapeObject::IsDrawable() const { return m_bCreated[0] && m_bTextShown[0] && m_bEnabled[0] && m_pMesh; }

// Both tests are needed: selecting another object changes the shared id without itself clearing
// this object's flag.
bool CShapeObject::IsSelectedShape() const { return m_bSelected[0] && SceneObjects().selectedId == m_nId; }

bool CShapeObject::Render() {
    if (!IsDrawable() || !UpdateWorldBox(0)) return true;
    DrawInPlace();
    return true;
}

void CShapeObject::DrawInPlace() {
    SetDefaultRenderStates();
    if (IsSelectedShape()) {
        DrawSelectionBox();
        // The box changes the cull mode and draws through the draw manager, so the defaults are
        // set again before the shape.
        SetDefaultRenderStates();
    }
    // The shape's own material, so that answer marks never colour a shape.
    g_pDevice->SetMaterial(m_Material[0]);
    g_pDevice->SetRenderState(gfx::RenderState::ZWriteEnable, 1u);
    if (m_nType == kSceneObjectShape) {
        g_pDevice->SetTexture(0, nullptr);
        m_pMesh->Render(1);
    }
    // SelectArg1 takes the alpha from the picture's texture alone.
    g_pDevice->SetTextureStageState(0, gfx::StageState::AlphaOp, gfx::StageOp::SelectArg1);
    g_pDevice->SetTextureStageState(0, gfx::StageState::AlphaArg1, gfx::stage_arg::Texture);
    g_pDevice->SetTextureStageState(0, gfx::StageState::AlphaArg2, gfx::stage_arg::Current);
    DrawPicture();
    g_pDevice->SetRenderState(gfx::RenderState::ZWriteEnable, 0u);
}

bool CShapeObject::RenderMerged(CShapePass& pass) {
    if (!IsDrawable() || !UpdateWorldBox(0)) return true;
    // Read straight after UpdateWorldBox has set it, and kept because Flush may put other
    // transforms on the device.
    const gfx::Matrix world = g_pDevice->GetTransform(gfx::TransformKind::World);
    const bool picture = m_nTextureId != -1 && g_pTextureManager;
    // Material alpha below 1 is a faded shape: drawn over what lies behind it, like the selection box.
    const bool blends = IsSelectedShape() || m_Material[0].diffuse.a < 1.0f || !IsAffine(world) ||
                        (picture && !pass.IsOpaquePicture(m_nTextureId));
    if (blends) {
        // What was gathered lies farther away and must be on screen before this shape blends over
        // it. The world matrix is then put back for DrawInPlace.
        pass.Flush();
        g_pDevice->SetTransform(gfx::TransformKind::World, world);
        DrawInPlace();
        pass.NoteVertexFormat(g_pDevice->GetVertexFormat());
        return true;
    }
    if (m_nType == kSceneObjectShape && m_pMesh->IsLoaded()) {
        pass.AddModel(*m_pMesh, world, m_Material[0]);
        if (m_pMesh->GetMaterialCount() > 0) pass.NoteVertexFormat(kMeshVertexFormat);
    }
    if (picture) {
        GridVertex quad[CShapePass::kPictureVertices];
        PictureQuad(quad);
        pass.AddPicture(m_nTextureId, quad, world, m_Material[0]);
        pass.NoteVertexFormat(kGridVertexFormat);
    }
    return true;
}

// The triangles are a-b-c and a-c-d, sharing the diagonal from top left to bottom right. For a
// face from -1 to 1 both ways, a is (-1, 1) with texture coordinates (0, 0) and c is (1, -1) with
// (1, 1).
void CShapeObject::PictureQuad(GridVertex (&quad)[6]) const {
    gfx::Vec3 min, max;
    GetBounds(0, &min, &max);
    const uint32_t white = 0xFFFFFFFF;
    // Upright: v runs from 0 at the top (max y) to 1 at the bottom.
    const GridVertex a{min.x, max.y, min.z, 0, 0, 1, white, 0, 0};
    const GridVertex b{max.x, max.y, min.z, 0, 0, 1, white, 1, 0};
    const GridVertex c{max.x, min.y, min.z, 0, 0, 1, white, 1, 1};
    const GridVertex d{min.x, min.y, min.z, 0, 0, 1, white, 0, 1};
    quad[0] = a, quad[1] = b, quad[2] = c, quad[3] = a, quad[4] = c, quad[5] = d;
}

void CShapeObject::DrawPicture() {
    if (m_nTextureId == -1 || !g_pTextureManager || !g_pDevice) return;
    GridVertex quad[6];
    PictureQuad(quad);
    g_pTextureManager->SetTexture(m_nTextureId, 0);
    // Two triangles from memory rather than a fresh draw-manager batch each frame: the same quad without
    // a buffer of 6144 triangles made and filled per picture and frame.
    g_pDevice->SetRenderState(gfx::RenderState::Lighting, 1u);
    g_pDevice->SetRenderState(gfx::RenderState::CullMode, gfx::CullMode::None);
    g_pDevice->SetVertexFormat(kGridVertexFormat);
    g_pDevice->DrawPrimitiveUP(gfx::PrimitiveType::TriangleList, 2, quad, sizeof(GridVertex));
    g_pDevice->SetRenderState(gfx::RenderState::CullMode, gfx::CullMode::CounterClockwise);
}

void CShapeObject::DrawSelectionBox() {
    if (!g_pDrawManager || !g_pDevice) return;
    gfx::Vec3 min, max;
    GetBounds(0, &min, &max);
    // The growth is measured from the model's origin: bounds of -0.5 and 0.5 become -0.55 and
    // 0.55, which keeps the box clear of the model's own faces.
    min = min * kSelectionBoxGrowth;
    max = max * kSelectionBoxGrowth;
    auto corner = [&](int cx, int cy, int cz) {
        return gfx::Float3{cx ? max.x : min.x, cy ? max.y : min.y, cz ? max.z : min.z};
    };
    // Two triangles each for the faces at maximum z, minimum z, minimum y, maximum y and maximum x.
    const int faces[5][4][3] = {
        {{0, 1, 1}, {1, 1, 1}, {1, 0, 1}, {0, 0, 1}},
        {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
        {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}},
        {{1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {1, 0, 0}},
    };
    // The table lists the minimum and maximum z faces in the same x and y order, so seen from
    // outside they wind opposite ways; with culling on, some faces would vanish.
    g_pDevice->SetRenderState(gfx::RenderState::CullMode, gfx::CullMode::None);
    for (const auto& face : faces) {
        const gfx::Float3 p0 = corner(face[0][0], face[0][1], face[0][2]);
        const gfx::Float3 p1 = corner(face[1][0], face[1][1], face[1][2]);
        const gfx::Float3 p2 = corner(face[2][0], face[2][1], face[2][2]);
        const gfx::Float3 p3 = corner(face[3][0], face[3][1], face[3][2]);
        g_pDrawManager->DrawTriangle(p0, p1, p2, kSelectionBoxColour);
        g_pDrawManager->DrawTriangle(p0, p2, p3, kSelectionBoxColour);
    }
    g_pDevice->SetRenderState(gfx::RenderState::CullMode, gfx::CullMode::CounterClockwise);
}
