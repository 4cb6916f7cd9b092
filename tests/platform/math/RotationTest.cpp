/*
 * Checks quaternion rotations built from angles in degrees, with +Z as forward, +Y as up and +X as
 * right. Results are judged mostly by the vectors they turn or by the angle between two rotations,
 * because q and -q, or two different Euler triples, can describe the same rotation. Exact
 * comparison is kept for cases that must hand back an input or the identity unchanged.
 */
#include "platform/math/Rotation.h"

#include "platform/math/Vector.h"

#include "support/MathExpect.h"

#include <gtest/gtest.h>

namespace {

using namespace fen;

using test::ExpectNear;
// Rotations go through several float products: a looser tolerance.
constexpr float kTolerance = 1e-4f;

// Compares by the angle between the rotations, so a sign flip of the quaternion doesn't matter.
// The length is checked separately, since a quaternion that has drifted from unit length could
// still pass as an angle.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected, float degrees = 1e-2f) {
    EXPECT_LT(Rot::Angle(actual, expected), degrees);
    EXPECT_NEAR(glm::length(actual), 1.0f, 1e-5f);
}

TEST(RotationTest, PositiveAnglesFollowTheAxesConvention) {
    struct Case {
        glm::vec3 euler, in, out;
    };
    // Each row turns the vector in by the Euler angles and expects out.
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},                      // yaw right
        {{10, 0, 0}, {0, 0, 1}, {0, -0.17364818f, 0.98480775f}}, // pitch down
        {{0, 0, 90}, {0, 1, 0}, {-1, 0, 0}},                     // roll
        {{0, -90, 0}, {1, 0, 0}, {0, 0, 1}},
        // z first, then x, then y: +Y rolls to -X, the pitch keeps it, the yaw turns it to +Z.
        {{90, 90, 90}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases)
        ExpectNear(Rot::Euler(c.euler) * c.in, c.out, kTolerance);
}

TEST(RotationTest, EulerComposesZThenXThenY) {
    const glm::vec3 v(0.3f, -0.5f, 0.8f);
    const glm::vec3 angles[] = {{30, 45, 60}, {-40, 37, 64}, {100, 0, 0}, {10, 200, -30}};
    for (const auto& a : angles) {
        // The reference is built from single-axis turns; the innermost, about Z, acts on the
        // vector first.
        glm::vec3 expected =
            Rot::AngleAxis(a.y, Vec::Up) * (Rot::AngleAxis(a.x, Vec::Right) * (Rot::AngleAxis(a.z, Vec::Forward) * v));
        ExpectNear(Rot::Euler(a) * v, expected, kTolerance);
    }
}

TEST(RotationTest, EulerReadBackRanges) {
    struct Case {
        glm::vec3 written, read;
    };
    // Angles come back in [0, 360): -89 reads as 271, 720 as 0 and 361 as 1. A pitch beyond 90 has
    // a second description that is read instead: 100 becomes 180 - 100 = 80 with yaw and roll
    // turned by 180.
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}},   {{-5, -10, -15}, {355, 350, 345}},
        {{100, 0, 0}, {80, 180, 180}},  {{-40, 37, 64}, {320, 37, 64}},
        {{0, 0, 0}, {0, 0, 0}},         {{0, 359.5f, 0}, {0, 359.5f, 0}},
        {{-89, 720, 361}, {271, 0, 1}}, {{0, -0.5f, 0}, {0, 359.5f, 0}},
    };
    for (const auto& c : cases) {
        glm::vec3 read = Rot::EulerAngles(Rot::Euler(c.written));
        ExpectNear(read, c.read, 2e-3f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(read[i], 0.0f);
            EXPECT_LT(read[i], 360.0f);
        }
    }
}

