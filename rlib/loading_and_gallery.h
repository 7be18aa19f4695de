#pragma once
#include <cstdint>

// The loading screen and the gallery catalogue are members of the global state object (data/globals.h),
// defined in rlib/loading_and_gallery.cpp. What they share beside those members:

// One loading frame: the bar of picture slot 8 grown to `fraction`, presented at once.
void DrawLoadingFrame(float fraction);

// The loading frame's clear colour; nothing sets it, so the frame is black.
extern uint32_t g_LoadingClearColour;
