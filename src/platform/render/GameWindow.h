#pragma once
// The SDL window with its OpenGL 3.3 core context.
#include <string>

struct SDL_Window;

namespace fen {

struct WindowSettings {
    std::string title = "Fenlow";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

// Why a window on this SDL video driver is refused, or empty when it is fine: the drivers
// that draw nowhere ("offscreen", "dummy") are what SDL falls back to without a display,
// and a window nobody sees must not run for ever; they are taken only when the user
// named one in SDL_VIDEODRIVER.
std::string RefusedVideoDriver(const char* driver, const char* userChoice);

class GameWindow {
public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window; false with SDL's reason in error.
    bool Open(const WindowSettings& settings, std::string& error);
    void Close();
    void Swap();
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!m_Fullscreen); }
    void SetVsync(bool on);
    bool fullscreen() const { return m_Fullscreen; }
    // Size in drawable pixels (may differ from window units on high-density screens).
    void DrawableSize(int& width, int& height) const;
    SDL_Window* sdl() const { return m_Window; }

private:
    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    bool m_Fullscreen = false;
    bool m_OwnsVideo = false;
};

} // namespace fen
