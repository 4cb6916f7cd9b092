/*
 * Pins scalar math helpers to hand-computed values: angle differences, wrapping, interpolation,
 * bounded stepping, spring smoothing and conversion to whole numbers. Inputs mostly sit in small
 * tables of value and expected result, aimed at boundaries such as ties, negative input, equal
 * ends and values outside the int range. The smoothing tests pass their velocity by reference, so
 * a call's output feeds the next one and the variable has to be reset before an unrelated
 * scenario. Exact comparison is kept for results that must be the target or the untouched input
 * itself, and a tolerance covers computed ones.
 */
#include "platform/math/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace fen;

// Angles are in degrees; expected is target minus current after whole turns are removed.
struct AngleCase {
    float current, target, expected;
};

// The range keeps +180 and leaves out -180, so a half turn has one answer: 0 to -180 gives 180,
// and 0 to 540 gives 540 - 360 = 180. One degree further flips the sign: 181 - 360 = -179.
TEST(MathTest, DeltaAngleIsShortestInHalfOpenRange) {
    const AngleCase cases[] = {
        {350.0f, 10.0f, 20.0f}, {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f},  {0.0f, -180.0f, 180.0f},
        {0.0f, 540.0f, 180.0f}, {0.0f, 181.0f, -179.0f}, {-720.0f, 30.0f, 30.0f}, {0.0f, 350.0f, -10.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Math::DeltaAngle(c.current, c.target), c.expected, 1e-4f) << c.current << " -> " << c.target;
}

TEST(MathTest, RepeatAndPingPongWrapNegatives) {
    struct Case {
        float t, length, repeat;
    };
    // The result stays in [0, length), also below zero: -7.5 / 5 floors to -2, and -7.5 + 2 * 5 =
    // 2.5. A plain fmod would give -2.5. A value equal to the length wraps to 0.
    const Case cases[] = {
        {7.5f, 5.0f, 2.5f}, {-1.0f, 5.0f, 4.0f}, {-7.5f, 5.0f, 2.5f}, {5.0f, 5.0f, 0.0f}, {0.0f, 5.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Math::Repeat(c.t, c.length), c.repeat) << c.t;
    // With length 2 the value runs up and back over a period of 4: 3 folds to 4 - 3 = 1, 5 wraps
    // to 1, and -1 wraps to 3 and then folds to 1.
    EXPECT_FLOAT_EQ(Math::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Math::PingPong(5.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Math::PingPong(-1.0f, 2.0f), 1.0f);
}

TEST(MathTest, InterpolationsClampUnlessUnclamped) {
    EXPECT_FLOAT_EQ(Math::Lerp(0.0f, 10.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Math::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(Math::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    // The unclamped form extrapolates: 0 + 10 * 2 = 20, where Lerp stops at 10.
    EXPECT_FLOAT_EQ(Math::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
    EXPECT_FLOAT_EQ(Math::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(Math::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // Equal ends would make the division 0 / 0; the expected answer is 0, not NaN.
    EXPECT_FLOAT_EQ(Math::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
    // Through 0/360, not back across 180; the result is not wrapped.
    EXPECT_FLOAT_EQ(Math::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    // Factor 3 is clamped to 1, which adds the whole short-way difference: 350 + 20 = 370. A
    // caller that needs 10 has to wrap the result itself.
    EXPECT_FLOAT_EQ(Math::LerpAngle(350.0f, 10.0f, 3.0f), 370.0f);
}

TEST(MathTest, MoveTowardsLandsExactlyWithoutOvershoot) {
    EXPECT_FLOAT_EQ(Math::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Math::MoveTowards(10.0f, 0.0f, 3.0f), 7.0f);
    // The step of 20 exceeds the distance of 0.2, so the target itself must come back. Exact
    // equality is deliberate: rebuilding the value as current plus difference could miss 0.3f by a
    // rounding error.
    EXPECT_EQ(Math::MoveTowards(0.1f, 0.3f, 20.0f), 0.3f);
    EXPECT_FLOAT_EQ(Math::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // Only 20 degrees remain for a step of 30, so the result is the target as it was passed, 10,
    // and not the unwrapped 370. The partial step above stays near the current angle: 350 + 5 =
    // 355.
    EXPECT_EQ(Math::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

// One step with current 0, target 10, velocity 0, smooth time 1, dt 0.5, no speed limit:
//   omega = 2 / 1 = 2, x = 2 * 0.5 = 1, e = 1 / (1 + 1 + 0.48 + 0.235) = 1 / 2.715
//   change = 0 - 10 = -10, temp = (0 + 2 * -10) * 0.5 = -10
//   v' = (0 - 2 * -10) * e = 20 / 2.715 = 7.3664825
//   out = 10 + (-10 + -10) * e = 10 - 20 / 2.715 = 2.6335175
// Steps 2..5 repeat the same arithmetic from the previous output and velocity.
TEST(MathTest, SmoothDampFollowsTheCriticallyDampedSpring) {
    // The output and the velocity expected after one step.
    struct Step {
        float out, velocity;
    };
    // The second row follows from the first: change = 2.6335175 - 10 = -7.3664825, temp =
    // (7.3664825 - 14.732965) * 0.5 = -3.6832412, so v' = 14.732965 / 2.715 = 5.4265064 and out =
    // 10 - 11.0497237 / 2.715 = 5.9301202.
    const Step steps[] = {{2.6335175f, 7.3664825f},
                          {5.9301202f, 5.4265064f},
                          {8.0012868f, 2.9980699f},
                          {9.0797821f, 1.4723486f},
                          {9.5932739f, 0.6778769f}};
    float current = 0.0f;
    float velocity = 0.0f;
    for (const auto& s : steps) {
        // Both results go back in as input, so an error in either one shows up in the later rows
        // too.
        current = Math::SmoothDamp(current, 10.0f, velocity, 1.0f, Math::Infinity, 0.5f);
        EXPECT_NEAR(current, s.out, 1e-5f);
        EXPECT_NEAR(velocity, s.velocity, 1e-5f);
    }
}

TEST(MathTest, SmoothDampGuardSpeedLimitAndPause) {
    // Velocity 100 toward a target 1 away: the raw step lands at 1 + 48 e, past the target.
    float velocity = 100.0f;
    // Here temp = (100 - 2) * 0.5 = 49 and the raw result is 1 + 48 / 2.715, about 18.7. The guard
    // returns the target exactly and zeroes the velocity, so the next step doesn't carry on past
    // it.
    EXPECT_EQ(Math::SmoothDamp(0.0f, 1.0f, velocity, 1.0f, Math::Infinity, 0.5f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);

    // maxSpeed 2 limits the change to 2 * 1: target' = 2, temp = -2,
    // v' = 4 e = 1.4732965, out = 2 - 4 e = 0.5267035.
    velocity = 0.0f;
    EXPECT_NEAR(Math::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, 2.0f, 0.5f), 0.5267035f, 1e-5f);
    EXPECT_NEAR(velocity, 1.4732965f, 1e-5f);

    // A paused frame (dt 0) changes nothing and never yields NaN, even on target.
    velocity = 3.0f;
    EXPECT_EQ(Math::SmoothDamp(4.0f, 4.0f, velocity, 0.1f, Math::Infinity, 0.0f), 4.0f);
    EXPECT_EQ(velocity, 3.0f);
    velocity = 0.0f;
    float settled = Math::SmoothDamp(4.0f, 4.0f, velocity, 0.1f, Math::Infinity, 0.0f);
    // A normal frame follows the paused one, because a NaN left in the velocity by a division by
    // dt would only spread to the position here.
    settled = Math::SmoothDamp(settled, 5.0f, velocity, 0.1f, Math::Infinity, 0.02f);
    EXPECT_FALSE(std::isnan(settled));
    EXPECT_FALSE(std::isnan(velocity));
}

TEST(MathTest, SmoothDampAngleCrossesZero) {
    // 350 -> 10 goes up through 360: the target becomes 370 and the first step is
    // the hand-computed one above with change -20: out = 370 - 40 e, v' = 40 e.
    float velocity = 0.0f;
    // The angle comes back unwrapped: 40 / 2.715 = 14.732965, and 370 - 14.732965 = 355.267.
    float out = Math::SmoothDampAngle(350.0f, 10.0f, velocity, 1.0f, Math::Infinity, 0.5f);
    EXPECT_NEAR(out, 355.26703f, 1e-3f);
    EXPECT_NEAR(velocity, 14.732965f, 1e-4f);
    for (int i = 0; i < 200; ++i)
        out = Math::SmoothDampAngle(out, 10.0f, velocity, 1.0f, Math::Infinity, 0.1f);
    // After 20 more time units the output may have settled at 370 instead of 10, since it isn't
    // wrapped. DeltaAngle treats the two as equal, where a direct comparison would fail.
    EXPECT_NEAR(Math::DeltaAngle(out, 10.0f), 0.0f, 1e-3f);
}

TEST(MathTest, SmoothDampVectorMatchesScalarAndGuardsAsAWhole) {
    glm::vec3 velocity(0.0f);
    // Without a speed limit or an overshoot, the components behave like separate scalar springs: x
    // repeats the first scalar step, y has -2 times its change and so ends at -2 * 2.6335175, and
    // z has nothing to do.
    glm::vec3 out =
        Math::SmoothDamp(glm::vec3(0.0f), glm::vec3(10.0f, -20.0f, 0.0f), velocity, 1.0f, Math::Infinity, 0.5f);
    EXPECT_NEAR(out.x, 2.6335175f, 1e-5f);
    EXPECT_NEAR(out.y, -5.267035f, 1e-5f);
    EXPECT_EQ(out.z, 0.0f);
    EXPECT_NEAR(velocity.x, 7.3664825f, 1e-5f);

    velocity = glm::vec3(100.0f, 0.0f, 0.0f);
    // The overshoot guard acts on the whole vector: the result is the target and the complete
    // velocity is cleared.
    out = Math::SmoothDamp(glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), velocity, 1.0f, Math::Infinity, 0.5f);
    EXPECT_EQ(out, glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(velocity, glm::vec3(0.0f));

    // Speed limit on the length: change (-10, 0, 0) limited to length 2, as the scalar case.
    velocity = glm::vec3(0.0f);
    out = Math::SmoothDamp(glm::vec3(0.0f), glm::vec3(10.0f, 0.0f, 0.0f), velocity, 1.0f, 2.0f, 0.5f);
    EXPECT_NEAR(out.x, 0.5267035f, 1e-5f);

    velocity = glm::vec3(1.0f);
    out = Math::SmoothDamp(glm::vec3(2.0f), glm::vec3(2.0f), velocity, 1.0f, Math::Infinity, 0.0f);
    EXPECT_EQ(out, glm::vec3(2.0f));
    EXPECT_EQ(velocity, glm::vec3(1.0f));
}

TEST(MathTest, RoundingGoesToNearestTiesToEven) {
    struct Case {
        float value;
        int expected;
    };
    // Ties go to the even neighbour: 12.5 to 12 but 13.5 to 14. 0.49999997f catches an
    // implementation by floor(x + 0.5), because that sum rounds up to 1 in float. 0.65f * 10.0f
    // becomes exactly 6.5 in float, so it is a tie too and goes to 6.
    const Case cases[] = {{0.5f, 0},    {1.5f, 2},        {2.5f, 2},         {3.5f, 4},   {-0.5f, 0},
                          {-1.5f, -2},  {-2.5f, -2},      {12.4f, 12},       {12.5f, 12}, {13.5f, 14},
                          {10.85f, 11}, {0.49999997f, 0}, {0.65f * 10.0f, 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(Math::RoundToInt(c.value), c.expected) << c.value;
        // Rounding -0.5 may give -0.0f; it compares equal to 0.0f, so the sign of zero isn't
        // tested.
        EXPECT_EQ(Math::Round(c.value), static_cast<float>(c.expected)) << c.value;
    }
    // Floor goes toward minus infinity, where a plain cast would truncate -0.01 to 0.
    EXPECT_EQ(Math::FloorToInt(-0.01f), -1);
    EXPECT_EQ(Math::FloorToInt(1.99f), 1);
    EXPECT_EQ(Math::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Math::CeilToInt(1.01f), 2);
}

// Converting a float that doesn't fit into an int is undefined behaviour in C++, so the three
// functions must limit the value before the cast; NaN has no nearest end and becomes 0.
TEST(MathTest, WholeNumbersOutsideIntRangeSaturate) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        int expected;
    };
    // 2147483520 is 2^31 - 128, the largest float that still fits, and must pass unchanged.
    // INT_MAX itself has no float form: it converts to 2^31, which is already out of range, so a
    // limit check has to allow for that.
    const Case cases[] = {{1e20f, kMax}, {-1e20f, kMin}, {inf, kMax},
                          {-inf, kMin},  {nan, 0},       {2147483520.0f, 2147483520}};
    for (const auto& c : cases) {
        EXPECT_EQ(Math::RoundToInt(c.value), c.expected) << c.value;
        EXPECT_EQ(Math::FloorToInt(c.value), c.expected) << c.value;
        EXPECT_EQ(Math::CeilToInt(c.value), c.expected) << c.value;
    }
}

TEST(MathTest, SignClampAndApproximately) {
    // Zero counts as positive, including -0.0f, so the result is never 0 and can be used as a
    // factor.
    EXPECT_EQ(Math::Sign(0.0f), 1.0f);
    EXPECT_EQ(Math::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Math::Sign(-0.001f), -1.0f);
    EXPECT_EQ(Math::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Math::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Math::Clamp01(1.5f), 1.0f);
    EXPECT_TRUE(Math::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Math::Approximately(1.0f, 1.001f));
    // Equal zeros must pass: a tolerance purely relative to the values would be 0 here, and a
    // strict "less than" would then fail.
    EXPECT_TRUE(Math::Approximately(0.0f, 0.0f));
}

} // namespace
