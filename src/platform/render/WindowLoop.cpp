/*
 * Runs the desktop game from opening the window to the exit code. Each pass drains the SDL events,
 * decides whether the game is held, measures the frame time, steps the engine, then presents and
 * swaps. The console sees events before the game does and, while open, stops game time without
 * stopping frames. The render system owns the backend and calls an overlay that refers to locals
 * of the loop, so both are taken away before the window closes.
 */
#include "platform/render/WindowLoop.h"

// The browser drives its frames itself: WebWindowLoop.cpp.
#ifndef __EMSCRIPTEN__

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/render/ConsoleOverlay.h"
#include "platform/input/InputSystem.h"
#include "platform/render/GameWindow.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/UiDrawList.h"
#include "platform/storage/Settings.h"

#include <SDL.h>

#include <ctime>
#include <iostream>

namespace fen {

namespace {

// Builds an unused file name in the screenshots folder, creating the folder if needed. A failure
// to create it is ignored here and left to show when the file is written.
std::filesystem::path ScreenshotPath(const std::filesystem::path& dataFolder) {
    std::filesystem::path dir = (dataFolder.empty() ? std::filesystem::current_path() : dataFolder) / "screenshots";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::time_t now = std::time(nullptr);
    char stamp[32] = {};
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", std::localtime(&now));
    std::filesystem::path p = dir / (std::string("fenlow-") + stamp + ".png");
    // The stamp counts whole seconds, so a second shot within one second gets the suffix -2, the
    // next -3.
    for (int i = 2; std::filesystem::exists(p); ++i)
        p = dir / (std::string("fenlow-") + stamp + "-" + std::to_string(i) + ".png");
    return p;
}

// Passes on both the drawable size in pixels and the window size in SDL's units. They differ on
// high-density displays, for example 2560x1440 pixels for a 1280x720 window. Without an input
// system this does nothing.
void FeedScreenSize(const GameWindow& window) {
    int w = 0, h = 0, ww = 0, wh = 0;
    window.DrawableSize(w, h);
    SDL_GetWindowSize(window.sdl(), &ww, &wh);
    if (InputSystem* input = InputSystem::Current())
        input->state().SetScreenSize(glm::vec2(static_cast<float>(w), static_cast<float>(h)),
                                     glm::vec2(static_cast<float>(ww), static_cast<float>(wh)));
}

// Shown once, for a while, when the stored settings stop reaching the disk.
constexpr double kUnsavedNoticeSeconds = 10.0;
constexpr const char* kUnsavedNotice = "Progress is not being saved: the game cannot write its stored settings.";

void DrawUnsavedNotice(UiDrawList& out, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float strip = 34.0f;
    // y runs down, so the strip starts at height - 34: at height 720 it covers 686 to 720.
    out.AddRect({0.0f, h - strip, w, strip}, {0.45f, 0.08f, 0.06f, 0.9f});
    out.AddText({10.0f, h - strip, w - 20.0f, strip}, kUnsavedNotice, 18.0f, {1.0f, 0.95f, 0.9f, 1.0f},
                ETextAlign::Center, ETextVAlign::Middle);
}

} // namespace

int RunWindowLoop(Engine& engine, const WindowOptions& o) {
    WindowSettings ws;
    ws.title = o.title;
    ws.width = o.width;
    ws.height = o.height;
    ws.fullscreen = o.fullscreen;
    ws.vsync = o.vsync;
    GameWindow window;
    std::string error;
    if (!window.Open(ws, error)) {
        std::cerr << "Cannot open the game window (" << error << ").\n"
                  << "Run with --headless to play without a window.\n";
        return 1;
    }
    auto gl = std::make_unique<GlRenderBackend>();
    if (!gl->Init(error)) {
        std::cerr << "The window has no usable OpenGL 3.3 (" << error << ").\n"
                  << "Run with --headless to play without a window.\n";
        return 1;
    }
    // Ownership moves to the render system below; this pointer stays valid for Present until
    // SetBackend(nullptr) after the loop.
    GlRenderBackend* backend = gl.get();
    RenderSystem& rs = RenderSystem::Ensure(engine);
    rs.SetBackend(std::move(gl));
    FeedScreenSize(window);
    ConsoleOverlay console;
    // Real seconds the unsaved-progress notice has been up; negative until it is first needed.
    double unsavedShown = -1.0;
    // The console is drawn last and so covers the notice. The lambda refers to both locals, which
    // must outlive the overlay.
    rs.SetTopOverlay([&console, &unsavedShown](UiDrawList& out, int w, int h) {
        if (unsavedShown >= 0.0 && unsavedShown < kUnsavedNoticeSeconds)
            DrawUnsavedNotice(out, w, h);
        console.Draw(out, w, h);
    });

    bool minimised = false, focused = true, running = true, screenshotFailed = false;
    bool screenshotPending = !o.screenshot.empty();
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    int frames = 0;
    // A quit requested during Step still lets that frame be presented, as the request is checked
    // only here.
    while (running && !engine.quitRequested()) {
        bool resumed = false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // What the console takes stays out of the game; the window's own keys below work either way.
            // While the console is open the game is paused and gets no presses either.
            if (!console.HandleEvent(e) && !console.open())
                if (InputSystem* input = InputSystem::Current())
                    input->HandleSdlEvent(e);
            // Key repeats are ignored, so holding F11 toggles once and holding F12 saves one
            // picture.
            if (e.type == SDL_QUIT) {
                running = false;
            } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
                window.ToggleFullscreen();
            } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F12) {
                rs.SaveScreenshot(ScreenshotPath(o.dataFolder).string());
            } else if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: minimised = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    // Set only on a real return from the minimised state, and kept if a later
                    // event in the same batch would not set it.
                    resumed = resumed || minimised;
                    minimised = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST: focused = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    resumed = resumed || !focused;
                    focused = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: FeedScreenSize(window); break;
                default: break;
                }
            }
        }
        if (!running)
            break;
        bool held = minimised || (o.pauseWhenUnfocused && !focused);
        if (held) {
            // Nothing advances; the clock restarts on return so the next frame is an ordinary one.
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(freq));
        last = now;
        // The clock was restarted while held, so the measured time would be close to zero; a
        // nominal 60th of a second replaces it.
        if (resumed)
            dt = 1.0f / 60.0f;
        // The open console holds the game: frames still run (and draw) but no time passes.
        if (console.open())
            dt = 0.0f;

        int w = 0, h = 0;
        // Read afresh for each frame and set before Step, so a resize takes effect in the frame
        // about to be drawn.
        window.DrawableSize(w, h);
        rs.SetTargetSize(w, h);
        // The counter goes from -1 to 0 at the first failed save and then only grows, so the
        // notice appears once per run. An open console makes dt zero and so pauses its ten
        // seconds.
        if (unsavedShown >= 0.0)
            unsavedShown += dt;
        else if (engine.settings().unsaved())
            unsavedShown = 0.0;
        engine.Step(dt);
        backend->Present(w, h);
        window.Swap();
        ++frames;

        // frames already counts the frame just presented: a value of 3 saves after the third. Held
        // passes are not counted.
        if (screenshotPending && (o.screenshotFrame < 0 ? false : frames >= o.screenshotFrame)) {
            screenshotPending = false;
            screenshotFailed = !rs.SaveScreenshot(o.screenshot);
        }
        if (o.maxFrames >= 0 && frames >= o.maxFrames)
            running = false;
    }
    // Covers both a negative frame number and a loop that ended early, such as frame 100 wanted
    // but maxFrames 50.
    if (screenshotPending)
        screenshotFailed = !rs.SaveScreenshot(o.screenshot);
    // Dropped while the console and the counter it refers to still exist.
    rs.SetTopOverlay(nullptr);
    // The GL objects go while the window's context still exists.
    rs.SetBackend(nullptr);
    window.Close();
    // Only the screenshot asked for in the options affects the exit code; a failed F12 picture
    // does not.
    return screenshotFailed ? 2 : 0;
}

} // namespace fen

#endif
