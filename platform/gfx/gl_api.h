#pragma once
// OpenGL 3.3 core entry points, linked from libOpenGL (GLVND dispatches to whichever context is
// current, GLX or EGL). Only the device's own sources include this.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
