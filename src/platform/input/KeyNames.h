#pragma once
// Key codes by name. Codes 0..511 are SDL scancodes (the physical key, so "1" is the
// digit of the main row and "Keypad 1" the keypad's); mouse buttons follow as keys
// "Mouse0" (left), "Mouse1" (right), "Mouse2" (middle), "Mouse3", "Mouse4", then the game
// controller's buttons as keys "Gamepad A" ... "Gamepad Dpad Right" (the names of
// GamepadMapping.h), so that data listing keys for an action can name a mouse or pad button.
#include <string>
#include <string_view>

namespace fen {

inline constexpr int kKeyNone = 0;
inline constexpr int kScancodeCount = 512;
inline constexpr int kMouseButtonCount = 5;
inline constexpr int kMouseKeyBase = kScancodeCount;
inline constexpr int kGamepadKeyBase = kMouseKeyBase + kMouseButtonCount;
inline constexpr int kGamepadKeyCount = 15;
inline constexpr int kKeyCodeCount = kGamepadKeyBase + kGamepadKeyCount;

// SDL key names ("Space", "Left Shift", "Return", "A", "F1", "1"), compared without case
// and also without spaces ("LeftShift"), plus "Mouse0".."Mouse4" and the gamepad buttons.
// Unknown names give kKeyNone.
int KeyFromName(std::string_view name);
// The name KeyFromName accepts for a code; "" for codes without one.
std::string KeyName(int code);

} // namespace fen
