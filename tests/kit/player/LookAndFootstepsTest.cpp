/*
 * Checks the player's view and footsteps: look input and its smoothing, the head bob and landing
 * spring that move the camera, and the choice of step clips. Most tests build a scene, hold a
 * stick for a number of 0.02 s frames and compare the controller's look angles with the camera's
 * real pose. Two work on bare objects and call the bob or the clip picker directly, which makes
 * exact numbers possible. At full stick the view turns one degree a frame, and the angle tests
 * count on that.
 */
#include "PlayerFixture.h"

#include "kit/utils/GameSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"

#include <cmath>
#include <set>

namespace Korvane::test::player {
namespace {

class LookAndFootstepsTest : public PlayerFixture {
protected:
    const std::string kGround = Floor("Ground", "range_concrete", -40, 40, -40, 40);
    // Degrees the camera is pitched up from level.
    float CameraPitch() { return std::asin(std::clamp(camera().forward().y, -1.0f, 1.0f)) * 57.29578f; }
};

TEST_F(LookAndFootstepsTest, HeldLookTurnsTheBodyAndThePitchStopsAtItsLimit) {
    ASSERT_TRUE(Build(kGround));
    Look(1, 1);
    // The same 100 degrees of input go to both axes: the yaw takes them all, while the pitch stops
    // at 65.
    Frames(100);
    Look(0, 0);
    Frames(1);
    EXPECT_NEAR(controller()->lookRotation().x, 100.0f, 1e-3f);
    EXPECT_NEAR(player->transform().eulerAngles().y, 100.0f, 0.01f);
    EXPECT_FLOAT_EQ(controller()->lookRotation().y, 65.0f);
    EXPECT_NEAR(CameraPitch(), 65.0f, 0.01f) << "up, since a positive pitch raises the view";
    Look(0, -1);
    // Going from 65 to -65 takes 130 frames, so the last 70 push against the lower limit.
    Frames(200);
    EXPECT_FLOAT_EQ(controller()->lookRotation().y, -65.0f);
}

TEST_F(LookAndFootstepsTest, InvertedVerticalLookLowersTheViewForUpwardInput) {
    auto settings = std::make_shared<GameSettings>();
    settings->invertLookY = true;
    // Put in place before Build, so the player is created with the inverted setting already in
    // force.
    GameSettings::Use(settings);
    ASSERT_TRUE(Build(kGround));
    Look(0, 1);
    Frames(10);
    EXPECT_NEAR(controller()->lookRotation().y, -10.0f, 1e-3f);
    EXPECT_LT(CameraPitch(), -9.0f);
}

TEST_F(LookAndFootstepsTest, LookSmoothingCoversHalfTheRemainingAngleEachFrame) {
    ASSERT_TRUE(Build(kGround));
    // The bob tilts the camera too and would blur the small angles measured below.
    controller()->useHeadBob = false;
    controller()->lookSmooth = 0.5f;
    Look(0, 1);
    Frames(8);
    Look(0, 0);
    // Target 8 degrees once the input stops; each frame halves what is left.
    const float target = controller()->lookRotation().y;
    ASSERT_NEAR(target, 8.0f, 1e-3f);
    float left = target - CameraPitch();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Frames(1);
        const float now = target - CameraPitch();
        // A gap of 1 degree would go to 0.5, 0.25, 0.125 and 0.0625 over the four passes. Each
        // frame is compared with the measured gap before it, so errors do not build up.
        EXPECT_NEAR(now, left * 0.5f, 0.02f);
        left = now;
    }
}

TEST_F(LookAndFootstepsTest, AtTimeScaleZeroNothingTurnsOrMovesAndNothingIsNaN) {
    ASSERT_TRUE(Build(kGround));
    Frames(5);
    // Stops scaled time while frames still run, which brings out any division by a zero time step.
    fen::Time::timeScale(0.0f);
    Frames(1);
    controller()->Crouch();
    Look(1, 1);
    Move(0, 1);
    const glm::vec3 at = position();
    Frames(20);
    EXPECT_EQ(controller()->lookRotation(), glm::vec2(0.0f));
    // Compared exactly, since with no time passing even a tiny drift would be wrong.
    EXPECT_EQ(position(), at);
    EXPECT_FLOAT_EQ(capsule()->height(), 1.8f) << "the crouch waits for time to run";
    EXPECT_TRUE(std::isfinite(capsule()->center().y));
    fen::Time::timeScale(1.0f);
    // Both sticks are centred before the next frame runs, so the input held during the pause turns
    // or moves nothing afterwards.
    Look(0, 0);
    Move(0, 0);
    Frames(40);
    EXPECT_TRUE(controller()->isCrouched());
    EXPECT_FLOAT_EQ(capsule()->height(), 1.25f);
}

TEST_F(LookAndFootstepsTest, WithoutHeadBobTheCameraSitsOnTheCapsuleTop) {
    ASSERT_TRUE(Build(kGround));
    controller()->useHeadBob = false;
    // The player walks, so a bob that still reached the camera would show.
    Move(0, 1);
    Frames(50);
    // The template's offset is 0.2 below the top of the 1.8 m capsule.
    EXPECT_NEAR(fen::Vec::Distance(camera().localPosition(), glm::vec3(0.0f, 1.6f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_GT(bob()->headBobCycle(), 0.5f) << "the bob still runs and paces the steps";
    controller()->useHeadBob = true;
    Frames(1);
    EXPECT_GT(fen::Vec::Distance(camera().localPosition(), glm::vec3(0.0f, 1.6f, 0.0f)), 1e-4f);
}

TEST_F(LookAndFootstepsTest, TheLandingSpringDipsAndSettlesToExactlyZero) {
    // The drop takes about 0.4 s, so the landing falls well inside the 60 frames, and at 1.5 m it
    // stays under the height that costs health.
    ASSERT_TRUE(Build(kGround, "[0, 1.5, 0]"));
    float lowest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // The spring dips and comes back, so the lowest point has to be tracked frame by frame.
        lowest = std::min(lowest, bob()->springPos());
    }
    EXPECT_LT(lowest, -0.05f) << "the camera dips on landing";
    EXPECT_GE(lowest, -0.32f);
    Frames(200);
    // A decaying spring on its own only gets close to zero; the exact comparison requires that it
    // comes to a full stop.
    EXPECT_EQ(bob()->springPos(), 0.0f);
    EXPECT_EQ(bob()->springVelocity(), 0.0f);
    EXPECT_EQ(bob()->xTilt(), 0.0f);
}

TEST_F(LookAndFootstepsTest, StandingStillTheBobFadesOut) {
    ASSERT_TRUE(Build(kGround));
    Move(0, 1);
    Frames(150);
    EXPECT_GT(bob()->headBobFade(), 0.9f);
    Move(0, 0);
    // Ten seconds, because the fade dies away gradually and is held to small bounds here, not to
    // zero.
    Frames(500);
    EXPECT_LT(bob()->headBobFade(), 0.01f);
    EXPECT_LT(std::fabs(bob()->xPos()), 0.001f);
    EXPECT_LT(std::fabs(bob()->yTilt()), 0.005f);
}

TEST_F(LookAndFootstepsTest, TheCycleAdvanceByHowThePlayerMovesTable) {
    // A bare head bob (no controller: in the air) moved by hand; cycleSpeed = speed x 0.25.
    struct Case {
        const char* what;
        float speed;
        float perStep;
    };
    // Both divisors equal 1 + 0.35 x cycleSpeed: 1 + 0.35 x 1.25 = 1.4375 and 1 + 0.35 x 0.25 =
    // 1.0875. Faster movement therefore quickens the cycle by less than its share.
    const Case cases[] = {
        {"still: nothing", 0.0f, 0.0f},
        {"5 m/s: 1.25 / 1.4375 x 0.02 / 1.5 = 0.011594", 5.0f, 0.0115942f},
        {"1 m/s: 0.25 / 1.0875 x 0.013333 = 0.0030651", 1.0f, 0.0030651f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fen::GameObject* go = Create(c.what);
        auto* b = go->AddComponent<CameraHeadBob>();
        b->UpdateValues(kStep); // the first step measures from the origin
        const float before = b->headBobCycle();
        // The bob works out speed from the change of position over the step, so 5 m/s is made by a
        // move of 0.1 m.
        go->transform().position(glm::vec3(0, 0, c.speed * kStep));
        b->UpdateValues(kStep);
        EXPECT_NEAR(b->headBobCycle() - before, c.perStep, 1e-6f);
    }
    fen::GameObject* go = Create("Bob");
    auto* b = go->AddComponent<CameraHeadBob>();
    // Here the speed would be a distance divided by zero.
    b->UpdateValues(0.0f);
    EXPECT_EQ(b->headBobCycle(), 0.0f) << "a zero step measures nothing";
    EXPECT_TRUE(std::isfinite(b->springPos()));
}

TEST_F(LookAndFootstepsTest, FootstepsAlternateAndFollowTheSurfaceUnderfoot) {
    // The floors meet at z = 6. Five seconds at 4.25 m/s cover about 21 m, so the walk crosses the
    // seam once and ends on the boards.
    ASSERT_TRUE(
        Build(Floor("Grass", "range_grass", -5, 5, -3, 6) + "," + Floor("Boards", "range_crate", -5, 5, 6, 30)));
    Move(0, 1);
    std::vector<std::pair<std::string, std::string>> heard; // clip, surface
    const fen::AudioClip* last = nullptr;
    for (int i = 0; i < 250; ++i) {
        Frames(1);
        // A new step is noticed by a change of clip, which works because the same clip is not
        // played twice in a row.
        if (steps()->lastClip() != last) {
            last = steps()->lastClip();
            // Clips whose names do not begin with step_ are remembered as the last one but not
            // counted as steps.
            if (last && last->name().rfind("step_", 0) == 0)
                heard.emplace_back(last->name(), steps()->lastSurface());
        }
    }
    ASSERT_GE(heard.size(), 8u);
    std::vector<std::string> surfaces;
    for (size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(heard[i].first);
        EXPECT_EQ(heard[i].first.rfind("step_" + heard[i].second + "_", 0), 0u) << "a clip of its surface";
        // Only neighbours on the same surface are compared, as a change of surface also changes
        // the set of clips.
        if (i > 0 && heard[i].second == heard[i - 1].second) {
            EXPECT_NE(heard[i].first, heard[i - 1].first) << "two clips alternate strictly";
        }
        // Runs of one surface are folded into one entry, so grass, grass, wood, wood becomes
        // grass, wood. A wrong surface in between would show as an extra entry.
        if (surfaces.empty() || surfaces.back() != heard[i].second)
            surfaces.push_back(heard[i].second);
    }
    EXPECT_EQ(surfaces, (std::vector<std::string>{"grass", "wood"}));
}

TEST_F(LookAndFootstepsTest, FewerThanTwoClipsPlayNothingOrTheOneEveryTime) {
    fen::GameObject* go = Create("Speaker");
    auto* audio = go->AddComponent<fen::AudioSource>();
    auto clip = [](const char* name) {
        fen::AssetRef<fen::AudioClip> r;
        r.name = name;
        // FromSamples gives a pointer to const, which the reference does not take as it is. The
        // samples are silent because only the clip's identity matters.
        r.asset = std::const_pointer_cast<fen::AudioClip>(
            fen::AudioClip::FromSamples(name, std::vector<float>(64, 0.0f), 1, 22050));
        return r;
    };
    std::vector<fen::AssetRef<fen::AudioClip>> none;
    EXPECT_EQ(FootstepSFXManager::PlayWithoutRepeat(none, *audio), nullptr);
    std::vector<fen::AssetRef<fen::AudioClip>> one = {clip("only")};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(FootstepSFXManager::PlayWithoutRepeat(one, *audio), one[0].get());
    std::vector<fen::AssetRef<fen::AudioClip>> three = {clip("a"), clip("b"), clip("c")};
    std::set<const fen::AudioClip*> heard;
    const fen::AudioClip* previous = nullptr;
    for (int i = 0; i < 60; ++i) {
        const fen::AudioClip* now = FootstepSFXManager::PlayWithoutRepeat(three, *audio);
        EXPECT_NE(now, previous);
        // The picker reorders the list it is given: the chosen clip moves to the front and the
        // next choice comes from the rest. Callers must therefore keep passing the same list.
        EXPECT_EQ(three[0].get(), now) << "the clip just played waits in slot 0";
        heard.insert(now);
        previous = now;
    }
    EXPECT_EQ(heard.size(), 3u);
}

} // namespace
} // namespace Korvane::test::player
