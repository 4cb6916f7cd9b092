#pragma once
#include <cstdint>

namespace Korvane {

// What kind of hit delivered the damage; a fresh record is Unknown.
enum class EDamageType : std::uint8_t { Unknown = 0, Impact = 1, Melee = 2, Explosion = 3 };

} // namespace Korvane
