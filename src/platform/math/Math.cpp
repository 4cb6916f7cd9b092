/*
 * Implements scalar interpolation, angle wrapping, stepping, damped springs and rounding. The
 * angle functions reduce a difference with Repeat and then reuse the linear versions, so they
 * share one shortest-turn rule. Both spring forms take their coefficients from one helper and keep
 * no state: the caller owns velocity and must pass the same variable back on each step.
 */
#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fen::Math {

int Clamp(int value, int min, int max) {
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Dividing by the signed difference makes reversed ranges work: a = 10, b = 0, value = 7.5 gives
// -2.5 / -10 = 0.25. Equal ends return early to avoid dividing by zero.
float InverseLerp(float a, float b, float value) {
    if (a == b)
        return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float LerpAngle(float a, float b, float t) {
    // From 350 to 10 the raw difference -340 wraps to 20, so t = 0.5 gives 360 rather than 180.
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return a + delta * Clamp01(t);
}

// The clamp catches rounding: for a tiny negative t, adding length can round to length itself or
// the subtraction can stray just outside the range.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float PingPong(float t, float length) {
    // Folds a double-length period around its middle: t = 7 with length 5 stays 7, is 2 past the
    // peak, and gives 3.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Inside the limit the caller's own target comes back, so 350 toward 10 with maxDelta 30 gives
    // 10. Otherwise the step continues from current without wrapping: maxDelta 5 gives 355.
    if (-maxDelta < delta && delta < maxDelta)
        return target;
    return MoveTowards(current, current + delta, maxDelta);
}

namespace {

struct SpringStep {
    float omega;
    float decay;
};

SpringStep Spring(float& smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    return {omega, decay};
}

} // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // Written as a negated test so that a NaN deltaTime also returns here, before velocity is
    // touched.
    if (!(deltaTime > 0.0f))
        return current;
    SpringStep s = Spring(smoothTime, deltaTime);
    float originalTarget = target;
    // The limit shortens the distance the spring sees, not the output directly. An infinite
    // maxSpeed makes maxChange infinite and the clamp leaves the distance unchanged.
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    // temp needs the old velocity, so it must be computed before the next line overwrites it.
    float temp = (velocity + s.omega * change) * deltaTime;
    velocity = (velocity - s.omega * temp) * s.decay;
    float output = target + (change + temp) * s.decay;
    // Both comparisons agree when the output has passed the real target from either side; the
    // target shortened by the speed limit must not be used here.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f))
        return current;
    SpringStep s = Spring(smoothTime, deltaTime);
    glm::vec3 change = current - target;
    float maxChange = maxSpeed * smoothTime;
    float sqrLength = change.x * change.x + change.y * change.y + change.z * change.z;
    // Scales the whole vector so that its direction survives the speed limit. The test also keeps
    // a zero-length change away from the division.
    if (sqrLength > maxChange * maxChange) {
        float length = std::sqrt(sqrLength);
        change = change / length * maxChange;
    }
    glm::vec3 clampedTarget = current - change;
    glm::vec3 temp = (velocity + s.omega * change) * deltaTime;
    velocity = (velocity - s.omega * temp) * s.decay;
    glm::vec3 output = clampedTarget + (change + temp) * s.decay;
    glm::vec3 toTarget = target - current;
    glm::vec3 past = output - target;
    // A positive dot product means the output lies beyond target in the direction of travel.
    if (toTarget.x * past.x + toTarget.y * past.y + toTarget.z * past.z > 0.0f) {
        output = target;
        velocity = glm::vec3(0.0f);
    }
    return output;
}

namespace {
// Casting a float outside int's range is undefined; a huge hit or a NaN must still give a
// usable number, so the result saturates and NaN reads as 0.
int SaturatingInt(float whole) {
    if (std::isnan(whole))
        return 0;
    // The bound is 2^31, which a float holds exactly, while the largest int is not representable.
    // -2^31 is itself a valid int, hence the strict comparison below.
    if (whole >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    if (whole < -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}
} // namespace

int RoundToInt(float value) { return SaturatingInt(std::nearbyint(value)); }

float Round(float value) { return std::nearbyint(value); }

int FloorToInt(float value) { return SaturatingInt(std::floor(value)); }

int CeilToInt(float value) { return SaturatingInt(std::ceil(value)); }

bool Approximately(float a, float b) {
    // The absolute floor matters at zero: with a = b = 0 the relative part is 0, and the strict
    // comparison would otherwise fail.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

} // namespace fen::Math
