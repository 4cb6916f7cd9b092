#pragma once
// The input layer in the frame loop: the window loop hands it SDL events, and the
// frame loop's input phase samples them, so "down this frame" holds for exactly one
// frame. Creating it also registers the input console commands.
#include "platform/core/EngineSystem.h"
#include "platform/input/InputState.h"

union SDL_Event;

namespace fen {

class InputSystem : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;

    // The system of the running engine, or null.
    static InputSystem* Current();

    InputState& state() { return m_State; }
    const InputState& state() const { return m_State; }
    // The first event shows a window loop runs: the game controller subsystem opens then,
    // so headless runs and tests never touch the joystick devices.
    void HandleSdlEvent(const SDL_Event& event);

    void OnSampleInput() override;
    void OnSceneUnloading() override;

private:
    InputState m_State;
    InputSystem* m_Previous = nullptr;
    bool m_GamepadsTried = false;
    bool m_GamepadsOpened = false;
};

// Registers the input console commands: key, mouse, axis, button, touch.
void RegisterInputCommands();
// The input layer has no components of its own; this registers its console commands.
void RegisterInputTypes();

} // namespace fen
