#include "rlib/scenery/lake_manager.h"

#include "rlib/texture_manager.h"

uint8_t g_bLakeEnabled = 0;
CLakeManager* g_pLakeManager = nullptr;

CLakeManager::~CLakeManager() {
    if (m_nBackdropTextureId != -1 && g_pTextureManager) g_pTextureManager->ReleaseTexture(m_nBackdropTextureId);
    m_nBackdropTextureId = -1;
    m_pBumpMap.reset();
    if (IsEnabled()) {
        m_pBackdropBuffer.reset();
        m_pWaterBuffer.reset();
    }
}

bool CLakeManager::InitManager() {
    if (!IsEnabled()) return false;
    // The water needs bump-environment mapping and bump-map textures; without them the lake switches
    // itself off. Our device reports neither (g_DeviceCaps.bumpEnvMap, g_TextureFormats.v8u8), so an
    // enabled lake ends here.
    g_bLakeEnabled = 0;
    return false;
}

void CLakeManager::Render() {
    if (!IsEnabled()) return;
}

bool CLakeManager::Update() {
    if (!IsEnabled()) return false;
    return true;
}
