/*
 * Keeps a fixed table of pictures, each a texture id with a short name, and draws them through the
 * draw manager. InitManager has to run first: it stores both managers and marks the slots empty.
 * Loading fills a slot, drawing reads it and releasing hands the texture back, with an id of -1 as
 * the one sign of emptiness.
 */
#include "rlib/background_manager.h"

#include <string>

#include "data/globals.h"
#include "rlib/draw_manager.h"
#include "rlib/name_tail.h"
#include "rlib/texture_manager.h"

CBackgroundManager* g_pBackgroundManager = nullptr;

int CBackgroundManager::InitManager(CTextureManager* textures, CDrawManager* draw) {
    m_pTextureManager = textures;
    m_pDrawManager = draw;
    // The member initialiser leaves the ids at 0, which would pass for a loaded picture, so they
    // become -1 here.
    for (BackgroundSlot& slot : m_Slots) {
        slot.textureId = -1;
        slot.szName[0] = 0;
    }
    return 0;
}

int CBackgroundManager::LoadPicture(int slot, const char* name) {
    if (!ValidSlot(slot) || !name || !m_pTextureManager) return 0;
    const std::string path = std::string(g_Globals.GetBackgroundFolder()) + name;
    // A slot loaded twice keeps no hold on its earlier picture; only slot 18 is ever loaded, once.
    m_Slots[slot].textureId =
        m_pTextureManager->AddTexture(path.c_str(), __FILE__, __LINE__, kDefaultTextureSize, kDefaultTextureSize);
    CopyNameTail(m_Slots[slot].szName, kBackgroundNameWidth, name);
    return 0;
}

int CBackgroundManager::ReleasePicture(int slot) {
    if (!ValidSlot(slot) || m_Slots[slot].textureId == -1) return -1;
    if (m_pTextureManager) m_pTextureManager->ReleaseTexture(m_Slots[slot].textureId);
    // A second release now returns -1 and leaves the texture manager alone; the name stays
    // readable.
    m_Slots[slot].textureId = -1;
    return 0;
}

void CBackgroundManager::ReleaseAllPictures() {
    for (int slot = 0; slot < kBackgroundSlots; ++slot) ReleasePicture(slot);
}

void CBackgroundManager::DrawPicture(int slot) {
    if (!ValidSlot(slot) || m_Slots[slot].textureId == -1 || !m_pDrawManager) return;
    m_pDrawManager->DrawSprite(m_Slots[slot].textureId, 0, 0, 1.0f, 1.0f, false, 0, 0);
}

int CBackgroundManager::GetTextureId(int slot) const { return ValidSlot(slot) ? m_Slots[slot].textureId : -1; }
const char* CBackgroundManager::GetName(int slot) const { return ValidSlot(slot) ? m_Slots[slot].szName : ""; }
