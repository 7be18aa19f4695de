/*
 * Keeps a table of interface pictures, where a slot joins a texture id to a size and the place of
 * its last draw. Init must run before anything else, since an id of -1 is what marks a slot as
 * empty. Loading fills a slot, drawing goes through the draw manager and notes the position, and
 * GetPictureRect answers from that note. Calls on an empty or out-of-range slot are mostly
 * ignored.
 */
#include "rlib/picture_manager.h"

#include <string>

#include "data/globals.h"
#include "rlib/background_manager.h"
#include "rlib/draw_manager.h"
#include "rlib/name_tail.h"
#include "rlib/texture_manager.h"

CPictureManager* g_pPictureManager = nullptr;

void CPictureManager::Init() {
    for (PictureSlot& slot : m_Slots) {
        slot.textureId = -1;
        slot.width = slot.height = 0.1f;
        slot.szName[0] = 0;
        // Both coordinates at -1 mean "not drawn yet", which GetPictureRect tests.
        slot.x = slot.y = -1;
    }
}

void CPictureManager::LoadPicture(int slot, const char* name, float width, float height) {
    if (slot < 0 || slot >= kPictureSlots || !name) return;
    const std::string path = std::string(g_Globals.GetInterfacePictureFolder()) + name;
    PictureSlot& s = m_Slots[slot];
    // Without a texture manager the id becomes -1, so the slot counts as empty although its size
    // and name are filled in.
    s.textureId = g_pTextureManager ? g_pTextureManager->AddTexture(path.c_str(), __FILE__, __LINE__,
                                                                     kDefaultTextureSize, kDefaultTextureSize)
                                    : -1;
    s.width = width;
    s.height = height;
    CopyNameTail(s.szName, kPictureNameWidth, name);
}

// Only the id is reset; the size, name and last position stay in the slot.
int CPictureManager::FreePicture(int slot) {
    if (!Loaded(slot)) return -1;
    if (g_pTextureManager) g_pTextureManager->ReleaseTexture(m_Slots[slot].textureId);
    m_Slots[slot].textureId = -1;
    return 0;
}

void CPictureManager::SetPictureSize(int slot, float width, float height) {
    if (!Loaded(slot)) return;
    m_Slots[slot].width = width;
    m_Slots[slot].height = height;
}

void CPictureManager::DrawPicture(int slot, float x, float y, uint32_t colour) {
    if (!Loaded(slot) || !g_pDrawManager) return;
    PictureSlot& s = m_Slots[slot];
    s.x = x;
    s.y = y;
    g_pDrawManager->SetSpriteAlpha(colour);
    g_pDrawManager->DrawSprite(s.textureId, x, y, s.width, s.height, false, 0, 0);
    // The sprite alpha is state of the draw manager, so it goes back to 0 to keep this colour out
    // of later sprites.
    g_pDrawManager->SetSpriteAlpha(0);
}

// Only the horizontal share varies; the vertical one is fixed at 1. The slot's width is not
// reduced by the fraction, so the caller sets a matching size.
void CPictureManager::DrawPicturePart(int slot, float x, float y, float fraction, uint32_t colour) {
    if (!Loaded(slot) || !g_pDrawManager) return;
    PictureSlot& s = m_Slots[slot];
    s.x = x;
    s.y = y;
    g_pDrawManager->SetSpriteAlpha(colour);
    g_pDrawManager->DrawSpriteUV(s.textureId, x, y, s.width, s.height, fraction, 1.0f, false, 0, 0);
    g_pDrawManager->SetSpriteAlpha(0);
}

void CPictureManager::DrawPictureCentred(int slot) {
    if (!Loaded(slot)) return;
    // Sizes are fractions of the viewport, so a width of 0.5 starts at 0.25 and leaves the same
    // margin on both sides.
    DrawPicture(slot, (1 - m_Slots[slot].width) / 2, (1 - m_Slots[slot].height) / 2, 0);
}

void CPictureManager::DrawPictureFramed(int slot, float x, float y, uint32_t frameRgb) {
    if (!Loaded(slot) || !g_pDrawManager) return;
    PictureSlot& s = m_Slots[slot];
    s.x = x;
    s.y = y;
    g_pDrawManager->DrawSprite(s.textureId, x, y, s.width, s.height, true, frameRgb, 255);
}

// Combines the last drawn position with the present size, so a SetPictureSize after the draw
// already shows here. Drawn at x 0.2 with width 0.5, the right edge is 0.7. On -1, `out` is left
// untouched.
int CPictureManager::GetPictureRect(int slot, ScreenRect* out) const {
    if (slot < 0 || slot >= kPictureSlots || !out) return -1;
    const PictureSlot& s = m_Slots[slot];
    if (s.x == -1 && s.y == -1) return -1;
    out->top = s.y;
    out->left = s.x;
    out->bottom = s.y + s.height;
    out->right = s.x + s.width;
    return 0;
}

gfx::Texture* CPictureManager::GetPictureTexture(int slot) const {
    return Loaded(slot) && g_pTextureManager ? g_pTextureManager->GetTexture(m_Slots[slot].textureId) : nullptr;
}
