#pragma once
#include <cstdint>

namespace Korvane {

// The four volume levels; each drives the mixer parameter "<member name>Volume".
enum class EVolumeType : std::uint8_t { Master = 0, Music = 1, SFX = 2, Voice = 3 };

} // namespace Korvane
