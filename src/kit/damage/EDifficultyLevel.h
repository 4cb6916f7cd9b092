#pragma once
#include <cstdint>

namespace Korvane {

// The game's difficulty; the character classes pick their damage modifiers by it.
enum class EDifficultyLevel : std::uint8_t { Easy = 0, Normal = 1, Hard = 2, Delta = 3, Extreme = 4 };

} // namespace Korvane
