/*
 * Checks vector helpers for angles, interpolation, normalising, stepping and projection, mainly
 * against short hand-worked cases. Zero and near-zero vectors recur because they have no
 * direction: the expected answers there are plain values, not NaN. Exact comparison marks results
 * that must be the input, the target or zero itself.
 */
#include "platform/math/Vector.h"

#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace fen;

using test::ExpectNear;

TEST(VectorTest, AngleBetweenVectors) {
    struct Case {
        glm::vec3 a, b;
        float degrees;
    };
    // Lengths must not affect the angle. The last row has dot product -2 and lengths 2 and 2, so
    // the cosine is -0.5 and the angle 120. A zero vector gives 0.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 90.0f},   {{1, 0, 0}, {-1, 0, 0}, 180.0f}, {{1, 0, 0}, {1, 1, 0}, 45.0f},
        {{0, 0, 3}, {0, 0, 0.5f}, 0.0f}, {{0, 0, 0}, {1, 0, 0}, 0.0f},    {{2, 0, 0}, {-1, 0, 1.7320508f}, 120.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Vec::Angle(c.a, c.b), c.degrees, 1e-3f);
    // A head-on hit reflects straight back.
    glm::vec3 u(1, 0, 0);
    EXPECT_NEAR(Vec::Angle(u, Vec::Reflect(u, glm::vec3(-1, 0, 0))), 180.0f, 1e-3f);
    // Reflection is v - 2 * dot(v, n) * n: the dot product is -1, so (1, -1, 0) + 2 * (0, 1, 0) =
    // (1, 1, 0).
    ExpectNear(Vec::Reflect(glm::vec3(1, -1, 0), glm::vec3(0, 1, 0)), glm::vec3(1, 1, 0));
}

TEST(VectorTest, SignedAngleFollowsTheLeftHandRule) {
    // The sign tells whether the cross product of the first two vectors points along the axis:
    // Forward x Right is Up, hence +90, and Left reverses it.
    EXPECT_NEAR(Vec::SignedAngle(Vec::Forward, Vec::Right, Vec::Up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec::SignedAngle(Vec::Forward, Vec::Left, Vec::Up), -90.0f, 1e-4f);
    EXPECT_NEAR(Vec::SignedAngle(Vec::Forward, Vec::Down, Vec::Right), 90.0f, 1e-4f);
    ExpectNear(Vec::Cross(Vec::Up, Vec::Forward), Vec::Right);
}

TEST(VectorTest, SlerpTurnsDirectionAndLerpsLength) {
    // +X (length 1) toward +Z (length 2): halfway is 45 degrees between, length 1.5.
    glm::vec3 a(1, 0, 0), b(0, 0, 2);
    // Length 1.5 split evenly over X and Z: 1.5 * cos(45), about 1.06 on each.
    const float h = 1.5f * std::sqrt(0.5f);
    ExpectNear(Vec::Slerp(a, b, 0.5f), glm::vec3(h, 0, h));
    ExpectNear(Vec::Slerp(a, b, 2.0f), b);
    ExpectNear(Vec::Slerp(a, b, -1.0f), a);
    // Twice the quarter turn is 180 degrees, which ends on -X, and the length extrapolates to 1 +
    // 2 * (2 - 1) = 3.
    ExpectNear(Vec::SlerpUnclamped(a, b, 2.0f), glm::vec3(-3, 0, 0), 1e-4f);
    // Opposite vectors turn about some perpendicular axis.
    glm::vec3 mid = Vec::Slerp(glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), 0.5f);
    // The axis is open, so only what holds for any choice is checked: unit length and no part left
    // along X.
    EXPECT_NEAR(Vec::Magnitude(mid), 1.0f, 1e-5f);
    EXPECT_NEAR(mid.x, 0.0f, 1e-5f);
    // A zero end falls back to a plain lerp.
    ExpectNear(Vec::Slerp(glm::vec3(0), glm::vec3(0, 4, 0), 0.25f), glm::vec3(0, 1, 0));
    ExpectNear(Vec::Lerp(glm::vec3(0), glm::vec3(0, 4, 0), 3.0f), glm::vec3(0, 4, 0));
}

TEST(VectorTest, NormalizeAndMoveTowards) {
    EXPECT_EQ(Vec::Normalize(glm::vec3(1e-6f, 0, 0)), glm::vec3(0));
    // A length of 1e-5 still counts as zero, so the threshold itself belongs to the zero side.
    EXPECT_EQ(Vec::Normalize(glm::vec3(1e-5f, 0, 0)), glm::vec3(0));
    ExpectNear(Vec::Normalize(glm::vec3(3, 4, 0)), glm::vec3(0.6f, 0.8f, 0));
    EXPECT_EQ(Vec::Normalize(glm::vec2(0, -2)), glm::vec2(0, -1));
    EXPECT_EQ(Vec::Normalize(glm::vec2(0)), glm::vec2(0));

    // 5 m away at 2 m/s for 0.5 s leaves 4 m; a long frame lands exactly.
    glm::vec3 target(5, 0, 0);
    EXPECT_NEAR(Vec::Distance(Vec::MoveTowards(glm::vec3(0), target, 2.0f * 0.5f), target), 4.0f, 1e-6f);
    EXPECT_EQ(Vec::MoveTowards(glm::vec3(0.1f, 0.2f, 0.3f), target, 2.0f * 3.0f), target);
    // Already on target, the distance is 0, and dividing by it to get a direction would give NaN.
    EXPECT_EQ(Vec::MoveTowards(target, target, 1.0f), target);
}

TEST(VectorTest, ProjectionsAndClamp) {
    // The axis needn't be a unit vector: dot 8 over squared length 4 is 2, and 2 * (0, 2, 0) = (0,
    // 4, 0). ProjectOnPlane keeps the rest, (3, 0, 5).
    ExpectNear(Vec::Project(glm::vec3(3, 4, 5), glm::vec3(0, 2, 0)), glm::vec3(0, 4, 0));
    ExpectNear(Vec::ProjectOnPlane(glm::vec3(3, 4, 5), glm::vec3(0, 2, 0)), glm::vec3(3, 0, 5));
    // A zero axis has squared length 0, so the division has to be avoided.
    EXPECT_EQ(Vec::Project(glm::vec3(3, 4, 5), glm::vec3(0)), glm::vec3(0));
    ExpectNear(Vec::ClampMagnitude(glm::vec3(0, 0, 10), 2.0f), glm::vec3(0, 0, 2));
    // A vector within the limit comes back unchanged, not rescaled.
    EXPECT_EQ(Vec::ClampMagnitude(glm::vec3(0, 1, 0), 2.0f), glm::vec3(0, 1, 0));
    ExpectNear(Vec::Scale(glm::vec3(1, 2, 3), glm::vec3(2, 0, -1)), glm::vec3(2, 0, -3));
    // These two lines bracket the tolerance: a difference of about 1e-6 passes and 1e-4 doesn't.
    EXPECT_TRUE(Vec::Approximately(glm::vec3(1, 2, 3), glm::vec3(1, 2, 3.000001f)));
    EXPECT_FALSE(Vec::Approximately(glm::vec3(1, 2, 3), glm::vec3(1, 2, 3.0001f)));
}

} // namespace
