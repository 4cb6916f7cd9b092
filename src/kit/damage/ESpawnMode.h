#pragma once
#include <cstdint>

namespace Korvane {

// Where a respawned object comes back: where it was created, or where it is.
enum class ESpawnMode : std::uint8_t { StartPosition = 0, SamePosition = 1 };

} // namespace Korvane
