/*
 * Holds one trimmed text, notes whether it contains a space, and measures and draws it through the
 * shared font manager at the current scale.
 */
#include "mindmap/text_mesh.h"

#include "data/wide_text.h"
#include "rlib/display_device.h"
#include "rlib/mesh_font_manager.h"

bool CTextMesh::Create(const char16_t* text, int, int, int) {
    WideCopy(m_szText, kTextMeshLength + 1, text ? text : u"");
    // Trimming precedes the space scan, so "go " is no phrase while "go on" is one.
    TrimTrailingWhitespace(m_szText);
    m_bPhrase = 0;
    for (const char16_t* p = m_szText; *p; ++p) {
        if (*p == u' ') m_bPhrase = 1;
    }
    // Also measures the box, so the text must already be stored.
    SetScale(0.5f, 0.5f, 0.5f);
    return true;
}

bool CTextMesh::Render(int flag) {
    if (flag != 1 || !g_pMeshFontManager || !g_pDevice) return true;
    // With the depth test off, the text shows over whatever was drawn before it.
    g_pDevice->SetRenderState(gfx::RenderState::ZEnable, 0u);
    g_pMeshFontManager->DrawText(m_szText, m_fScale[0], m_fScale[1], m_fScale[2]);
    g_pDevice->SetRenderState(gfx::RenderState::ZEnable, 1u);
    return true;
}

void CTextMesh::SetScale(float x, float y, float z) {
    m_fScale[0] = x;
    m_fScale[1] = y;
    m_fScale[2] = z;
    UpdateBounds();
}

void CTextMesh::UpdateBounds() {
    float min[3] = {0, 0, 0}, max[3] = {0, 0, 0};
    if (g_pMeshFontManager) g_pMeshFontManager->MeasureText(m_szText, min, max, m_fScale[0], m_fScale[1], m_fScale[2]);
    SetBounds(min[0], min[1], min[2], max[0], max[1], max[2]);
}
