#include "platform/render/WindowLoop.h"

// The browser build's loop: the page calls one frame per display refresh, so nothing
// here blocks. The canvas follows the size the page gives it (the whole screen).
#ifdef __EMSCRIPTEN__

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/GameWindow.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/RenderSystem.h"

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <iostream>
#include <memory>

namespace fen {

namespace {

struct WebLoop {
    Engine* engine = nullptr;
    WindowOptions options;
    GameWindow window;
    GlRenderBackend* backend = nullptr;
    double last = 0.0;
    int frames = 0;
    bool hidden = false;
    int coarsePointer = -1; // not yet asked
};

// Drawing-buffer pixels per inch. A phone's browser makes one CSS pixel one
// density-independent pixel (1/160 inch: Android's device pixel ratio is its density over
// 160), a desktop's makes it 1/96 inch; a fine or coarse pointer tells them apart. The
// device pixel ratio is read every frame: it changes with the page's zoom and the screen.
float PageDpi(WebLoop& loop) {
    if (loop.coarsePointer < 0)
        loop.coarsePointer = EM_ASM_INT({ return window.matchMedia("(pointer: coarse)").matches ? 1 : 0; });
    const double ratio = emscripten_get_device_pixel_ratio();
    return static_cast<float>((ratio > 0.0 ? ratio : 1.0) * (loop.coarsePointer ? 160.0 : 96.0));
}

// The canvas's size on the page in CSS pixels; the window (and so the drawing buffer) follows it.
void FollowPageSize(WebLoop& loop) {
    double cssW = 0.0, cssH = 0.0;
    if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS || cssW < 1.0 ||
        cssH < 1.0)
        return;
    int w = static_cast<int>(std::lround(cssW)), h = static_cast<int>(std::lround(cssH));
    int ww = 0, wh = 0;
    SDL_GetWindowSize(loop.window.sdl(), &ww, &wh);
    if (w != ww || h != wh)
        SDL_SetWindowSize(loop.window.sdl(), w, h);
    int dw = 0, dh = 0;
    loop.window.DrawableSize(dw, dh);
    if (InputSystem* input = InputSystem::Current()) {
        input->state().SetScreenSize(glm::vec2(static_cast<float>(dw), static_cast<float>(dh)),
                                     glm::vec2(static_cast<float>(w), static_cast<float>(h)));
        input->state().screenDpi(PageDpi(loop));
    }
}

void Frame(void* arg) {
    WebLoop& loop = *static_cast<WebLoop*>(arg);
    Engine& engine = *loop.engine;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (InputSystem* input = InputSystem::Current())
            input->HandleSdlEvent(e);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_HIDDEN)
            loop.hidden = true;
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SHOWN)
            loop.hidden = false;
    }
    double now = emscripten_get_now();
    float dt = static_cast<float>((now - loop.last) / 1000.0);
    loop.last = now;
    // A tab in the background gets no frames; the first one back is an ordinary frame.
    if (dt <= 0.0f || dt > 0.5f)
        dt = 1.0f / 60.0f;
    FollowPageSize(loop);
    int w = 0, h = 0;
    loop.window.DrawableSize(w, h);
    RenderSystem& rs = RenderSystem::Ensure(engine);
    rs.SetTargetSize(w, h);
    engine.Step(dt);
    loop.backend->Present(w, h);
    ++loop.frames;
    if (engine.quitRequested()) {
        // A page cannot close itself: the game stops and the last frame stays.
        emscripten_cancel_main_loop();
        Log::Normal("The game has quit");
    }
}

} // namespace

int RunWindowLoop(Engine& engine, const WindowOptions& o) {
    // Lives as long as the page: the browser calls Frame after this function has returned.
    static std::unique_ptr<WebLoop> loop;
    loop = std::make_unique<WebLoop>();
    loop->engine = &engine;
    loop->options = o;
    WindowSettings ws;
    ws.title = o.title;
    ws.width = o.width;
    ws.height = o.height;
    ws.vsync = true;
    std::string error;
    if (!loop->window.Open(ws, error)) {
        std::cerr << "Cannot open the game's canvas (" << error << ").\n";
        return 1;
    }
    auto gl = std::make_unique<GlRenderBackend>();
    if (!gl->Init(error)) {
        std::cerr << "The browser has no usable WebGL2 (" << error << ").\n";
        return 1;
    }
    loop->backend = gl.get();
    RenderSystem::Ensure(engine).SetBackend(std::move(gl));
    FollowPageSize(*loop);
    loop->last = emscripten_get_now();
    // Never returns: the caller's stack (and the engine on it) stays as it is while the page runs.
    emscripten_set_main_loop_arg(Frame, loop.get(), 0, 1);
    return 0;
}

} // namespace fen

#endif
