/*
 * Keeps one process-wide generator state and derives every random value from it. All draws end in
 * NextBits, which advances the state, so adding, removing or reordering calls changes everything
 * that follows for a given seed. The shape functions draw points in a cube and reject those
 * outside, so they use a varying number of draws.
 */
#include "platform/math/Random.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace fen {

namespace {

struct Generator {
    std::uint64_t state[4] = {};
    std::uint64_t seed = 0;
};

// Advances x through the reference, so successive calls give successive outputs of one stream.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must be 1..63: at 0 the right shift would be by 64 bits, which is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

void SeedGenerator(Generator& g, std::uint64_t seed) {
    g.seed = seed;
    std::uint64_t x = seed;
    // Spreads the seed over four mixed words, so even seed 0 avoids the all-zero state, from which
    // the generator could never leave.
    for (auto& s : g.state)
        s = SplitMix(x);
}

Generator& Global() {
    // Initialised once, on first use. A first call through Seed() therefore still draws a device
    // seed and then replaces it.
    static Generator generator = [] {
        Generator g;
        std::random_device device;
        std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
        SeedGenerator(g, seed);
        return g;
    }();
    return generator;
}

// A float in [-1, 1] on the same grid as Value().
float SignedValue() { return Random::Value() * 2.0f - 1.0f; }

} // namespace

void Random::Seed(std::uint64_t seed) { SeedGenerator(Global(), seed); }

std::uint64_t Random::GetSeed() { return Global().seed; }

std::uint64_t Random::NextBits() {
    std::uint64_t* s = Global().state;
    // The result comes from s[1] before the update below changes it; t is saved early for the same
    // reason.
    std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    // An empty range returns without a draw and leaves the sequence where it was.
    if (max <= min)
        return min;
    // Widened to 64 bits because max - min can exceed int, as from the lowest int to the highest.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t bits;
    // For a span of 10 limit is 18446744073709551610, so the top six values are redrawn and each
    // remainder is equally frequent.
    do {
        bits = NextBits();
    } while (bits >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(bits % span));
}

float Random::Range(float min, float max) {
    float t = Value();
    // Weighted form so that t = 0 and t = 1 give min and max exactly.
    float value = min * (1.0f - t) + max * t;
    // Removes rounding overshoot; ordering the bounds lets min and max be passed swapped.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

float Random::Value() {
    constexpr double steps = 16777215.0; // 2^24 - 1
    // The top 24 bits give k in 0..16777215, so the largest k divides to exactly 1.
    std::uint64_t k = NextBits() >> 40;
    return static_cast<float>(static_cast<double>(k) / steps);
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        float x = SignedValue();
        float y = SignedValue();
        float z = SignedValue();
        if (x * x + y * y + z * z <= 1.0f)
            return {x, y, z};
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        float x = SignedValue();
        float y = SignedValue();
        if (x * x + y * y <= 1.0f)
            return {x, y};
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        float sqr = p.x * p.x + p.y * p.y + p.z * p.z;
        // Points within 0.01 of the centre are redrawn, since the coarse grid gives them poor
        // directions and zero cannot be normalised.
        if (sqr > 1e-4f)
            return p / std::sqrt(sqr);
    }
}

glm::quat Random::Rotation() {
    // Points uniform in the 4-ball, pushed onto the sphere, are uniform rotations.
    for (;;) {
        float w = SignedValue();
        float x = SignedValue();
        float y = SignedValue();
        float z = SignedValue();
        float sqr = w * w + x * x + y * y + z * z;
        if (sqr > 1e-4f && sqr <= 1.0f) {
            float length = std::sqrt(sqr);
            return glm::quat(w / length, x / length, y / length, z / length);
        }
    }
}

} // namespace fen