// At a pitch of 90 or -90, yaw and roll turn about the same line, so only their combination can be
// recovered and the triple read may differ from the one written. The test therefore rebuilds a
// rotation from it and compares that.
TEST(RotationTest, EulerReadReproducesTheRotationAlsoAtGimbalLock) {
    const glm::vec3 angles[] = {{90, 30, 0}, {90, 0, 30}, {-90, 20, 50}, {89.99f, 10, 20}, {170, 10, 20}};
    for (const auto& a : angles) {
        glm::quat q = Rot::Euler(a);
        glm::vec3 read = Rot::EulerAngles(q);
        ExpectSameRotation(Rot::Euler(read), q, 0.05f);
    }
}

TEST(RotationTest, LookRotation) {
    // A zero direction has no heading, and normalising it would divide by zero; the result is
    // exactly the identity.
    EXPECT_EQ(Rot::LookRotation(glm::vec3(0)), Rot::Identity());
    ExpectSameRotation(Rot::LookRotation(glm::vec3(0, 0, 5)), Rot::Identity());
    ExpectSameRotation(Rot::LookRotation(glm::vec3(1, 0, 0)), Rot::Euler(0, 90, 0));
    ExpectSameRotation(Rot::LookRotation(glm::vec3(1, 0, 1)), Rot::Euler(0, 45, 0));
    // Looking down is a positive pitch: equal parts of -Y and +Z give 45.
    ExpectSameRotation(Rot::LookRotation(glm::vec3(0, -1, 1)), Rot::Euler(45, 0, 0));
    ExpectSameRotation(Rot::LookRotation(glm::vec3(0, 0, -1)), Rot::Euler(0, 180, 0));
    // Straight up or down: forward still lands on the direction.
    for (glm::vec3 f : {glm::vec3(0, 1, 0), glm::vec3(0, -3, 0)}) {
        glm::quat q = Rot::LookRotation(f);
        // The default up is parallel to the direction here, so their cross product is zero and
        // gives no right axis. The roll is left open, and only the forward direction and the unit
        // length are checked.
        ExpectNear(q * Vec::Forward, Vec::Normalize(f), kTolerance);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    }
    // With a custom up the result's up stays in the plane of forward and up.
    glm::quat rolled = Rot::LookRotation(glm::vec3(0, 0, 1), glm::vec3(1, 0, 0));
    // The direction is +Z and the requested up is +X. They are perpendicular, so the result's up
    // lands exactly on +X.
    ExpectNear(rolled * Vec::Up, Vec::Right, kTolerance);
}

TEST(RotationTest, FromToRotation) {
    ExpectSameRotation(Rot::FromToRotation(Vec::Forward, Vec::Right), Rot::Euler(0, 90, 0));
    // Only the directions count: a target of twice the length still needs no turn.
    ExpectSameRotation(Rot::FromToRotation(Vec::Up, Vec::Up * 2.0f), Rot::Identity());
    // For opposite vectors any perpendicular axis will do, so the test fixes the 180 degree angle
    // and where forward lands, not the axis.
    glm::quat flip = Rot::FromToRotation(Vec::Forward, Vec::Back);
    ExpectNear(flip * Vec::Forward, Vec::Back, kTolerance);
    EXPECT_NEAR(Rot::Angle(flip, Rot::Identity()), 180.0f, 1e-3f);
}

