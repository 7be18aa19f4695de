#pragma once
#include "screens/screen_types.h"

// The start of a scene screen's frame: the camera's transforms, then the lights placed at the camera for
// the screen and applied.
void ApplyCameraAndLights(ScreenId screen);
