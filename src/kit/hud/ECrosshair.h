#pragma once
// The crosshair's views, point sprites and colours, shared by the HUD, the weapon sway,
// the player camera and the weapons manager.
#include <cstdint>

namespace Korvane::ECrosshair {

// Which parts of the crosshair show: the four lines, the centre point, both or none.
enum class EView : std::uint8_t { OFF = 0, Point = 1, Cross = 2, ALL = 3 };

// The centre point's sprite: a small or big dot for aiming, a hint icon over a pickup.
enum class EPointMode : std::uint8_t {
    SmallPoint = 0,
    BigPoint = 1,
    Cancel = 2,
    Hand = 3,
    Swap = 4,
    Ammo = 5,
    Health = 6
};

// Normal, or the colour shown while a live target is under the aim.
enum class EColor : std::uint8_t { Normal = 0, Damager = 1 };

} // namespace Korvane::ECrosshair
