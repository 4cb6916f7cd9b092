#pragma once
// How bullets behave on one surface: how thick a wall they pass, how much they scatter
// leaving it, and when they ricochet.
#include <string>

namespace fen {
template <class T> class TypeBuilder;
}

namespace Korvane {

struct SurfaceData {
    std::string name;
    float maxPenetration = 1.0f;
    float outDispersion = 45.0f;
    float ricochetChance = 0.35f;
    float ricochetAngle = 90.0f;
    float ricochetDispersion = 75.0f;

    static const SurfaceData standard;
    static void Reflect(fen::TypeBuilder<SurfaceData>& t);

    // A fresh draw below ricochetChance and an angle below ricochetAngle (both strict).
    bool IsRicochet(float angle) const;
};

} // namespace Korvane
