#include "platform/input/InputSystem.h"

#include "platform/base/Log.h"

#include <SDL2/SDL.h>

#include <string>

namespace fen {
namespace {
InputSystem* s_Current = nullptr;
}

InputSystem::InputSystem() : m_Previous(s_Current) {
    s_Current = this;
    RegisterInputCommands();
}

InputSystem::~InputSystem() {
    // Set only when this object started the subsystem, so one started elsewhere stays up.
    // Controllers close first, while SDL can still take their handles.
    if (m_GamepadsOpened) {
        m_State.CloseControllers();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    if (s_Current == this)
        s_Current = m_Previous;
}

InputSystem* InputSystem::Current() { return s_Current; }

void InputSystem::HandleSdlEvent(const SDL_Event& event) {
    if (!m_GamepadsTried) {
        m_GamepadsTried = true;
        if (SDL_WasInit(SDL_INIT_VIDEO) && !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
                m_GamepadsOpened = true;
            else
                Log::Warning(std::string("Input: no game controller support: ") + SDL_GetError());
        }
#ifndef __EMSCRIPTEN__
        // Touch controls are sized in density-independent pixels. (In the browser the page's
        // loop sets the density every frame: SDL there counts a CSS pixel as 1/96 inch.)
        float dpi = 0.0f;
        if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f)
            m_State.screenDpi(dpi);
#endif
    }
    m_State.HandleSdlEvent(event);
}

void InputSystem::OnSampleInput() {
    m_State.Sample();
    // Follows Sample() so cursor changes made by sample hooks apply this frame.
    m_State.ApplyCursorToSdl();
}

void InputSystem::OnSceneUnloading() {
    // Script-set axes and buttons belong to the scene that used them; keys stay held.
    m_State.cursorLockState(ECursorLockMode::None);
    m_State.cursorVisible(true);
}

void RegisterInputTypes() { RegisterInputCommands(); }

} // namespace fen
