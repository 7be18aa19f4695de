/*
 * Passes entry, drawing and per-frame updates on to the scenery managers, skipping those that are
 * null. Small predicates hold the differences between screens, so a screen only hands over its id.
 * The cloud mode outlasts a single call: drawing can switch raw mode on, and only entering a
 * screen switches it off.
 */
#include "screens/scene_scenery.h"

#include "rlib/light_manager.h"
#include "rlib/scenery/cloud_manager.h"
#include "rlib/scenery/globe_manager.h"
#include "rlib/scenery/horizon_manager.h"
#include "rlib/scenery/lake_manager.h"
#include "rlib/scenery/skydome_manager.h"
#include "rlib/scenery/terrain_manager.h"

namespace {

constexpr int kGlobeOrder[] = {3, 1, 2, 0};

bool DrawsGlobes(ScreenId screen) { return screen != kListenScreenId && screen != kSpellWordsScreenId; }
bool HasLake(ScreenId screen) { return screen == kEditMindmapScreenId; }
bool UsesRawClouds(ScreenId screen) { return screen == kSpellWordsScreenId || screen == kSentenceBuildingScreenId; }

}  // namespace

void EnterSceneScenery(ScreenId screen) {
    if (g_pGlobeManager) {
        for (int globe : kGlobeOrder) g_pGlobeManager->SetVisible(globe, true);
    }
    // Ends a raw mode left on by the screen before. Sentence Building also gets mode 0 here and
    // goes back to 1 at its first RenderSceneScenery.
    if (g_pCloudManager && screen != kSpellWordsScreenId) g_pCloudManager->SetRawMode(0);
    if (g_pHorizonManager) {
        g_pHorizonManager->SetKind(2);
        g_pHorizonManager->Regenerate();
    }
    if (g_pTerrainManager) {
        g_pTerrainManager->SetKind(1);
        g_pTerrainManager->Regenerate();
    }
}

void RenderSceneScenery(ScreenId screen) {
    if (g_pLightManager) {
        g_pLightManager->PlaceAtCamera(screen);
        g_pLightManager->Apply();
    }
    if (g_pCloudManager && UsesRawClouds(screen)) g_pCloudManager->SetRawMode(1);
    if (g_pSkydomeManager) g_pSkydomeManager->Render();
    if (g_pGlobeManager && DrawsGlobes(screen)) g_pGlobeManager->Render();
    if (g_pLakeManager && HasLake(screen)) g_pLakeManager->Render();
    if (g_pHorizonManager) g_pHorizonManager->Render();
    if (g_pTerrainManager) g_pTerrainManager->Render();
}

void UpdateSceneScenery(ScreenId screen) {
    if (g_pCloudManager) g_pCloudManager->Update();
    if (g_pHorizonManager) g_pHorizonManager->Update();
    if (g_pTerrainManager) g_pTerrainManager->Update();
    if (g_pSkydomeManager) g_pSkydomeManager->Update();
    if (g_pLakeManager && HasLake(screen)) g_pLakeManager->Update();
    // The globes are updated even on the screens where DrawsGlobes keeps them from being drawn,
    // whereas the lake is updated only where it is drawn.
    if (g_pGlobeManager) g_pGlobeManager->Update();
}

void UpdateMenuScenery() {
    if (g_pCloudManager) g_pCloudManager->Update();
    if (g_pSkydomeManager) g_pSkydomeManager->Update();
    if (g_pGlobeManager) g_pGlobeManager->Update();
}
