/*
 * Checks a random generator whose state is shared by its static functions. A test therefore seeds
 * before it draws, which makes its numbers repeatable and independent of the tests that ran
 * earlier. Ranges are checked for their bounds and degenerate arguments, and the geometric draws
 * for length and mean.
 */
#include "platform/math/Random.h"

#include "platform/math/Rotation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace fen;

// Mixes integer, float and geometric draws in a fixed order, so a kind of draw that ignored the
// seed would break the comparison of two runs.
std::vector<float> Draws() {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(static_cast<float>(Random::Range(-100, 100)));
        out.push_back(Random::Range(-1.0f, 1.0f));
        out.push_back(Random::Value());
        out.push_back(Random::InsideUnitSphere().x);
    }
    return out;
}

TEST(RandomTest, SeedRepeatsTheSequence) {
    Random::Seed(1234);
    std::vector<float> first = Draws();
    Random::Seed(1234);
    EXPECT_EQ(Draws(), first);
    EXPECT_EQ(Random::GetSeed(), 1234u);
    Random::Seed(1235);
    EXPECT_NE(Draws(), first);
}

TEST(RandomTest, IntegerRangeExcludesTheUpperBound) {
    Random::Seed(7);
    int seen[3] = {};
    for (int i = 0; i < 30000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[v];
    }
    // An even spread gives about 10000 per value; 9000 leaves ample room for chance but catches a
    // value that is favoured or left out.
    for (int count : seen)
        EXPECT_GT(count, 9000);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(Random::Range(1, 2), 1);
        int v = Random::Range(-3, 0);
        ASSERT_TRUE(v >= -3 && v <= -1) << v;
    }
    // An empty or reversed range yields the first argument instead of failing.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
    // The width here is 2^32 - 1, which overflows a signed int if it is computed as max - min.
    int wide = Random::Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    Random::Seed(99);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(Random::Range(-0.0f, 0.0f), 0.0f);
    float lo = 100.0f, hi = -100.0f;
    for (int i = 0; i < 100000; ++i) {
        float v = Random::Range(6.0f, 14.0f);
        ASSERT_GE(v, 6.0f);
        ASSERT_LE(v, 14.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        float u = Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // With 100000 draws over a width of 8, the extremes should come well within 0.01 of both ends.
    // Reaching an end exactly is allowed but not required.
    EXPECT_LT(lo, 6.01f);
    EXPECT_GT(hi, 13.99f);
}

TEST(RandomTest, GeometricDraws) {
    Random::Seed(42);
    float sum = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        glm::vec3 p = Random::InsideUnitSphere();
        // The small margin allows for float rounding on the surface of the sphere.
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        sum += glm::length(p);
        ASSERT_LE(glm::length(Random::InsideUnitCircle()), 1.0f + 1e-6f);
        ASSERT_NEAR(glm::length(Random::OnUnitSphere()), 1.0f, 1e-5f);
        glm::quat q = Random::Rotation();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
        glm::vec3 e = Rot::EulerAngles(q);
        for (int k = 0; k < 3; ++k)
            ASSERT_TRUE(e[k] >= 0.0f && e[k] < 360.0f);
    }
    // Uniform in the ball: the mean distance from the centre is 3/4.
    EXPECT_NEAR(sum / 10000.0f, 0.75f, 0.02f);
}

} // namespace
