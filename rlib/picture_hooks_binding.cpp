/*
 * Fills g_PictureHooks with small functions that pass calls on to the engine's managers, and
 * empties it again; it also draws the loading frame. The functions look up the global manager
 * pointers at the time of the call, so one whose manager is absent does nothing, or returns -1
 * where a texture id is expected.
 */
#include "rlib/picture_hooks_binding.h"

#include "data/globals.h"
#include "data/picture_hooks.h"
#include "rlib/background_manager.h"
#include "rlib/display_device.h"
#include "rlib/input_manager.h"
#include "rlib/picture_manager.h"
#include "rlib/texture_manager.h"

uint32_t g_LoadingClearColour = 0;

void DrawLoadingFrame(float fraction) {
    if (!g_pDevice) return;
    g_pDevice->Clear(gfx::clear::Target, g_LoadingClearColour, 1.0f, 0);
    g_pDevice->BeginScene();
    if (g_pPictureManager) {
        // The fraction sets both the width on screen and the part of the picture drawn, so the bar
        // is uncovered rather than stretched: 0.25 shows a quarter of the picture over a quarter
        // of the viewport. The size must be set first, because the draw reads it from the slot.
        g_pPictureManager->SetPictureSize(kLoadingPictureSlot, fraction, 0.1f);
        g_pPictureManager->DrawPicturePart(kLoadingPictureSlot, 0, 0.8f, fraction, 0);
    }
    g_pDevice->EndScene();
    g_pDevice->Present();
}

void RegisterEnginePictureHooks() {
    g_PictureHooks.addTexture = [](const char* path, const char* creator, int line) {
        return g_pTextureManager
                   ? g_pTextureManager->AddTexture(path, creator, line, kDefaultTextureSize, kDefaultTextureSize)
                   : -1;
    };
    g_PictureHooks.releaseTexture = [](int id) {
        if (g_pTextureManager) g_pTextureManager->ReleaseTexture(id);
    };
    g_PictureHooks.loadPicture = [](int slot, const char* name, float width, float height) {
        if (g_pPictureManager) g_pPictureManager->LoadPicture(slot, name, width, height);
    };
    g_PictureHooks.freePicture = [](int slot) {
        if (g_pPictureManager) g_pPictureManager->FreePicture(slot);
    };
    g_PictureHooks.drawLoadingFrame = DrawLoadingFrame;
    g_PictureHooks.pollInput = [] {
        if (g_pInputManager) g_pInputManager->Update();
    };
    g_PictureHooks.loadBackground = [](int slot, const char* name) {
        if (g_pBackgroundManager) g_pBackgroundManager->LoadPicture(slot, name);
    };
}

// Empties just the seven entries set above; other entries of the table stay as they are.
void ClearEnginePictureHooks() {
    g_PictureHooks.addTexture = nullptr;
    g_PictureHooks.releaseTexture = nullptr;
    g_PictureHooks.loadPicture = nullptr;
    g_PictureHooks.freePicture = nullptr;
    g_PictureHooks.drawLoadingFrame = nullptr;
    g_PictureHooks.pollInput = nullptr;
    g_PictureHooks.loadBackground = nullptr;
}
