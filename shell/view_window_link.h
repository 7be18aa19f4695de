#pragma once
#include "rlib/view_window_services.h"

class CSceneView;

// The display layer's window services on the scene view, every entry filled.
ViewWindowServices SceneViewWindowServices(CSceneView* view);
