#pragma once
// Until the HUD lands: the crosshair's view and point modes the weapon sway names.
#include <cstdint>

namespace Korvane::ECrosshair {
enum class EView : std::uint8_t { OFF = 0, Point = 1, Cross = 2, ALL = 3 };
enum class EPointMode : std::uint8_t {
    SmallPoint = 0,
    BigPoint = 1,
    Cancel = 2,
    Hand = 3,
    Swap = 4,
    Ammo = 5,
    Health = 6
};
} // namespace Korvane::ECrosshair
