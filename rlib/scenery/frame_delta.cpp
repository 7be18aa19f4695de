/*
 * Gives the scenery a finite, non-negative frame time, 0 while g_pTimer is null.
 */
#include "rlib/scenery/frame_delta.h"

#include "rlib/timer.h"

float SceneryFrameDelta() { return g_pTimer ? UsableFrameDelta(g_pTimer->GetFrameDelta()) : 0.0f; }
