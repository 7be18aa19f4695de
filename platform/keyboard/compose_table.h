#pragma once
#include <xkbcommon/xkbcommon-compose.h>

namespace keyboard {

// The compose table for dead keys: the locale's table of the system (a UTF-8 locale from the environment,
// else C.UTF-8, else en_US.UTF-8), or, where the system has none, a small built-in table of the accents
// of the western European layouts. Null only when even the built-in table cannot be compiled.
xkb_compose_table* LoadComposeTable(xkb_context* context);

// The built-in table alone (used when no system table is found, and by the tests).
xkb_compose_table* LoadBuiltInComposeTable(xkb_context* context);

}  // namespace keyboard
