/*
 * Opens an SDL window with an OpenGL context and takes both down again. Open goes through the
 * video subsystem, the driver check, the context attributes, the window and the context in that
 * order; once video is running, a failing step calls Close, which undoes whatever exists so far.
 * m_OwnsVideo records whether this object started SDL video, so that it quits only what it
 * started.
 */
#include "platform/render/GameWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace fen {

// A missing driver is refused even if the user chose one. For "dummy" the answer depends on the
// choice: with none, or an empty one, it returns the message; with "dummy" named, it returns
// empty.
std::string RefusedVideoDriver(const char* driver, const char* userChoice) {
    if (!driver)
        return "no video driver";
    const bool drawsNowhere =
        std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0;
    if (!drawsNowhere || (userChoice && *userChoice))
        return {};
    return std::string("no display: SDL found only its '") + driver + "' video driver";
}

GameWindow::~GameWindow() { Close(); }

bool GameWindow::Open(const WindowSettings& s, std::string& error) {
    const char* userDriver = std::getenv("SDL_VIDEODRIVER");
    // Without a Wayland display, probing Wayland only prints a library's complaint about
    // XDG_RUNTIME_DIR; X11 is what remains (the user's own choice always wins).
#ifndef __EMSCRIPTEN__
    if (!(userDriver && *userDriver) && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return false;
        }
        m_OwnsVideo = true;
    }
    // SDL can initialise successfully on a driver that shows nothing, so success above is not
    // enough and the chosen driver is checked.
    if (std::string refused = RefusedVideoDriver(SDL_GetCurrentVideoDriver(), userDriver); !refused.empty()) {
        error = refused;
        Close();
        return false;
    }
#ifdef __EMSCRIPTEN__
    // WebGL2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // Attributes must be set before the window is created, because SDL picks the window's pixel
    // format from them.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_Window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                s.width > 0 ? s.width : 1280, s.height > 0 ? s.height : 720, flags);
    if (!m_Window) {
        error = SDL_GetError();
        Close();
        return false;
    }
    m_Context = SDL_GL_CreateContext(m_Window);
    if (!m_Context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(m_Window, static_cast<SDL_GLContext>(m_Context));
    m_Fullscreen = s.fullscreen;
    // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
    SetVsync(s.vsync);
    return true;
}

// The context goes before its window, and video last. Clearing the handles and the flag makes a
// second call harmless, such as the destructor's after an explicit Close.
void GameWindow::Close() {
    if (m_Context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_Context));
    m_Context = nullptr;
    if (m_Window)
        SDL_DestroyWindow(m_Window);
    m_Window = nullptr;
    if (m_OwnsVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_OwnsVideo = false;
}

void GameWindow::Swap() {
    if (m_Window)
        SDL_GL_SwapWindow(m_Window);
}

void GameWindow::SetFullscreen(bool on) {
    if (!m_Window)
        return;
    // The flag follows only a successful switch, so ToggleFullscreen works from the real state.
    if (SDL_SetWindowFullscreen(m_Window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        m_Fullscreen = on;
}

void GameWindow::SetVsync(bool on) {
    // Adaptive vsync first where the driver has it, then plain.
    if (on) {
        // A nonzero result means adaptive vsync was refused.
        if (SDL_GL_SetSwapInterval(-1) != 0)
            SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
}

void GameWindow::DrawableSize(int& width, int& height) const {
    // Without a window both sizes come back as zero.
    width = height = 0;
    if (m_Window)
        SDL_GL_GetDrawableSize(m_Window, &width, &height);
}

} // namespace fen
