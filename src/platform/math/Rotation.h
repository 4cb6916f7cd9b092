#pragma once
// Rotation helpers as free functions in fen::Rot over glm::quat. Angles are in degrees.
// Euler(x, y, z) turns by z about Z, then x about X, then y about Y, all about fixed
// axes: q = qY * qX * qZ. Reading back gives each angle in [0, 360), with x folded into
// -90..90 (Euler(100, 0, 0) reads (80, 180, 180)); at x = +-90 the read puts everything
// into y and returns z = 0.
#include "platform/math/Math.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Vector.h"

#include <algorithm>
#include <cmath>

namespace fen::Rot {

glm::quat Identity();
glm::quat Euler(float x, float y, float z);
glm::quat Euler(const glm::vec3& degrees);
glm::vec3 EulerAngles(const glm::quat& q);
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// Angle in degrees, 0..360, and a unit axis (+X for the identity).
void ToAngleAxis(const glm::quat& q, float& degrees, glm::vec3& axis);

// Turns +Z onto forward with +Y as close to up as possible. A zero forward gives the
// identity; forward parallel to up gives the shortest turn from +Z onto forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));
// Shortest turn from a onto b; opposite vectors turn 180 degrees about a perpendicular axis.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);

// Shorter arc, t clamped to 0..1.
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
// Normalised linear interpolation, shorter arc, t clamped to 0..1.
glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat LerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
// Turns from toward to by at most maxDegrees, landing exactly on to.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

// Angle in degrees (0..180) of the rotation taking a to b.
float Angle(const glm::quat& a, const glm::quat& b);
float Dot(const glm::quat& a, const glm::quat& b);
glm::quat Inverse(const glm::quat& q);
// Unit quaternion; the identity for a zero quaternion.
glm::quat Normalize(const glm::quat& q);

// Called for every moving object every frame: defined here so calls inline.
inline glm::quat Identity() { return glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }

inline float Dot(const glm::quat& a, const glm::quat& b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }

inline glm::quat Normalize(const glm::quat& q) {
    float length = std::sqrt(Dot(q, q));
    if (length < 1e-12f)
        return Identity();
    return glm::quat(q.w / length, q.x / length, q.y / length, q.z / length);
}

inline glm::quat LerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
    if (t == 0.0f)
        return a;
    if (t == 1.0f)
        return b;
    glm::quat end = Dot(a, b) < 0.0f ? -b : b;
    return Normalize(a * (1.0f - t) + end * t);
}

inline glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
    // Exact ends: a factor of 0 keeps a (paused frames), 1 applies b.
    if (t == 0.0f)
        return a;
    if (t == 1.0f)
        return b;
    glm::quat end = b;
    float cosTheta = Dot(a, b);
    if (cosTheta < 0.0f) {
        end = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 1.0f - 1e-6f)
        return LerpUnclamped(a, end, t);
    float theta = std::acos(std::min(cosTheta, 1.0f));
    float sinTheta = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / sinTheta;
    float wb = std::sin(t * theta) / sinTheta;
    return Normalize(a * wa + end * wb);
}

inline glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return SlerpUnclamped(a, b, Math::Clamp01(t));
}

inline glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 f = Vec::Normalize(forward);
    if (f == glm::vec3(0.0f))
        return Identity();
    glm::vec3 right = Vec::Cross(up, f);
    if (Vec::SqrMagnitude(right) < 1e-12f)
        return FromToRotation(Vec::Forward, f);
    right = glm::normalize(right);
    glm::vec3 trueUp = Vec::Cross(f, right);
    return Normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

} // namespace fen::Rot
