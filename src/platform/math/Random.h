#pragma once
// The one global random generator of the game (main thread only).
// It is xoshiro256** seeded through splitmix64, and every conversion to floats and
// ranges is done here with plain integer and IEEE arithmetic (no <random>
// distributions), so a seed gives the same sequence with every compiler and library.
// Unseeded, it starts from a random-device seed; Seed() makes runs repeatable.
#include "platform/math/MathTypes.h"

#include <cstdint>

namespace fen {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // The seed given last (or the one chosen at start-up), for reports.
    static std::uint64_t GetSeed();

    // Uniform in [min, max); min when max <= min.
    static int Range(int min, int max);
    // Uniform in [min, max], both ends reachable; min == max gives min.
    static float Range(float min, float max);
    // Uniform on the 2^24 - 1 steps of [0, 1]: 0 and 1 are both possible.
    static float Value();

    static glm::vec3 InsideUnitSphere();
    static glm::vec2 InsideUnitCircle();
    static glm::vec3 OnUnitSphere();
    // Uniformly distributed unit quaternion.
    static glm::quat Rotation();

    // Raw 64 random bits.
    static std::uint64_t NextBits();
};

} // namespace fen
