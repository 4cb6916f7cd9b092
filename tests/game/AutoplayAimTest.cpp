#include "game/AutoplayAim.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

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

// A shot slowed by drag and pulled down by gravity, looked at once a frame while it moves
// once a physics step (so some looks see it where it was), ending in a ricochet.
fen::game::FlightTable SeenFlight(float muzzleSpeed) {
    fen::game::FlightTable table;
    table.BeginFlight();
    glm::vec2 p(0.0f, -0.2f), v(muzzleSpeed, 0.6f); // (along, height), muzzle under the eye
    float t = 0.0f, stepped = 0.0f;
    for (int frame = 1; frame <= 40; ++frame) {
        const float now = frame / 60.0f;
        while (stepped + 0.02f <= now) {
            v += glm::vec2(-0.012f * v.x * v.x, -9.81f) * 0.02f;
            p += v * 0.02f;
            stepped += 0.02f;
        }
        t = now;
        table.AddSample(p.x, t, -p.y);
    }
    table.AddSample(p.x - 1.0f, t + 0.02f, -p.y - 3.0f); // turned back off something hard
    return table;
}

TEST(AutoplayAimTest, FlightTableReadsTimeAndFallOfWatchedShots) {
    fen::game::FlightTable empty;
    EXPECT_FALSE(empty.ready());
    EXPECT_EQ(LeadPoint({0, 0, 0}, {3, 4, 20}, {5, 0, 0}, empty), glm::vec3(3, 4, 20));

    const fen::game::FlightTable table = SeenFlight(90.0f);
    ASSERT_TRUE(table.ready());
    // Drag makes the shot slower than its muzzle speed: 30 m take longer than 30 / 90 s.
    float time = 0.0f, drop = 0.0f;
    table.At(30.0f, time, drop);
    EXPECT_GT(time, 0.38f);
    EXPECT_LT(time, 0.45f);
    EXPECT_GT(drop, 0.2f); // fallen below the line by then, after first climbing to it
    table.At(3.0f, time, drop);
    EXPECT_LT(drop, 0.2f);
    EXPECT_GT(table.speed(), 40.0f);
    EXPECT_LT(table.speed(), 90.0f);

    // A pull that showed nothing does not throw away what was learnt.
    fen::game::FlightTable again = table;
    again.BeginFlight();
    again.BeginFlight();
    float t2 = 0.0f, d2 = 0.0f;
    table.At(30.0f, time, drop);
    again.At(30.0f, t2, d2);
    EXPECT_TRUE(again.ready());
    EXPECT_FLOAT_EQ(t2, time);
    EXPECT_FLOAT_EQ(d2, drop);
}

TEST(AutoplayAimTest, LeadFromTheTableMeetsTheDuckAndHoldsOverTheFall) {
    const fen::game::FlightTable table = SeenFlight(90.0f);
    const glm::vec3 eye(0.0f), duck(0.0f, 5.0f, 28.0f), velocity(7.0f, 0.0f, 0.0f);
    const glm::vec3 look = LeadPoint(eye, duck, velocity, table);
    // The duck flies level and crosswise, so the look point's x tells when they meet; the
    // shot, fallen by then, passes the look point lowered by the table's fall.
    const float lead = look.x / velocity.x;
    const glm::vec3 duckThen = duck + velocity * lead;
    float time = 0.0f, drop = 0.0f;
    table.At(glm::length(duckThen - eye), time, drop);
    EXPECT_NEAR(lead, time, 0.01f);
    EXPECT_GT(drop, 0.1f);
    EXPECT_NEAR(look.y - drop, duckThen.y, 0.05f);
}

} // namespace

// The range is where aimed shots began to miss: the nearest band tried enough and hit too
// rarely. Bands not yet tried enough, and the two nearest, never stop the hunter.
TEST(AutoplayAimTest, RangeBookHoldsFirePastTheBandThatMostlyMisses) {
    struct Shot {
        float distance;
        int hits, misses;
    };
    struct Case {
        const char* name;
        std::vector<Shot> shots;
        float range; // infinity: no limit
    };
    const float none = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {"nothing learnt", {}, none},
        {"good at every distance", {{15.0f, 4, 1}, {35.0f, 3, 2}, {55.0f, 2, 2}}, none},
        {"misses at 40 m", {{15.0f, 5, 0}, {25.0f, 3, 1}, {42.0f, 0, 5}, {47.0f, 1, 0}}, 40.0f},
        {"too few tries to judge", {{45.0f, 0, 3}}, none},
        {"a close duck is always worth a shot", {{5.0f, 0, 9}, {12.0f, 0, 9}}, none},
        {"the nearest poor band counts", {{62.0f, 0, 4}, {33.0f, 0, 4}}, 30.0f},
        {"far past the last band", {{400.0f, 0, 6}}, 150.0f},
        // A weak hunter hitting 40% close in: 20% farther out is his aim, not the gun's range;
        // 10% is out of range.
        {"judged against the hunter's own aim", {{15.0f, 4, 6}, {25.0f, 2, 8}, {45.0f, 1, 9}}, 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fen::game::RangeBook book;
        for (const Shot& s : c.shots) {
            for (int i = 0; i < s.hits; ++i)
                book.Record(s.distance, true);
            for (int i = 0; i < s.misses; ++i)
                book.Record(s.distance, false);
        }
        EXPECT_EQ(book.range(), c.range);
        EXPECT_TRUE(book.InRange(std::isfinite(c.range) ? c.range - 1.0f : 1000.0f));
        if (std::isfinite(c.range)) {
            EXPECT_FALSE(book.InRange(c.range + 1.0f));
        }
        book.Clear();
        EXPECT_EQ(book.range(), none);
    }
}
