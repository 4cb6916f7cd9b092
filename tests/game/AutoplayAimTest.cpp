#include "game/AutoplayAim.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

using fen::game::AngleDelta;
using fen::game::LeadPoint;

TEST(AutoplayAimTest, LeadMeetsTheTargetWhereTheShotArrives) {
    struct Case {
        glm::vec3 position, velocity;
        float speed;
    } cases[] = {
        {{0, 5, 30}, {8, 0, 0}, 75.0f},    // crossing duck, rifle bullet
        {{-10, 8, 25}, {0, 0, -6}, 40.0f}, // coming in
        {{20, 3, 20}, {3, 1, 4}, 300.0f},  // fast shot
        {{0, 0, 50}, {0, 0, 0}, 75.0f},    // sitting duck
    };
    const glm::vec3 eye(0.0f, 1.6f, 0.0f);
    for (const Case& c : cases) {
        const glm::vec3 aim = LeadPoint(eye, c.position, c.velocity, c.speed);
        const float flight = glm::length(aim - eye) / c.speed;
        const glm::vec3 duckThen = c.position + c.velocity * flight;
        EXPECT_LT(glm::length(duckThen - aim), 0.01f) << c.position.x << " " << c.speed;
    }
}

TEST(AutoplayAimTest, HitscanAimsAtTheDuckItself) {
    const glm::vec3 p(3, 4, 20);
    EXPECT_EQ(LeadPoint({0, 0, 0}, p, {10, 0, 0}, 0.0f), p);
    EXPECT_EQ(fen::game::FlightTime({0, 0, 0}, p, 0.0f), 0.0f);
}

TEST(AutoplayAimTest, AnglesTakeTheShortWayRound) {
    struct Case {
        float from, to, delta;
    } cases[] = {{10, 20, 10}, {350, 10, 20}, {10, 350, -20}, {-170, 170, -20}, {0, 180, 180}, {720, 0, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(AngleDelta(c.from, c.to), c.delta, 1e-4f) << c.from << " -> " << c.to;
    EXPECT_NEAR(fen::game::YawOf({1, 0, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(fen::game::ElevationOf({0, 1, 1}), 45.0f, 1e-4f);
}

TEST(AutoplayAimTest, SameSeedSameChoices) {
    fen::game::AimRandom a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const float va = a.Value();
        EXPECT_EQ(va, b.Value());
        EXPECT_GE(va, 0.0f);
        EXPECT_LT(va, 1.0f);
        differs = differs || va != c.Value();
    }
    EXPECT_TRUE(differs);
}

} // namespace
