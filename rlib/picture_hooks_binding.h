#pragma once
#include <cstdint>

// Connects the loading screen, the interface resources and the gallery catalogue of the global state
// object to the texture cache, the picture table, the background pictures, the device and the input
// manager (the 3D text and the sound device register their own hooks). Start-up calls
// it once those managers exist; shutdown clears it before deleting them.
void RegisterEnginePictureHooks();
void ClearEnginePictureHooks();

// One loading frame: the bar of picture slot 8 grown to `fraction`, presented at once.
void DrawLoadingFrame(float fraction);

// The loading frame's clear colour; nothing sets it, so the frame is black.
extern uint32_t g_LoadingClearColour;
