/*
 * Gathers opaque models and pictures over a frame and draws them in as few calls as it can. Begin
 * empties the pass, each Draw lets a shape add itself or, if it blends, call Flush and draw at
 * once, and End draws the remainder and puts back the world matrix and vertex format. Models
 * collect in a mesh batch; pictures collect as world-space vertices, grouped by texture or shared
 * atlas and by material. Opacity results and the groups' storage outlive the frame.
 */
#include "mindmap/shape_pass.h"

#include <cstring>

#include "mindmap/shape_object.h"
#include "mindmap/world_space.h"
#include "mindmap/x_file_mesh.h"
#include "rlib/display_device.h"
#include "rlib/texture_manager.h"

void CShapePass::Begin() {
    // Only the count is reset; the groups keep their vectors' memory for the next frame.
    m_nPictureGroups = 0;
    m_Atlas.BeginFrame();
    // Zero means no shape has noted a format, and End then leaves the device's format as it is.
    m_nLastFormat = 0;
    m_Models.Begin();
}

void CShapePass::Draw(CShapeObject& shape) { shape.RenderMerged(*this); }

void CShapePass::End() {
    if (!g_pDevice) {
        // Closes the batch opened by Begin even when there is no device to draw on.
        m_Models.End();
        return;
    }
    // The last shape's world matrix, which its view test set, whatever was drawn since.
    const gfx::Matrix world = g_pDevice->GetTransform(gfx::TransformKind::World);
    Flush();
    // Flush reopens the model batch after drawing it, so it has to be closed once more here.
    m_Models.End();
    g_pDevice->SetTransform(gfx::TransformKind::World, world);
    if (m_nLastFormat != 0) g_pDevice->SetVertexFormat(m_nLastFormat);
}

// Leaves the pass open for more shapes. The world matrix may be changed on return, so callers that
// draw next must set their own.
void CShapePass::Flush() {
    if (!g_pDevice) return;
    if (m_Models.HasMeshes()) {
        // The states a model is drawn under by itself.
        SetDefaultRenderStates();
        // Depth writes let the depth test sort out models and pictures drawn out of order.
        g_pDevice->SetRenderState(gfx::RenderState::ZWriteEnable, 1u);
        m_Models.End();
        m_Models.Begin();
    }
    if (m_nPictureGroups > 0) DrawPictures();
    m_nPictureGroups = 0;
}

void CShapePass::AddModel(const CXFileMesh& mesh, const gfx::Matrix& world, const gfx::Material& material) {
    const CDeviceMesh* display = mesh.GetDisplayMesh();
    if (!display) return;
    m_Models.SetMaterial(material);
    // Every subset goes in under the shape's one material, set just before. A material count of
    // zero adds nothing.
    for (uint32_t subset = 0; subset < mesh.GetMaterialCount(); ++subset) m_Models.AddMesh(display, world, subset);
}

// Finds the group in use for this texture and material, or opens one. The reference holds until
// the next call, since growing the vector can move the groups.
CShapePass::Pictures& CShapePass::GroupFor(int textureId, const gfx::Material& material) {
    for (size_t i = 0; i < m_nPictureGroups; ++i) {
        Pictures& g = m_Pictures[i];
        // Compared byte by byte: values that are equal but stored differently, such as 0 and -0,
        // just cost an extra group.
        if (g.textureId == textureId && std::memcmp(&g.material, &material, sizeof material) == 0) return g;
    }
    // With three groups stored and two in use, the third is emptied and reused; the vector grows
    // only when all are taken.
    if (m_nPictureGroups == m_Pictures.size()) m_Pictures.emplace_back();
    Pictures& group = m_Pictures[m_nPictureGroups++];
    group.textureId = textureId;
    group.material = material;
    group.vertices.clear();
    group.textureIds.clear();
    group.ownVertices.clear();
    return group;
}

void CShapePass::AddPicture(int textureId, const GridVertex (&quad)[kPictureVertices], const gfx::Matrix& world,
                            const gfx::Material& material) {
    gfx::Texture* texture = g_pTextureManager ? g_pTextureManager->GetTexture(textureId) : nullptr;
    CPictureAtlas::Tile tile;
    const bool inAtlas = texture && !m_bAtlasOff && m_Atlas.Place(textureId, *texture, &tile);
    // Pictures in the atlas share one group per material whatever their texture, which is what
    // joins their draws.
    Pictures& group = GroupFor(inAtlas ? kAtlas : textureId, material);
    const CWorldSpace space(world);
    for (const GridVertex& v : quad) {
        GridVertex w = v;
        const float position[3] = {v.x, v.y, v.z}, normal[3] = {v.nx, v.ny, v.nz};
        float moved[3], turned[3];
        space.MovePosition(position, moved);
        space.MoveNormal(normal, turned);
        w.x = moved[0], w.y = moved[1], w.z = moved[2];
        w.nx = turned[0], w.ny = turned[1], w.nz = turned[2];
        if (inAtlas) {
            // Stored before u and v are changed, so that the picture can still be drawn from its
            // own texture.
            group.ownVertices.push_back(w);
            // Maps 0 to 1 onto the tile: with u0 0.25 and du 0.125, u of 1 becomes 0.375.
            w.u = tile.u0 + v.u * tile.du;
            w.v = tile.v0 + v.v * tile.dv;
        }
        group.vertices.push_back(w);
    }
    // One id per six own vertices; DrawPictures relies on this pairing.
    if (inAtlas) group.textureIds.push_back(textureId);
}

