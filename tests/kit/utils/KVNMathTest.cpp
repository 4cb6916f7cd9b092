/*
 * Checks small float helpers for snapping to zero, rounding and scaling by a percentage, mostly
 * through one table of exact results.
 */
#include "kit/utils/KVNMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Korvane::test {
namespace {

using Utils::KVNMath;

struct MathCase {
    const char* what;
    float result;
    float expected;
};

TEST(KVNMathTest, Table) {
    // The helpers run while the table is built; the loop merely compares. 0.125 and 0.375 are
    // exact in binary, so at 2 places they are true ties: 12.5 goes to 12 and 37.5 to 38. The
    // percent rows fit 1 + (v - 1) * |p|: for 0.5 and 3 that is 1 - 1.5 = -0.5.
    const MathCase cases[] = {
        {"snap below epsilon", KVNMath::SnapToZero(0.00005f, 0.0001f), 0.0f},
        {"snap at epsilon keeps the value", KVNMath::SnapToZero(-0.0001f, 0.0001f), -0.0001f},
        {"snap above epsilon", KVNMath::SnapToZero(0.5f, 0.0001f), 0.5f},
        {"round 2.5 to even", KVNMath::Round(2.5f, 0), 2.0f},
        {"round 3.5 to even", KVNMath::Round(3.5f, 0), 4.0f},
        {"round -2.5 to even", KVNMath::Round(-2.5f, 0), -2.0f},
        {"round 0.125 at 2 places", KVNMath::Round(0.125f, 2), 0.12f},
        {"round 0.375 at 2 places", KVNMath::Round(0.375f, 2), 0.38f},
        {"round 1.23456 at 4 places", KVNMath::Round(1.23456f, 4), 1.2346f},
        {"percent 0", KVNMath::Persent01(0.5f, 0.0f), 1.0f},
        {"percent 1", KVNMath::Persent01(0.5f, 1.0f), 0.5f},
        {"percent -1", KVNMath::Persent01(0.5f, -1.0f), 0.5f},
        {"percent half way", KVNMath::Persent01(0.5f, 0.5f), 0.75f},
        {"percent is not clamped", KVNMath::Persent01(0.5f, 3.0f), -0.5f},
    };
    for (const MathCase& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(KVNMathTest, SnapKeepsNaN) {
    // NaN is unequal to itself, so the table's equality check could not hold this case.
    EXPECT_TRUE(std::isnan(KVNMath::SnapToZero(std::numeric_limits<float>::quiet_NaN(), 0.1f)));
}

} // namespace
} // namespace Korvane::test
