/*
 * Builds a mesh for each side of a lesson text and draws the text as a flat label where the row's
 * position projects onto the screen. Create stores the row and makes the meshes; SetScale writes
 * to both the row and the mesh, then centres the side again. The mesh boxes set the offsets of the
 * labels, while the text itself goes through the font manager. Without a row, Render draws
 * nothing.
 */
#include "mindmap/word_object.h"

#include "rlib/camera_manager.h"
#include "rlib/display_device.h"
#include "rlib/font_manager.h"

namespace {

constexpr float kEnglishLabelDrop = 1.1f;  // side-0 box heights between the two labels
constexpr float kLabelScale = 2.9f;        // font scale per unit of the word's x scale

}  // namespace

float CWordObject::ClampScale(float value) {
    // Negated so that a NaN, which fails the comparison, also lands on 0.1.
    if (!(value >= 0.1f)) return 0.1f;
    return value > 1.0f ? 1.0f : value;
}

// A null text1 leaves side 1 with its flag at 0, so Render skips the English label. Each flag is
// raised only after its mesh exists.
bool CWordObject::Create(int id, const SceneObjectRow& row, const char16_t* text0, const char16_t* text1) {
    StoreRow(row);
    ClearNames();
    m_nId = id;
    m_bCreated[0] = m_bCreated[1] = 0;
    Reset();
    m_pMesh[0] = std::make_unique<CTextMesh>();
    m_pMesh[0]->Create(text0, 0, 0, 0);
    m_bCreated[0] = 1;
    if (text1) {
        m_pMesh[1] = std::make_unique<CTextMesh>();
        m_pMesh[1]->Create(text1, 0, 0, 0);
        CentreSide(1);
        m_bCreated[1] = 1;
    }
    CentreSide(0);
    return true;
}

bool CWordObject::Release() {
    m_pMesh[0].reset();
    m_pMesh[1].reset();
    return true;
}

// Clears the flags that Render tests and the row's used mark; the meshes stay until Release.
bool CWordObject::Remove() {
    m_bCreated[0] = m_bCreated[1] = 0;
    if (m_Row.IsSet()) *m_Row.used = 0;
    return true;
}

void CWordObject::Update() {
    RefreshPick();
    UpdateSpin();
}

void CWordObject::SetMaterialSource() {
    if (!g_pDevice) return;
    g_pDevice->SetRenderState(gfx::RenderState::DiffuseMaterialSource, gfx::MaterialSource::Material);
    g_pDevice->SetRenderState(gfx::RenderState::AmbientMaterialSource, gfx::MaterialSource::Material);
    g_pDevice->SetRenderState(gfx::RenderState::EmissiveMaterialSource, gfx::MaterialSource::Material);
}

void CWordObject::SetScale(int side, float x, float y, float z, bool clamp) {
    if (clamp) {
        x = ClampScale(x);
        y = ClampScale(y);
        z = ClampScale(z);
    }
    // The row takes the scale even when the side has no mesh, and DrawLabel reads its x from there
    // for either side.
    if (m_Row.IsSet()) *m_Row.scale = {x, y, z};
    const int s = Side(side);
    if (!m_pMesh[s]) return;
    m_pMesh[s]->SetScale(x, y, z);
    CentreSide(s);
}

void CWordObject::GetBounds(int side, gfx::Vec3* min, gfx::Vec3* max) const {
    const CTextMesh* mesh = m_pMesh[Side(side)].get();
    if (!mesh) {
        *min = *max = gfx::Vec3{};
        return;
    }
    mesh->GetBounds(min, max);
}

const char16_t* CWordObject::GetText(int side) const {
    const CTextMesh* mesh = m_pMesh[Side(side)].get();
    return mesh ? mesh->GetText() : u"";
}

// Has to run after the mesh is scaled, since the offsets come from its box: one 4 wide and 2 high
// gives -2 in x and -1 in y.
void CWordObject::CentreSide(int side) {
    gfx::Vec3 min, max;
    GetBounds(side, &min, &max);
    // Half the extents rather than the box's centre: the measured box starts at 0.
    SetCentring(side, -(max.x - min.x) / 2, -(max.y - min.y) / 2, (max.z - min.z) / 2);
}

bool CWordObject::Render() {
    if (!m_Row.IsSet()) return true;
    const SceneObjectShared& shared = SceneObjects();
    if (m_bCreated[0] && m_bTextShown[0] && m_bEnabled[0] && UpdateWorldBox(0)) {
        const Float3 p = Position();
        DrawLabel(p.x, p.y, p.z, 0, m_bHighlight || (m_bSelected[0] && shared.selectedId == m_nId));
    }
    if (m_bCreated[1] && m_bTextShown[1] && m_bEnabled[1]) {
        gfx::Vec3 min, max;
        GetBounds(0, &min, &max);
        // The English label hangs below the foreign one. The lowered position stays local: writing it into
        // the row and back would change the stored y by rounding.
        Float3 lowered = Position();
        // The side-0 box alone decides the drop: with a height of 2 the English label goes 2.2
        // units down.
        lowered.y -= (max.y - min.y) * kEnglishLabelDrop;
        if (UpdateWorldBox(1, &lowered)) {
            DrawLabel(lowered.x, lowered.y, lowered.z, 1,
                      m_bHighlight || (m_bSelected[1] && shared.selectedId == m_nId));
        }
    }
    return true;
}

void CWordObject::DrawLabel(float x, float y, float z, int side, bool opaque) {
    if (!g_pCameraManager || !g_pFontManager || !m_Row.IsSet()) return;
    gfx::Vec3 min, max;
    GetBounds(side, &min, &max);
    gfx::Vec3 point{x, y + 0.25f * (max.y - min.y), z};
    // Turns the point into screen coordinates in place; on failure the font's settings have not
    // been touched yet.
    if (!g_pCameraManager->WorldToScreen(&point)) return;

    CFontManager& font = *g_pFontManager;
    font.SetShadow(1);
    font.SetGlow(1);
    uint32_t colour;
    if (m_bRightMark) {
        colour = MakeArgb(255, 0, 255, 0);
    } else if (m_bWrongMark) {
        colour = MakeArgb(255, 255, 0, 0);
    } else {
        colour = GetColourValue(side);
    }
    font.SetTextColour(colour);
    font.SetBoxColour(0, 0xFFFFFF);
    font.SetBoxAlpha(0, opaque ? 255 : 32);
    font.SetBoxEnabled(0, 1);
    const float scale = kLabelScale * m_Row.scale->x;
    font.SetScale(0, scale, scale);
    font.SetKeepImages(1);
    font.DrawTextCentred(0, GetText(side), point.x, point.y);
    // The font manager is shared, so image keeping, scale and box are set back for whoever draws
    // next.
    font.SetKeepImages(0);
    font.SetScale(0, 1.0f, 1.0f);
    font.SetBoxEnabled(0, 0);
}
