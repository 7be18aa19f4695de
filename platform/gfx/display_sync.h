#pragma once

namespace gfx {

// Asks the window system of the current GL context to present one frame per display refresh, so that
// per-frame speeds match the display. False when it does not offer that; the caller then paces its
// frames itself.
bool SyncPresentToDisplay();

// Whether a space-separated extension list names `name` as a whole word.
bool HasExtension(const char* list, const char* name);

}  // namespace gfx
