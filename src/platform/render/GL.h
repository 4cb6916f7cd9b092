#pragma once
// OpenGL 3.3 core entry points. GLVND's libOpenGL exports every core function and
// dispatches to whichever context (GLX through SDL, or EGL headless) is current.
// The browser build uses the OpenGL ES 3.0 subset the renderer keeps to (WebGL2).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
