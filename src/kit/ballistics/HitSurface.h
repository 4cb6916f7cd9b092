#pragma once
// The surface name of a ray-cast hit, from the surface registry when the game has one.
#include <string>

namespace fen {
struct RaycastHit;
}

namespace Korvane {

inline constexpr const char* UnknownSurface = "UNKNOWN";

std::string SurfaceOfHit(const fen::RaycastHit& hit);

} // namespace Korvane
