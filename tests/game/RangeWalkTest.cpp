/*
 * Plays a timed command script against the real scene, one 1/60 s frame at a time, and checks what
 * the walk added up to. Script reads the commands; the loop runs those that are due, steps the
 * engine once and then samples the player, so each sample shows the state after that frame's
 * commands. Nothing is judged until the loop ends, apart from the player's existence. The second
 * test clicks from the main menu to the range and back.
 */
#include "hunt/GameFixture.h"

#include "kit/damage/Health.h"
#include "kit/player/FirstPersonController.h"
#include "kit/player/FootstepSFXManager.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"

#include <fstream>
#include <set>

namespace hunt::test {
namespace {

class RangeWalkTest : public GameFixture {
protected:
    struct Line {
        float at;
        std::string command;
    };
    // Reads one JSON object per line and skips blank ones, which the parser would throw on. A file
    // that cannot be opened gives an empty list, so the caller has to check for that.
    static std::vector<Line> Script(const std::string& file) {
        std::vector<Line> lines;
        std::ifstream in(file);
        std::string text;
        while (std::getline(in, text))
            if (!text.empty()) {
                nlohmann::json j = nlohmann::json::parse(text);
                lines.push_back({j["at"].get<float>(), j["do"].get<std::string>()});
            }
        return lines;
    }
};

// The walk the range is built for: grass and concrete, crouched under the low ceiling, up
// the ladder, off the 5 m tower, up the ramp and off the 3 m platform. Only the high drop hurts.
TEST_F(RangeWalkTest, TheScriptedWalkCrossesTheRangeAndOnlyTheHighDropHurts) {
    ASSERT_TRUE(engine->scenes().LoadNow("Scene"));
    const std::vector<Line> script =
        Script((fen::Resources::ContentRoot() / ".." / "tools" / "range" / "range_walk.jsonl").string());
    ASSERT_FALSE(script.empty());
    const float dt = 1.0f / 60.0f;
    size_t next = 0;
    std::set<std::string> surfaces;
    bool crouchedUnderRoof = false, climbed = false;
    float highest = 0.0f;
    std::vector<std::pair<float, int>> hurts; // height fallen from, damage
    int health = 100;
    float airborneFrom = 0.0f;
    bool wasGrounded = true;
    // 1140 frames end at about 18.98 s; a command timed later than that would never run.
    for (int frame = 0; frame < 19 * 60; ++frame) {
        const float t = static_cast<float>(frame) * dt;
        // The cursor stops at the first command not yet due, so the file must be in time order. A
        // command at 0.02 s runs in frame 2, where t is 0.033 s.
        while (next < script.size() && script[next].at <= t)
            Do(script[next++].command);
        Step(1, dt);
        fen::GameObject* player = Find("Player");
        ASSERT_NE(player, nullptr);
        auto* fp = player->GetComponent<Korvane::FirstPersonController>();
        const glm::vec3 p = player->transform().position();
        if (const std::string& s = player->GetComponent<Korvane::FootstepSFXManager>()->lastSurface(); !s.empty())
            surfaces.insert(s);
        crouchedUnderRoof = crouchedUnderRoof || (fp->isCrouched() && p.z > 11.5f && p.z < 14.5f);
        climbed = climbed || fp->isClimbing();
        highest = std::max(highest, p.y);
        // Keeps the height of the first frame seen off the ground, so damage found on landing can
        // be paired with where that fall began.
        if (wasGrounded && !fp->isGrounded())
            airborneFrom = p.y;
        wasGrounded = fp->isGrounded();
        const int now = player->GetComponent<Korvane::Health>()->CurrentHealth();
        // The count starts from 100, so a player with any other starting health would add a false
        // entry in the first frame.
        if (now != health)
            hurts.emplace_back(airborneFrom, health - now);
        health = now;
    }
    fen::GameObject* player = Find("Player");
    auto* fp = player->GetComponent<Korvane::FirstPersonController>();
    EXPECT_TRUE(surfaces.count("grass"));
    EXPECT_TRUE(surfaces.count("concrete"));
    EXPECT_TRUE(crouchedUnderRoof);
    EXPECT_TRUE(climbed);
    EXPECT_GT(highest, 5.0f) << "up on the tower";
    ASSERT_EQ(hurts.size(), 1u) << "one painful landing";
    EXPECT_GT(hurts[0].first, 4.0f) << "the one from the 5 m tower (left as the capsule rolls off its edge)";
    EXPECT_GE(hurts[0].second, 14);
    EXPECT_GT(player->transform().position().z, 40.0f) << "past the 3 m platform";
    EXPECT_TRUE(fp->isGrounded());
    EXPECT_EQ(fp->lastFallDamage(), 0) << "the last drop, 3 m, did no damage";
    EXPECT_EQ(log.Count(fen::ELogLevel::Error), 0);
}

// Half a second of frames follows each click, so a scene change that does not finish inside the
// click still has time to happen before the active scene is read.
TEST_F(RangeWalkTest, TheMainMenusRangeButtonOpensTheRange) {
    ASSERT_TRUE(engine->scenes().LoadNow("MainManue"));
    Seconds(0.5f);
    Do("click /Canvas/mainManue/Range");
    Seconds(0.5f);
    EXPECT_EQ(engine->scenes().activeScene(), "Scene");
    ASSERT_NE(Find("Player"), nullptr);
    Do("click /Canvas/Menu");
    Seconds(0.5f);
    EXPECT_EQ(engine->scenes().activeScene(), "MainManue");
}

} // namespace
} // namespace hunt::test
