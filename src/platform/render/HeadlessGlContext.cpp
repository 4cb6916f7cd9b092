/*
 * Opens an EGL display, preferring Mesa's surfaceless platform over the default display, then
 * creates an OpenGL 3.3 core context and binds it with no surface. Create stores each handle in
 * the object as soon as it is usable, so after a failure halfway the destructor still releases
 * what exists. MakeCurrent is both the last step of Create and the way to rebind the context
 * later; renderer() needs it to be current.
 */
#include "platform/render/HeadlessGlContext.h"

// The browser build has no windowless context: HeadlessGlContextWeb.cpp says so.
#ifndef __EMSCRIPTEN__

#include "platform/render/GL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace fen {

// The context is unbound first, because EGL puts off destroying one that is still current. The
// display goes last, since the context belongs to it.
HeadlessGlContext::~HeadlessGlContext() {
    if (m_Display) {
        eglMakeCurrent(static_cast<EGLDisplay>(m_Display), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_Context)
            eglDestroyContext(static_cast<EGLDisplay>(m_Display), static_cast<EGLContext>(m_Context));
        eglTerminate(static_cast<EGLDisplay>(m_Display));
    }
}

bool HeadlessGlContext::Create(std::string& error) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = EGL_NO_DISPLAY;
    if (getPlatformDisplay)
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY) {
        error = "no EGL display";
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = "EGL could not be initialised";
        return false;
    }
    // Stored only once initialised: the destructor takes a non-null display as one it has to
    // terminate.
    m_Display = display;
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL has no desktop OpenGL";
        return false;
    }
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, configAttribs, &config, 1, &count);
    const EGLint contextAttribs[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // When no config matches, count stays 0 and the context is requested without one, which needs
    // a driver with the no-config extension.
    EGLContext context =
        eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        error = "EGL could not create an OpenGL 3.3 core context";
        return false;
    }
    m_Context = context;
    if (!MakeCurrent()) {
        error = "EGL could not make the context current without a surface";
        return false;
    }
    return true;
}

bool HeadlessGlContext::MakeCurrent() {
    return m_Context && eglMakeCurrent(static_cast<EGLDisplay>(m_Display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                                       static_cast<EGLContext>(m_Context)) == EGL_TRUE;
}

std::string HeadlessGlContext::renderer() const {
    const GLubyte* s = glGetString(GL_RENDERER);
    return s ? reinterpret_cast<const char*>(s) : "";
}

} // namespace fen

#endif
