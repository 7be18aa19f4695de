#pragma once
#include <xkbcommon/xkbcommon.h>

namespace keyboard {

// The spacing accent shown for a dead key ("´" for dead_acute), or 0 when the keysym is no dead key.
char16_t SpacingAccent(xkb_keysym_t keysym);

}  // namespace keyboard
