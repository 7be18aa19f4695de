#pragma once
#include "rlib/input_text_services.h"

// The input manager's questions to the 3D text, answered by the 3D text manager; every entry filled.
// Connect it while g_pText3DManager exists (CInputManager::ConnectTextServices).
InputTextServices Text3DInputServices();
