#pragma once
// The autoplay hunter's aim: where to point so a shot meets a moving duck, and how a
// hunter of a given skill turns, waits and misses.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace fen::game {

// The point to aim at so a projectile leaving eye at speed meets a target at position
// moving with velocity; speed <= 0 is a hitscan shot (no flight time).
glm::vec3 LeadPoint(const glm::vec3& eye, const glm::vec3& position, const glm::vec3& velocity, float speed);
// Flight time from eye to a point at speed (0 for hitscan).
float FlightTime(const glm::vec3& eye, const glm::vec3& point, float speed);

// What the hunter has seen of its own shots in flight: how long one takes to cover a
// distance along the line it left on, and how far below that line it has fallen by then.
// Drag and gravity are both in what is seen, so nothing of the gun has to be known.
class FlightTable {
public:
    static constexpr int kFlights = 8;
    // Samples kept of one flight, a little over a second and a half at 60 frames a second.
    static constexpr size_t kSamples = 128;

    FlightTable();

    void Clear();
    // A new flight; the oldest of those kept gives way, unless the last one has too
    // little to keep.
    void BeginFlight();
    // A point of the current flight: distance along the launch line, time since the
    // trigger, fall below the line. A sample that has not moved is skipped; one that turns
    // sharply or goes back ends the flight.
    void AddSample(float along, float time, float drop);
    // True once some flight has two samples.
    bool ready() const;
    // Time and fall at distance, averaged over the flights seen; past a flight's last
    // sample it goes on at its last speed and rate of fall.
    void At(float distance, float& time, float& drop) const;
    // The mean speed of the latest flight over what was seen of it; 0 before any.
    float speed() const { return m_Speed; }

private:
    struct Sample {
        float along, time, drop;
    };
    std::array<std::vector<Sample>, kFlights> m_Flights;
    int m_Current = -1;
    bool m_Closed = false; // the current flight met something
    float m_Speed = 0.0f;
};

// The point to look at so a shot flying as the table says meets a target at position
// moving with velocity: led by the flight time and held over by the fall. With nothing
// seen yet the shot is taken as hitscan.
glm::vec3 LeadPoint(const glm::vec3& eye, const glm::vec3& position, const glm::vec3& velocity,
                    const FlightTable& flight);

// What the hunter has learnt of a gun's range from its own aimed shots (not the ones
// thrown wide on purpose): hits and misses by distance. Past the nearest band where aimed
// shots mostly miss, a shot is a waste and the hunter holds fire for a closer duck.
class RangeBook {
public:
    static constexpr float kBand = 10.0f; // metres
    static constexpr int kBands = 16;
    // Aimed shots a band needs before it can be judged, and the hit rate below which it
    // is out of range (or half the rate of the aimed shots nearer in, when that is lower).
    static constexpr int kJudged = 4;
    static constexpr float kPoorRate = 0.25f;

    void Clear();
    void Record(float distance, bool hit);
    // Where the gun stops being worth a shot; infinity until some band is judged poor.
    float range() const;
    bool InRange(float distance) const { return distance < range(); }

private:
    static int BandOf(float distance);
    std::array<int, kBands> m_Shots{};
    std::array<int, kBands> m_Hits{};
};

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
