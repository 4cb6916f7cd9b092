#pragma once
// Scalar helpers with the engine's numeric conventions: interpolations clamp their
// factor to 0..1 unless named Unclamped, angles are in degrees, rounding goes to the
// nearest integer with ties to even, Sign(0) is +1.
#include "platform/math/MathTypes.h"

#include <limits>

namespace fen::Math {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
// The smallest positive float (a denormal), as used by Approximately's floor.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

int Clamp(int value, int min, int max);

float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b as 0..1; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Lerp through the shortest angle; the result is not wrapped.
float LerpAngle(float a, float b, float t);

// t wrapped into [0, length], also for negative t (7.5 -> 2.5 and -1 -> 4 for length 5).
float Repeat(float t, float length);
// Goes 0 -> length -> 0 as t runs over [0, 2 * length).
float PingPong(float t, float length);
// Shortest signed angle from current to target, in (-180, 180].
float DeltaAngle(float current, float target);

// Moves by at most maxDelta and lands exactly on target.
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);

// Critically damped spring toward target (omega = 2 / smoothTime, smoothTime floored
// at 0.0001) with a speed limit and an overshoot guard that stops exactly on target
// with zero velocity. With deltaTime <= 0 it returns current and leaves velocity alone
// (so pauses never produce NaN). Pass Infinity for no speed limit.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
// SmoothDamp toward current + DeltaAngle(current, target): crossing 0/360 is harmless.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
// Component-wise spring; the speed limit applies to the length of the change and the
// overshoot guard is one test on the whole vector.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float deltaTime);

// Nearest integer, ties to even (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -1.5 -> -2); not std::round.
int RoundToInt(float value);
float Round(float value);
int FloorToInt(float value);
int CeilToInt(float value);

// Equal within a relative 1e-6 (or a few denormals near zero).
bool Approximately(float a, float b);
// +1 for zero and above, -1 below.
float Sign(float value);

// Hot in per-frame code: defined here so calls inline.
inline float Clamp(float value, float min, float max) {
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

} // namespace fen::Math
