#include "game/AutoplayAim.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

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

FlightTable::FlightTable() {
    for (auto& f : m_Flights)
        f.reserve(kSamples);
}

void FlightTable::Clear() {
    for (auto& f : m_Flights)
        f.clear();
    m_Current = -1;
    m_Closed = false;
    m_Speed = 0.0f;
}

void FlightTable::BeginFlight() {
    // A flight that came to nothing (the trigger only clicked) gives its place to the next.
    if (m_Current < 0 || m_Flights[m_Current].size() >= 2)
        m_Current = (m_Current + 1) % kFlights;
    m_Flights[m_Current].clear();
    m_Closed = false;
}

void FlightTable::AddSample(float along, float time, float drop) {
    if (m_Current < 0)
        BeginFlight();
    auto& f = m_Flights[m_Current];
    if (m_Closed)
        return;
    if (!f.empty()) {
        const Sample& last = f.back();
        if (along == last.along)
            return; // not moved since the last look
        if (along < last.along || time <= last.time) {
            m_Closed = true; // turned back: a ricochet
            return;
        }
        // The slope of the fall, not the speed: the shot moves once a physics step and is
        // looked at once a frame, so the speed seen between two looks jumps about.
        if (f.size() >= 2) {
            const Sample& before = f[f.size() - 2];
            const float slope = (drop - last.drop) / (along - last.along);
            const float lastSlope = (last.drop - before.drop) / (last.along - before.along);
            // A sharp turn is a hit, not the flight: what comes after it says nothing of
            // how the gun shoots.
            if (std::fabs(slope - lastSlope) > 0.05f) {
                m_Closed = true;
                return;
            }
        }
    }
    if (f.size() == f.capacity())
        return; // as much of the flight as is kept: watching it allocates nothing
    f.push_back({along, time, drop});
    if (f.size() >= 2)
        m_Speed = (f.back().along - f.front().along) / (f.back().time - f.front().time);
}

bool FlightTable::ready() const {
    for (const auto& f : m_Flights)
        if (f.size() >= 2)
            return true;
    return false;
}

void FlightTable::At(float distance, float& time, float& drop) const {
    time = drop = 0.0f;
    int used = 0;
    for (const auto& f : m_Flights) {
        if (f.size() < 2)
            continue;
        size_t i = 1;
        while (i + 1 < f.size() && f[i].along < distance)
            ++i;
        const Sample &a = f[i - 1], &b = f[i];
        // Between a and b, or on past the last pair at its rate (and before the first
        // sample back toward the eye the same way).
        const float k = (distance - a.along) / (b.along - a.along);
        time += a.time + k * (b.time - a.time);
        drop += a.drop + k * (b.drop - a.drop);
        ++used;
    }
    if (used > 0) {
        time = std::max(time / used, 0.0f);
        drop /= used; // below zero while a shot from a muzzle under the eye climbs to the line
    }
}

glm::vec3 LeadPoint(const glm::vec3& eye, const glm::vec3& position, const glm::vec3& velocity,
                    const FlightTable& flight) {
    if (!flight.ready())
        return position;
    glm::vec3 meet = position;
    float time = 0.0f, drop = 0.0f;
    for (int i = 0; i < 4; ++i) {
        flight.At(glm::length(meet - eye), time, drop);
        meet = position + velocity * time;
    }
    return meet + glm::vec3(0.0f, drop, 0.0f);
}

void RangeBook::Clear() {
    m_Shots.fill(0);
    m_Hits.fill(0);
}

int RangeBook::BandOf(float distance) {
    return std::clamp(static_cast<int>(std::max(distance, 0.0f) / kBand), 0, kBands - 1);
}

void RangeBook::Record(float distance, bool hit) {
    const int b = BandOf(distance);
    ++m_Shots[b];
    if (hit)
        ++m_Hits[b];
}

float RangeBook::range() const {
    // The first band from the blind outward that has been tried enough and mostly missed,
    // measured against the hunter's own aim closer in: a weak hunter who misses half his
    // close shots is not out of range where he misses two in three. The nearest bands are
    // never judged: a duck that close is worth a shot with any gun.
    int nearShots = m_Shots[0] + m_Shots[1], nearHits = m_Hits[0] + m_Hits[1];
    for (int b = 2; b < kBands; ++b) {
        const float nearRate =
            nearShots >= kJudged ? static_cast<float>(nearHits) / static_cast<float>(nearShots) : 1.0f;
        const float poor = std::min(kPoorRate, 0.5f * nearRate);
        if (m_Shots[b] >= kJudged && static_cast<float>(m_Hits[b]) < poor * static_cast<float>(m_Shots[b]))
            return static_cast<float>(b) * kBand;
        nearShots += m_Shots[b];
        nearHits += m_Hits[b];
    }
    return std::numeric_limits<float>::infinity();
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
