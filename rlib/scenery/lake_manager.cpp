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
    // The water needs bump-environment mapping, which our device does not offer: the lake switches
    // itself off, as it would on any device without it.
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
