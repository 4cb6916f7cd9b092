#pragma once
#include <cstdint>

namespace Korvane {

// Armour class of a damageable object; each has a hardness factor on incoming damage.
enum class EArmorType : std::uint8_t { None = 0, Lite = 1, Medium = 2, Heavy = 3, Ultra = 4 };

} // namespace Korvane
