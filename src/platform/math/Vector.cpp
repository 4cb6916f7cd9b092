/*
 * Implements length, interpolation, stepping, projection and angle helpers for 2D and 3D vectors.
 * Most compare squared lengths and take a root only when a result needs it. Divisions by a length
 * are guarded, so zero vectors yield a defined result, and cosines are clamped before acos.
 */
#include "platform/math/Vector.h"

#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>

namespace fen::Vec {

float Dot(const glm::vec2& a, const glm::vec2& b) { return a.x * b.x + a.y * b.y; }

float Magnitude(const glm::vec2& v) { return std::sqrt(SqrMagnitude(v)); }

float SqrMagnitude(const glm::vec2& v) { return Dot(v, v); }

float Distance(const glm::vec2& a, const glm::vec2& b) { return Magnitude(a - b); }

glm::vec2 Normalize(const glm::vec2& v) {
    float length = Magnitude(v);
    // Vectors at or below the epsilon become zero, so callers can test for a missing direction.
    return length > NormalizeEpsilon ? v / length : glm::vec2(0.0f);
}

glm::vec3 Scale(const glm::vec3& a, const glm::vec3& b) { return a * b; }

glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength) {
    float sqr = SqrMagnitude(v);
    // Takes the root only when shortening: (3, 4, 0) limited to 2 compares 25 with 4 and becomes
    // (1.2, 1.6, 0).
    if (sqr > maxLength * maxLength)
        return v / std::sqrt(sqr) * maxLength;
    return v;
}

glm::vec2 ClampMagnitude(const glm::vec2& v, float maxLength) {
    float sqr = SqrMagnitude(v);
    if (sqr > maxLength * maxLength)
        return v / std::sqrt(sqr) * maxLength;
    return v;
}

// The bound is on the squared distance, so points closer than 1e-5 match, whatever their
// magnitude.
bool Approximately(const glm::vec3& a, const glm::vec3& b) { return SqrMagnitude(a - b) < 1e-10f; }

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return LerpUnclamped(a, b, Math::Clamp01(t)); }

glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) {
    t = Math::Clamp01(t);
    return a + (b - a) * t;
}

glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t) { return SlerpUnclamped(a, b, Math::Clamp01(t)); }

// Turns the direction at a constant rate while the length changes linearly: (2, 0, 0) to (0, 4, 0)
// at t = 0.5 gives length 3 at 45 degrees.
glm::vec3 SlerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) {
    float lengthA = Magnitude(a);
    float lengthB = Magnitude(b);
    // Without a direction at one end there is no angle to turn through, so it blends in a straight
    // line.
    if (lengthA <= NormalizeEpsilon || lengthB <= NormalizeEpsilon)
        return LerpUnclamped(a, b, t);
    glm::vec3 dirA = a / lengthA;
    glm::vec3 dirB = b / lengthB;
    float cosAngle = std::clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    float angle = std::acos(cosAngle);
    float length = lengthA + (lengthB - lengthA) * t;
    // Nearly parallel directions give a cross product too short to serve as an axis.
    if (angle < 1e-6f)
        return Normalize(LerpUnclamped(dirA, dirB, t)) * length;
    glm::vec3 axis = Cross(dirA, dirB);
    if (SqrMagnitude(axis) < 1e-12f) {
        // Opposite directions: any perpendicular axis will do.
        axis = Cross(dirA, std::fabs(dirA.x) < 0.9f ? Right : Up);
    }
    // The axis length is the sine of the angle, but angleAxis needs a unit axis.
    axis = glm::normalize(axis);
    glm::vec3 dir = glm::angleAxis(angle * t, axis) * dirA;
    return dir * length;
}

glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDistance) {
    glm::vec2 diff = target - current;
    float sqr = SqrMagnitude(diff);
    // The zero test comes first to protect the division. The sign check is needed because squaring
    // would hide a negative maxDistance, which moves away from target.
    if (sqr == 0.0f || (maxDistance >= 0.0f && sqr <= maxDistance * maxDistance))
        return target;
    return current + diff / std::sqrt(sqr) * maxDistance;
}

glm::vec3 Project(const glm::vec3& v, const glm::vec3& onNormal) {
    float sqr = SqrMagnitude(onNormal);
    if (sqr < 1e-30f)
        return glm::vec3(0.0f);
    // Dividing by the squared length means onNormal need not be a unit vector; ProjectOnPlane
    // inherits this.
    return onNormal * (Dot(v, onNormal) / sqr);
}

glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal) { return v - Project(v, planeNormal); }

// Holds only for a unit normal, as nothing divides by its length: (1, -1, 0) off (0, 1, 0) gives
// (1, 1, 0).
glm::vec3 Reflect(const glm::vec3& u, const glm::vec3& normal) { return u - 2.0f * Dot(u, normal) * normal; }

float Angle(const glm::vec3& a, const glm::vec3& b) {
    float denominator = std::sqrt(SqrMagnitude(a) * SqrMagnitude(b));
    if (denominator < 1e-15f)
        return 0.0f;
    float cosAngle = std::clamp(Dot(a, b) / denominator, -1.0f, 1.0f);
    return std::acos(cosAngle) * Math::Rad2Deg;
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    // The sign tells which side of axis the turn is on: +X to +Y about +Z is +90. A zero dot
    // product counts as positive, so exactly opposite vectors give +180.
    return Angle(from, to) * Math::Sign(Dot(axis, Cross(from, to)));
}

} // namespace fen::Vec
