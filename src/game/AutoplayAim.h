#pragma once
// The autoplay hunter's aim: where to point so a shot meets a moving duck, and how a
// hunter of a given skill turns, waits and misses.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace fen::game {

// The point to aim at so a projectile leaving eye at speed meets a target at position
// moving with velocity; speed <= 0 is a hitscan shot (no flight time).
glm::vec3 LeadPoint(const glm::vec3& eye, const glm::vec3& position, const glm::vec3& velocity, float speed);
// Flight time from eye to a point at speed (0 for hitscan).
float FlightTime(const glm::vec3& eye, const glm::vec3& point, float speed);

// Yaw (degrees, +right) and elevation (degrees, +up) of a direction.
float YawOf(const glm::vec3& direction);
float ElevationOf(const glm::vec3& direction);
// Shortest signed difference to - from in degrees, in (-180, 180].
float AngleDelta(float from, float to);

struct AimSkill {
    float skill = 0.6f;

    // Fastest turn of the view, degrees per second.
    float TurnRate() const;
    // Pause between seeing a new duck and the first shot at it.
    float ReactionTime() const;
    // Shortest time between two shots.
    float ShotInterval() const;
    // Chance that a shot goes wide on purpose: a weak hunter misses more.
    float MissChance() const;
    // Aim tolerance as a share of the duck's angular radius: a weak hunter fires while
    // still off the mark.
    float Tolerance() const;
};

// A small seeded generator for the hunter's own choices (splitmix64): the same seed gives
// the same choices on every platform.
class AimRandom {
public:
    explicit AimRandom(std::uint64_t seed = 1) : m_State(seed) {}
    std::uint64_t Next();
    // Uniform in [0, 1).
    float Value();
    void Seed(std::uint64_t seed) { m_State = seed; }

private:
    std::uint64_t m_State;
};

} // namespace fen::game
