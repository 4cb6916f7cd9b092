#pragma once
#include <cstdint>

namespace Korvane {

// Which of the player's hits flash the hit indicator: only hits on non-player
// characters, every hit, or none.
enum class EDamageIndication : std::uint8_t { OnlyCharacters = 0, ForAll = 1, OFF = 2 };

} // namespace Korvane
