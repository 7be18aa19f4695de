#pragma once
#include <string>

#include "platform/image/picture.h"

namespace pictures {

class FontFace;

// The interface pictures we draw by code. Each is deterministic for its size.
image::Picture DrawMenuBackdrop(int width, int height);   // a calm dusk over hills and a lake
image::Picture DrawLoadingBar(int width, int height);     // the bar that grows across the loading screen
image::Picture DrawScrollThumb(int width, int height, bool warm);  // a pill with grip lines, alpha outside
image::Picture DrawKeyCap(int width, int height, const std::string& label, bool enterArrow, const FontFace& font);
image::Picture DrawEarthMap(int width, int height);       // an equirectangular planet for the globes
image::Picture DrawLakeBackdrop(int width, int height);   // mountains over still water

}  // namespace pictures
