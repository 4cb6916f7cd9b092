#pragma once
#include <cstdint>

namespace Korvane {

// Shots per trigger pull: Automatic fires while held; the others fire that many (a burst).
enum class EFiringMode : std::uint8_t { Automatic = 0, Single = 1, Double = 2, Triple = 3 };

} // namespace Korvane
