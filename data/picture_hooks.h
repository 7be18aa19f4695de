#pragma once
#include <functional>

// How the loading screen, the interface resources and the gallery catalogue reach the engine and the sound
// device. Those live in folders above the learning data, so the engine registers what it offers once its
// managers exist (and clears it at shutdown); an unset hook is skipped, and an unset addTexture loads
// nothing.
//
//   texture cache    addTexture: a picture file by path at its own size, its id or -1;
//                    releaseTexture: gives back one reference
//   picture table    loadPicture, freePicture: a slot of the interface picture table (file name in the
//                    interface picture folder, size in viewport fractions)
//   loading frame    drawLoadingFrame: clears the target, draws the bar picture of slot 8 grown to the
//                    fraction at 80% of the height and presents; pollInput: one input update
//   3D text          showText: a line of 3D text, centred, tilted towards the viewer, in one colour state
//   backgrounds      loadBackground: a background slot from a file of the common folder
//   sound            loadSound: a wave file of the sounds folder, by name, into a sound slot
//                    (CAudioManager::LoadWave); setSoundVolume: a slot's volume (CAudioManager::SetVolume)
struct PictureHooks {
    std::function<int(const char* path, const char* creator, int line)> addTexture;
    std::function<void(int id)> releaseTexture;
    std::function<void(int slot, const char* name, float width, float height)> loadPicture;
    std::function<void(int slot)> freePicture;
    std::function<void(float fraction)> drawLoadingFrame;
    std::function<void()> pollInput;
    std::function<void(int line, const char16_t* text, int colourState)> showText;
    std::function<void(int slot, const char* name)> loadBackground;
    std::function<void(int slot, const char* name)> loadSound;
    std::function<void(int slot, float volume)> setSoundVolume;
};

extern PictureHooks g_PictureHooks;
