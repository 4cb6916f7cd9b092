#pragma once
// How SDL's game controller API reaches the input layer: each stick, trigger and button
// becomes a named axis or button that any code (or data) reads by name.
#include <cstdint>
#include <string_view>

namespace fen {

inline constexpr float kGamepadStickDeadZone = 0.15f;
inline constexpr float kGamepadTriggerDeadZone = 0.05f;

// SDL_GameControllerAxis -> "Gamepad Left X", "Gamepad Left Y", "Gamepad Right X",
// "Gamepad Right Y", "Gamepad Left Trigger", "Gamepad Right Trigger"; "" when unmapped.
std::string_view GamepadAxisName(int sdlAxis);
// SDL_GameControllerButton -> "Gamepad A" ... "Gamepad Dpad Right"; "" when unmapped.
std::string_view GamepadButtonName(int sdlButton);
// Raw SDL axis value to the named axis value: sticks -1..1 with +Y up (SDL's is down),
// triggers 0..1; a dead zone around rest, rescaled so the value still reaches 1.
float GamepadAxisValue(int sdlAxis, int16_t raw);

// The key code of a gamepad button's name (exact), or 0 (kKeyNone) for other names.
int GamepadKeyOfButton(std::string_view name);
// True for the name of a stick or trigger axis.
bool IsGamepadAxisName(std::string_view name);

int GamepadAxisCount();
int GamepadButtonCount();

} // namespace fen
