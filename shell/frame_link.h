#pragma once
#include "screens/frame_services.h"

// The main frame's services for the screens, every entry filled, each reaching the one main frame while
// it exists. Start-up hands the table over (ConnectFrameServices) once the frame's content is made.
FrameServices ShellFrameServices();
