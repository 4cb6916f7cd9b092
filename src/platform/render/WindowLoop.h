#pragma once
// The desktop game's loop: a resizable window (F11 toggles fullscreen, F12 saves a
// screenshot into the data folder, the backquote key opens the developer console),
// the engine stepped at the real frame time, the simulation held while the window is
// minimised or unfocused.
#include <filesystem>
#include <string>

namespace fen {

class Engine;

struct WindowOptions {
    std::string title = "Fenlow";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // F12 writes <dataFolder>/screenshots/fenlow-<date>-<time>.png.
    std::filesystem::path dataFolder;
    // --screenshot FILE --at-frame N: written after frame N (-1: when the loop ends).
    std::string screenshot;
    int screenshotFrame = -1;
    // Stop after this many frames (-1: until quit).
    int maxFrames = -1;
    // Hold the simulation while unfocused (minimised always holds it).
    bool pauseWhenUnfocused = true;
};

// Returns the exit code: 0 after a normal quit; 1 (with a message suggesting --headless)
// when no window or OpenGL 3.3 context can be opened; 2 when a wanted screenshot failed.
int RunWindowLoop(Engine& engine, const WindowOptions& options);

} // namespace fen
