/*
 * Translates SDL controller numbers and raw readings into the names, key codes and scaled values
 * the input layer uses. The two name tables are indexed directly by SDL's enum values, so their
 * order is part of the contract. Numbers outside a table give an empty name, which callers treat
 * as unmapped.
 */
#include "platform/input/GamepadMapping.h"

#include "platform/input/KeyNames.h"

#include <SDL2/SDL_gamecontroller.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace fen {
namespace {

constexpr std::array<std::string_view, SDL_CONTROLLER_AXIS_MAX> kAxisNames = {
    "Gamepad Left X",  "Gamepad Left Y",       "Gamepad Right X",
    "Gamepad Right Y", "Gamepad Left Trigger", "Gamepad Right Trigger",
};

constexpr std::array<std::string_view, kGamepadKeyCount> kButtonNames = {
    "Gamepad A",
    "Gamepad B",
    "Gamepad X",
    "Gamepad Y",
    "Gamepad Back",
    "Gamepad Guide",
    "Gamepad Start",
    "Gamepad Left Stick",
    "Gamepad Right Stick",
    "Gamepad Left Shoulder",
    "Gamepad Right Shoulder",
    "Gamepad Dpad Up",
    "Gamepad Dpad Down",
    "Gamepad Dpad Left",
    "Gamepad Dpad Right",
};

// Pins the table's length to SDL's numbering: the Dpad Right button must be the last entry.
static_assert(kGamepadKeyCount == SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1, "one key code per mapped button");

// Subtracts the dead zone and stretches the rest, so output starts at 0 at the edge instead of
// jumping. With a zone of 0.15, an input of 0.575 gives 0.425 / 0.85 = 0.5. The zone must be below
// 1 or the division fails.
float ApplyDeadZone(float v, float deadZone) {
    const float magnitude = std::fabs(v);
    if (magnitude <= deadZone)
        return 0.0f;
    const float scaled = std::min(1.0f, (magnitude - deadZone) / (1.0f - deadZone));
    return v < 0.0f ? -scaled : scaled;
}

} // namespace

std::string_view GamepadAxisName(int sdlAxis) {
    if (sdlAxis < 0 || sdlAxis >= static_cast<int>(kAxisNames.size()))
        return {};
    return kAxisNames[static_cast<size_t>(sdlAxis)];
}

std::string_view GamepadButtonName(int sdlButton) {
    if (sdlButton < 0 || sdlButton >= static_cast<int>(kButtonNames.size()))
        return {};
    return kButtonNames[static_cast<size_t>(sdlButton)];
}

float GamepadAxisValue(int sdlAxis, int16_t raw) {
    if (sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return ApplyDeadZone(std::max(0.0f, raw / 32767.0f), kGamepadTriggerDeadZone);
    // The int16 range is lopsided, so each side has its own divisor: -32768 gives exactly -1 and
    // 32767 exactly 1.
    float v = raw < 0 ? raw / 32768.0f : raw / 32767.0f;
    if (sdlAxis == SDL_CONTROLLER_AXIS_LEFTY || sdlAxis == SDL_CONTROLLER_AXIS_RIGHTY)
        v = -v;
    return ApplyDeadZone(v, kGamepadStickDeadZone);
}

// Inverse of GamepadButtonName: the table index plus kGamepadKeyBase, so "Gamepad B" gives the
// base plus 1.
int GamepadKeyOfButton(std::string_view name) {
    for (size_t b = 0; b < kButtonNames.size(); ++b)
        if (kButtonNames[b] == name)
            return kGamepadKeyBase + static_cast<int>(b);
    return kKeyNone;
}

bool IsGamepadAxisName(std::string_view name) {
    return std::find(kAxisNames.begin(), kAxisNames.end(), name) != kAxisNames.end();
}

int GamepadAxisCount() { return static_cast<int>(kAxisNames.size()); }
int GamepadButtonCount() { return static_cast<int>(kButtonNames.size()); }

} // namespace fen