// Under the states a picture is drawn with by itself (CShapeObject::Render and DrawPicture).
void CShapePass::DrawPictures() {
    SetDefaultRenderStates();
    g_pDevice->SetRenderState(gfx::RenderState::ZWriteEnable, 1u);
    g_pDevice->SetTextureStageState(0, gfx::StageState::AlphaOp, gfx::StageOp::SelectArg1);
    g_pDevice->SetTextureStageState(0, gfx::StageState::AlphaArg1, gfx::stage_arg::Texture);
    g_pDevice->SetTextureStageState(0, gfx::StageState::AlphaArg2, gfx::stage_arg::Current);
    g_pDevice->SetRenderState(gfx::RenderState::Lighting, 1u);
    g_pDevice->SetRenderState(gfx::RenderState::CullMode, gfx::CullMode::None);
    // The vertices were moved into world space when added; a shape's matrix would move them twice.
    g_pDevice->SetTransform(gfx::TransformKind::World, gfx::Identity());
    g_pDevice->SetVertexFormat(kGridVertexFormat);
    for (size_t i = 0; i < m_nPictureGroups; ++i) {
        const Pictures& group = m_Pictures[i];
        g_pDevice->SetMaterial(group.material);
        if (group.textureId != kAtlas) {
            g_pTextureManager->SetTexture(group.textureId, 0);
        } else if (gfx::Texture* atlas = m_Atlas.Prepare()) {
            g_pDevice->SetTexture(0, atlas);
        } else {
            // No atlas to be had: each picture from its own texture, and no atlas from now on.
            m_Atlas.Release();
            // Begin does not clear this, so later frames group pictures by their own textures.
            m_bAtlasOff = true;
            // Picture k owns six vertices from k * 6, so picture 2 starts at vertex 12.
            for (size_t k = 0; k < group.textureIds.size(); ++k) {
                g_pTextureManager->SetTexture(group.textureIds[k], 0);
                g_pDevice->DrawPrimitiveUP(gfx::PrimitiveType::TriangleList, kPictureVertices / 3,
                                           &group.ownVertices[k * kPictureVertices], sizeof(GridVertex));
                ++m_nPictureDraws;
            }
            // Skips the shared draw below, whose vertices carry atlas coordinates.
            continue;
        }
        // Four pictures give 24 vertices, drawn as 8 triangles in one call.
        g_pDevice->DrawPrimitiveUP(gfx::PrimitiveType::TriangleList, static_cast<uint32_t>(group.vertices.size() / 3),
                                   group.vertices.data(), sizeof(GridVertex));
        ++m_nPictureDraws;
    }
    g_pDevice->SetRenderState(gfx::RenderState::CullMode, gfx::CullMode::CounterClockwise);
    g_pDevice->SetRenderState(gfx::RenderState::ZWriteEnable, 0u);
}

// False when there is no texture or its alpha cannot be read, which makes the caller draw the
// picture by itself in depth order.
bool CShapePass::IsOpaquePicture(int textureId) {
    gfx::Texture* texture = g_pTextureManager ? g_pTextureManager->GetTexture(textureId) : nullptr;
    if (!texture || textureId < 0) return false;
    // Id 7 needs eight entries. New ones hold a null texture, which cannot match the one just
    // fetched.
    if (m_Opacity.size() <= static_cast<size_t>(textureId)) m_Opacity.resize(static_cast<size_t>(textureId) + 1);
    Opacity& known = m_Opacity[static_cast<size_t>(textureId)];
    // The pointer is compared as well as the id, so an id that now stands for another texture is
    // examined afresh.
    if (known.texture == texture) return known.opaque;
    known.texture = texture;
    known.opaque = false;
    gfx::GlTexelFormat gl{};
    // A format that is opaque by itself needs no look at the texels.
    if (gfx::GlFormatOf(texture->GetFormat(), &gl) && gl.opaque) {
        known.opaque = true;
    } else if (texture->GetFormat() == gfx::Format::A8R8G8B8) {
        gfx::LockedRect rect;
        if (texture->LockRect(0, &rect, gfx::lock::ReadOnly)) {
            // B, G, R, A in memory; only level 0 is sampled, as the stage takes no mip levels.
            const uint8_t* row = static_cast<const uint8_t*>(rect.bits);
            bool opaque = true;
            // Rows advance by the pitch, which may be wider than the texels, and the search ends
            // at the first alpha below 0xFF.
            for (uint32_t y = 0; y < texture->Height(0) && opaque; ++y, row += rect.pitch) {
                for (uint32_t x = 0; x < texture->Width(0) && opaque; ++x) opaque = row[4 * x + 3] == 0xFF;
            }
            known.opaque = opaque;
            texture->UnlockRect(0);
        }
    }
    return known.opaque;
}
