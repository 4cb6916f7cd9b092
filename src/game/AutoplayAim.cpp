#include "game/AutoplayAim.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace fen::game {

namespace {
constexpr float kDegrees = 57.29577951f;

float Clamped(float skill) { return std::clamp(skill, 0.0f, 1.0f); }
} // namespace

float FlightTime(const glm::vec3& eye, const glm::vec3& point, float speed) {
    return speed > 0.0f ? glm::length(point - eye) / speed : 0.0f;
}

glm::vec3 LeadPoint(const glm::vec3& eye, const glm::vec3& position, const glm::vec3& velocity, float speed) {
    if (speed <= 0.0f)
        return position;
    // A few fixed-point rounds converge for any target slower than the shot.
    glm::vec3 aim = position;
    for (int i = 0; i < 4; ++i)
        aim = position + velocity * FlightTime(eye, aim, speed);
    return aim;
}

float YawOf(const glm::vec3& d) { return std::atan2(d.x, d.z) * kDegrees; }

float ElevationOf(const glm::vec3& d) {
    const float len = glm::length(d);
    return len > 0.0f ? std::asin(std::clamp(d.y / len, -1.0f, 1.0f)) * kDegrees : 0.0f;
}

float AngleDelta(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    else if (d <= -180.0f)
        d += 360.0f;
    return d;
}

float AimSkill::TurnRate() const { return 60.0f + 300.0f * Clamped(skill); }
float AimSkill::ReactionTime() const { return 0.9f - 0.7f * Clamped(skill); }
float AimSkill::ShotInterval() const { return 0.9f - 0.55f * Clamped(skill); }
float AimSkill::MissChance() const { return 0.85f * (1.0f - Clamped(skill)); }
float AimSkill::Tolerance() const { return 1.0f - 0.6f * Clamped(skill); }

std::uint64_t AimRandom::Next() {
    std::uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float AimRandom::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

} // namespace fen::game