TEST(RotationTest, SlerpAndLerpTakeTheShorterArcAndClamp) {
    const glm::quat yaw90 = Rot::Euler(0, 90, 0);
    ExpectSameRotation(Rot::Slerp(Rot::Identity(), yaw90, 0.5f), Rot::Euler(0, 45, 0));
    // -yaw90 is the same rotation as yaw90, but its dot product with the identity is negative.
    // Without flipping one sign the interpolation would take the long way round and miss 45.
    ExpectSameRotation(Rot::Slerp(Rot::Identity(), -yaw90, 0.5f), Rot::Euler(0, 45, 0));
    ExpectSameRotation(Rot::Slerp(Rot::Identity(), yaw90, 2.0f), yaw90);
    ExpectSameRotation(Rot::Slerp(Rot::Identity(), yaw90, -1.0f), Rot::Identity());
    // Unclamped, the factor extrapolates the turn: 2 * 90 = 180.
    ExpectSameRotation(Rot::SlerpUnclamped(Rot::Identity(), yaw90, 2.0f), Rot::Euler(0, 180, 0));
    // Factor 0 (a paused frame) keeps the current rotation exactly; 1 applies the target.
    EXPECT_EQ(Rot::Slerp(yaw90, Rot::Identity(), 0.0f), yaw90);
    EXPECT_EQ(Rot::Slerp(yaw90, Rot::Identity(), 1.0f), Rot::Identity());
    EXPECT_EQ(Rot::Lerp(yaw90, Rot::Identity(), 0.0f), yaw90);
    // 10 and 350 meet at 0 through the short way, not at 180.
    ExpectSameRotation(Rot::Slerp(Rot::Euler(0, 10, 0), Rot::Euler(0, 350, 0), 0.5f), Rot::Identity());
    ExpectSameRotation(Rot::Lerp(Rot::Identity(), yaw90, 0.5f), Rot::Euler(0, 45, 0));
    ExpectSameRotation(Rot::Lerp(Rot::Euler(0, 10, 0), Rot::Euler(0, 350, 0), 0.5f), Rot::Identity());
    ExpectSameRotation(Rot::Lerp(Rot::Identity(), yaw90, 5.0f), yaw90);
}

TEST(RotationTest, AnglesAndRotateTowards) {
    // The half angles are 5 and 175 degrees, so the quaternion dot product is cos(170), which is
    // negative. Its absolute value is needed to get 20 instead of 340.
    EXPECT_NEAR(Rot::Angle(Rot::Euler(0, 10, 0), Rot::Euler(0, 350, 0)), 20.0f, 1e-2f);
    EXPECT_NEAR(Rot::Angle(Rot::Identity(), Rot::Euler(90, 0, 0)), 90.0f, 1e-2f);
    // Must be exactly 0: rounding can leave the dot product of equal rotations slightly off 1, and
    // acos would turn that into a visible angle or NaN.
    EXPECT_EQ(Rot::Angle(Rot::Euler(0, 33, 0), Rot::Euler(0, 33, 0)), 0.0f);

    const glm::quat yaw90 = Rot::Euler(0, 90, 0);
    ExpectSameRotation(Rot::RotateTowards(Rot::Identity(), yaw90, 30.0f), Rot::Euler(0, 30, 0));
    // The step exceeds the 90 degrees left, so the target itself is returned, without rounding.
    EXPECT_EQ(Rot::RotateTowards(Rot::Identity(), yaw90, 100.0f), yaw90);

    float degrees = 0.0f;
    glm::vec3 axis(0);
    // The axis has length 2 and has to be normalised first, or both the angle and the axis read
    // back would be off.
    Rot::ToAngleAxis(Rot::AngleAxis(70.0f, glm::vec3(0, 2, 0)), degrees, axis);
    EXPECT_NEAR(degrees, 70.0f, 1e-3f);
    ExpectNear(axis, Vec::Up, kTolerance);
    Rot::ToAngleAxis(Rot::Identity(), degrees, axis);
    // The identity turns about no particular axis, so only the angle is checked.
    EXPECT_EQ(degrees, 0.0f);

    ExpectSameRotation(Rot::Inverse(yaw90), Rot::Euler(0, -90, 0));
    // glm::quat takes w first, so this is the identity scaled by 2. The all-zero one below can't
    // be scaled to unit length and falls back to the identity.
    ExpectSameRotation(Rot::Normalize(glm::quat(2, 0, 0, 0)), Rot::Identity());
    EXPECT_EQ(Rot::Normalize(glm::quat(0, 0, 0, 0)), Rot::Identity());
}

} // namespace
