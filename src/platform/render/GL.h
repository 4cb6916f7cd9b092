#pragma once
// OpenGL 3.3 core entry points. GLVND's libOpenGL exports every core function and
// dispatches to whichever context (GLX through SDL, or EGL headless) is current.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
