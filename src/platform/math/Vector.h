#pragma once
// Vector helpers as free functions in fen::Vec (the types are GLM's). Angles are in
// degrees; interpolations clamp t to 0..1 unless named Unclamped; a vector of length
// 1e-5 or less normalises to zero and counts as zero for angles.
#include "platform/math/MathTypes.h"

#include <cmath>

namespace fen::Vec {

inline constexpr glm::vec3 Zero{0.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 One{1.0f, 1.0f, 1.0f};
inline constexpr glm::vec3 Right{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 Left{-1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 Up{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 Down{0.0f, -1.0f, 0.0f};
inline constexpr glm::vec3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 Back{0.0f, 0.0f, -1.0f};

// Below this length a vector normalises to zero.
inline constexpr float NormalizeEpsilon = 1e-5f;

float Dot(const glm::vec3& a, const glm::vec3& b);
float Dot(const glm::vec2& a, const glm::vec2& b);
// The usual formula; with left-handed axes Cross(Up, Forward) = Right.
glm::vec3 Cross(const glm::vec3& a, const glm::vec3& b);

float Magnitude(const glm::vec3& v);
float Magnitude(const glm::vec2& v);
float SqrMagnitude(const glm::vec3& v);
float SqrMagnitude(const glm::vec2& v);
float Distance(const glm::vec3& a, const glm::vec3& b);
float Distance(const glm::vec2& a, const glm::vec2& b);
glm::vec3 Normalize(const glm::vec3& v);
glm::vec2 Normalize(const glm::vec2& v);
glm::vec3 Scale(const glm::vec3& a, const glm::vec3& b);
glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);
glm::vec2 ClampMagnitude(const glm::vec2& v, float maxLength);
// Equal when the difference is shorter than about 1e-5.
bool Approximately(const glm::vec3& a, const glm::vec3& b);

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t);
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);
// Turns the direction by the fraction t of the angle and interpolates the length
// linearly; opposite vectors turn about some perpendicular axis.
glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec3 SlerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);
// Moves by at most maxDistance and lands exactly on target.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDistance);

glm::vec3 Project(const glm::vec3& v, const glm::vec3& onNormal);
glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal);
// u - 2 (u . n) n, n expected unit length.
glm::vec3 Reflect(const glm::vec3& u, const glm::vec3& normal);

// Unsigned angle in degrees, 0..180; 0 when either vector is (near) zero.
float Angle(const glm::vec3& a, const glm::vec3& b);
// Angle with the sign of the turn about axis (left-hand rule: From Forward to Right
// about Up is +90).
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);

// Called for every moving object every frame: defined here so calls inline.
inline float Dot(const glm::vec3& a, const glm::vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline glm::vec3 Cross(const glm::vec3& a, const glm::vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float SqrMagnitude(const glm::vec3& v) { return Dot(v, v); }

inline float Magnitude(const glm::vec3& v) { return std::sqrt(SqrMagnitude(v)); }

inline float Distance(const glm::vec3& a, const glm::vec3& b) { return Magnitude(a - b); }

inline glm::vec3 Normalize(const glm::vec3& v) {
    float length = Magnitude(v);
    return length > NormalizeEpsilon ? v / length : glm::vec3(0.0f);
}

inline glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    glm::vec3 diff = target - current;
    float sqr = SqrMagnitude(diff);
    if (sqr == 0.0f || (maxDistance >= 0.0f && sqr <= maxDistance * maxDistance))
        return target;
    return current + diff / std::sqrt(sqr) * maxDistance;
}
} // namespace fen::Vec
