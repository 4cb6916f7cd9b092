/*
 * Converts between quaternions, Euler angles, angle-axis pairs and direction pairs, and measures
 * or limits the turn between two rotations. Inputs are normalised where a formula depends on unit
 * length, and degenerate cases get a fixed answer instead of NaN. RotateTowards relies on Angle
 * for its step fraction, so Angle's cutoff near zero also decides when it lands.
 */
#include "platform/math/Rotation.h"

#include "platform/math/Math.h"
#include "platform/math/Vector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fen::Rot {

namespace {

// Wraps degrees into [0, 360) after narrowing to float, so -1e-9 reads 0, not 360.
float WrapDegrees(double degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0)
        wrapped += 360.0;
    float result = static_cast<float>(wrapped);
    if (result >= 360.0f)
        result = 0.0f;
    return result;
}

} // namespace

glm::quat Euler(float x, float y, float z) {
    glm::quat qx = AngleAxis(x, Vec::Right);
    glm::quat qy = AngleAxis(y, Vec::Up);
    glm::quat qz = AngleAxis(z, Vec::Forward);
    // The rightmost factor acts first, so changing this order changes the convention that
    // EulerAngles reads back.
    return qy * qx * qz;
}

glm::quat Euler(const glm::vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

glm::vec3 EulerAngles(const glm::quat& in) {
    // Matrix entries of R = Ry * Rx * Rz: m12 = -sin x, m02 = sin y cos x,
    // m22 = cos y cos x, m10 = cos x sin z, m11 = cos x cos z.
    glm::quat n = Normalize(in);
    double w = n.w, x = n.x, y = n.y, z = n.z;
    double m12 = 2.0 * (y * z - w * x);
    double m02 = 2.0 * (x * z + w * y);
    double m22 = 1.0 - 2.0 * (x * x + y * y);
    double m10 = 2.0 * (x * y + w * z);
    double m11 = 1.0 - 2.0 * (x * x + z * z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    double sinX = std::clamp(-m12, -1.0, 1.0);
    double ex, ey, ez;
    // The cutoff is about 89.94 degrees. Beyond it the four entries used below shrink with cos x,
    // and their atan2 results become noise.
    if (std::fabs(sinX) < 0.9999995) {
        ex = std::asin(sinX);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: only y -+ z is defined; put it all into y.
        double m00 = 1.0 - 2.0 * (y * y + z * z);
        // With z taken as 0, m00 is cos y and m20 is -sin y. Euler(90, 30, 10) therefore reads as
        // (90, 20, 0), and Euler(-90, 30, 10) as (270, 40, 0).
        double m20 = 2.0 * (x * z - w * y);
        ex = sinX > 0.0 ? std::numbers::pi / 2.0 : -std::numbers::pi / 2.0;
        ey = std::atan2(-m20, m00);
        ez = 0.0;
    }
    constexpr double toDegrees = 180.0 / std::numbers::pi;
    return {WrapDegrees(ex * toDegrees), WrapDegrees(ey * toDegrees), WrapDegrees(ez * toDegrees)};
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    glm::vec3 unit = Vec::Normalize(axis);
    if (unit == glm::vec3(0.0f))
        return Identity();
    float half = degrees * Math::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return glm::quat(std::cos(half), unit.x * s, unit.y * s, unit.z * s);
}

void ToAngleAxis(const glm::quat& q, float& degrees, glm::vec3& axis) {
    glm::quat n = Normalize(q);
    float w = std::clamp(n.w, -1.0f, 1.0f);
    // A negative w gives more than half a turn: w = -0.5 reads as 240 degrees.
    degrees = 2.0f * std::acos(w) * Math::Rad2Deg;
    // This is the sine of the half angle, the length of the xyz part. Near zero the axis is
    // undefined, so a fixed one is chosen.
    float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
    if (s < 1e-6f)
        axis = Vec::Right;
    else
        axis = glm::vec3(n.x, n.y, n.z) / s;
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 a = Vec::Normalize(from);
    glm::vec3 b = Vec::Normalize(to);
    if (a == glm::vec3(0.0f) || b == glm::vec3(0.0f))
        return Identity();
    float d = Vec::Dot(a, b);
    if (d >= 1.0f - 1e-6f)
        return Identity();
    // The cross product of opposite vectors vanishes, so a helper axis is used, switching to Up
    // when a lies close to X. A w of 0 means a half turn.
    if (d <= -1.0f + 1e-6f) {
        glm::vec3 axis = Vec::Cross(a, std::fabs(a.x) < 0.9f ? Vec::Right : Vec::Up);
        axis = glm::normalize(axis);
        return glm::quat(0.0f, axis.x, axis.y, axis.z);
    }
    glm::vec3 c = Vec::Cross(a, b);
    // Normalising (1 + d, cross) halves the angle without trigonometry: at 90 degrees d is 0, and
    // w becomes 1 / sqrt(2), the cosine of 45.
    return Normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) { return LerpUnclamped(a, b, Math::Clamp01(t)); }

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Must come before the division below, which would otherwise divide by zero.
    if (angle == 0.0f)
        return to;
    if (maxDegrees >= angle)
        return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. The cutoff makes
    // turns below roughly 0.16 degrees read as 0, where acos is imprecise.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    if (d > 1.0f - 1e-6f)
        return 0.0f;
    return 2.0f * std::acos(d) * Math::Rad2Deg;
}

glm::quat Inverse(const glm::quat& q) { return glm::inverse(q); }

} // namespace fen::Rot
