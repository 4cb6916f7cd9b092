/*
 * Drives a simulated player through walking, falling, jumping, crouching, climbing, pushing and
 * dying, and checks the speed, state flags, capsule and health that come out. A test builds its
 * scene from joined object strings, feeds input through Move, key commands or direct controller
 * calls, lets Frames advance the simulation and then reads the state back. Input stays in force
 * over the frames that follow, so tests let go of it explicitly. Frame counts matter: at 0.02 s a
 * frame they must cover the settling, blend or fall being waited for.
 */
#include "PlayerFixture.h"

#include "kit/player/FirstPersonWeaponSway.h"

#include "platform/math/Math.h"
#include "platform/math/Vector.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace Korvane::test::player {
namespace {

class FirstPersonControllerTest : public PlayerFixture {
protected:
    // Eighty metres square around the origin. The fastest row of the speed table runs 60 frames at
    // 8.75 m/s, about 10.5 m, so the edge is not reached.
    const std::string kGround = Floor("Ground", "range_concrete", -40, 40, -40, 40);
};

TEST_F(FirstPersonControllerTest, SpeedsByDirectionAndRunTable) {
    struct Case {
        const char* what;
        float x, y;
        bool run;
        float speed;
    };
    const Case cases[] = {
        {"forward walks at 4.25", 0, 1, false, 4.25f},
        {"straight back: 4.25 x 0.6 = 2.55", 0, -1, false, 2.55f},
        {"straight right: 4.25 x 0.7 = 2.975", 1, 0, false, 2.975f},
        {"straight left: 2.975", -1, 0, false, 2.975f},
        {"45 forward-right: 4.25 x (1 - 0.3 x 0.7071) = 3.35", 1, 1, false, 3.3485f},
        {"forward running: 8.75", 0, 1, true, 8.75f},
        {"run held while pulling back walks backwards: 2.55", 0, -1, true, 2.55f},
        {"run held at -0.5 back is still a walk, half the stick: 1.275", 0, -0.5f, true, 1.275f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each row, so neither speed nor run state from the row before can leak
        // into this one.
        ASSERT_TRUE(Build(kGround));
        Do(std::string("key ") + (c.run ? "down" : "up") + " Left Shift");
        Move(c.x, c.y);
        Frames(60);
        EXPECT_NEAR(controller()->velocitySize(), c.speed, 0.01f);
        // Run held while pulling back must read as not running. The rows use y of 1, 0, -0.5 and
        // -1, so the -0.1 merely separates the backward rows from the rest.
        EXPECT_EQ(controller()->isRunning(), c.run && c.y > -0.1f);
        EXPECT_TRUE(controller()->isGrounded());
        EXPECT_TRUE(controller()->isMoving());
        // The share is taken against the limit for that direction, not against forward walking:
        // half back gives 1.275 / 2.55 = 0.5. The diagonal (1, 1) has length 1.414 and is capped
        // at 1.
        EXPECT_NEAR(controller()->speedPercent(), std::min(1.0f, std::hypot(c.x, c.y)), 0.01f);
        Move(0, 0);
        Do("key up Left Shift");
    }
}

// With a limit of zero the share would be 0 / 0. The exact comparison with 0 also rejects NaN,
// which compares unequal to everything.
TEST_F(FirstPersonControllerTest, NoSpeedAllowedGivesNoShareOfIt) {
    ASSERT_TRUE(Build(kGround));
    controller()->walkSpeed = 0.0f;
    Move(0, 1);
    Frames(10);
    EXPECT_EQ(controller()->velocitySize(), 0.0f);
    EXPECT_EQ(controller()->speedPercent(), 0.0f);
}

// Damage is 3.5 a metre over the whole height, but nothing up to and including 3 m: 3.0 m gives 0
// although 3 x 3.5 is 10.5, while 3.1 m gives 10.85, rounded to 11.
TEST_F(FirstPersonControllerTest, FallDamageFromTheHeightLeftTable) {
    struct Case {
        const char* what;
        float height;
        int damage;
    };
    const Case cases[] = {
        {"2.9 m: none", 2.9f, 0}, {"3 m, the threshold itself: none", 3.0f, 0}, {"3.1 m: 10.85 -> 11", 3.1f, 11},
        {"4 m: 14", 4.0f, 14},    {"5 m: 17.5 -> 18 (ties to even)", 5.0f, 18},
    };
    // The height the capsule rests at on this floor, so a fall starts exactly `height` above it.
    ASSERT_TRUE(Build(kGround));
    Frames(5);
    const float rest = position().y;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Build(kGround, "[0, " + std::to_string(rest + c.height) + ", 0]"));
        EXPECT_TRUE(controller()->isFalling());
        // Two seconds. Gravity here is 9.81 x 2 = 19.62, so the longest fall, 5 m, takes about
        // 0.71 s and leaves time to settle.
        Frames(100);
        EXPECT_TRUE(controller()->isGrounded());
        EXPECT_FALSE(controller()->isFalling());
        EXPECT_NEAR(position().y, rest, 1e-4f);
        EXPECT_EQ(controller()->lastFallDamage(), c.damage);
        EXPECT_EQ(health()->CurrentHealth(), 100 - c.damage);
    }
}

TEST_F(FirstPersonControllerTest, AJumpLandsWithoutDamageAndWalkingOffALedgeFallsFromRest) {
    // The upper floor ends at z = 1. The lower box has its top at -4.25 + 0.25 = -4 and starts at
    // z = 10 - 9 = 1, so walking forward off the edge drops the player about 4 m onto it.
    ASSERT_TRUE(Build(Floor("High", "range_concrete", -5, 5, -5, 1) + "," +
                      Box("Low", "range_concrete", {0, -4.25f, 10}, {10, 0.5f, 18})));
    Frames(5);
    // The press is read in the frame; the take-off comes with the next physics step.
    Do("key down Space");
    Frames(2);
    Do("key up Space");
    EXPECT_TRUE(controller()->isJumping());
    Frames(80);
    EXPECT_FALSE(controller()->isJumping());
    EXPECT_EQ(health()->CurrentHealth(), 100) << "measured from the take-off height, not the top of the jump";
    // Off the edge: once the ground is gone the fall goes on from rest, not from the ground hug.
    Move(0, 1);
    // The drop is measured inside a condition, so this flag is what makes the test fail if the
    // player does not leave the ground within the 60 frames.
    bool sawFirstAirStep = false;
    for (int i = 0; i < 60 && !sawFirstAirStep; ++i) {
        Frames(1);
        if (!controller()->isGrounded()) {
            sawFirstAirStep = true;
            Move(0, 0);
            const float y = position().y;
            Frames(1);
            // One step of gravity from rest: 9.81 x 2 x 0.02 x 0.02 = 0.0078 m, not 10 x 0.02.
            EXPECT_NEAR(y - position().y, 0.0078f, 0.002f);
        }
    }
    EXPECT_TRUE(sawFirstAirStep);
    Frames(80);
    EXPECT_TRUE(controller()->isGrounded());
    EXPECT_GT(controller()->lastFallDamage(), 10) << "from the height where the ground was lost, about 4 m";
}

TEST_F(FirstPersonControllerTest, JumpStandsACrouchedPlayerUpAndDoesNothingInTheAir) {
    ASSERT_TRUE(Build(kGround));
    Frames(5);
    controller()->Crouch();
    // The capsule height changes over several frames, so the exact heights are read after 40 of
    // them.
    Frames(40);
    ASSERT_TRUE(controller()->isCrouched());
    EXPECT_FLOAT_EQ(capsule()->height(), 1.25f);
    EXPECT_NEAR(controller()->GetMaxSpeed(), 4.25f * 0.45f, 1e-4f) << "crouched walking: 1.9125";
    controller()->Jump();
    Frames(40);
    EXPECT_FALSE(controller()->isCrouched());
    EXPECT_FALSE(controller()->isJumping()) << "the jump control stood the player up instead";
    EXPECT_FLOAT_EQ(capsule()->height(), 1.8f);
    controller()->Jump();
    Frames(3);
    ASSERT_FALSE(controller()->isGrounded());
    // Remembered rather than assumed, so the next check asks whether a second Jump and a Crouch in
    // the air change the state, whatever it was.
    const bool jumping = controller()->isJumping();
    controller()->Jump();
    controller()->Crouch();
    Frames(1);
    EXPECT_EQ(controller()->isJumping(), jumping);
    EXPECT_FALSE(controller()->isCrouched());
}

// Crouched the capsule is 1.25 m and fits under the 1.5 m underside; standing it needs 1.8 m and
// does not. The same Crouch call must therefore be refused below the roof and obeyed beyond it.
TEST_F(FirstPersonControllerTest, CrouchIsRefusedUnderACeilingAndStandsOnceClear) {
    // A roof with its underside 1.5 m up, from z = 2 to z = 6.
    ASSERT_TRUE(Build(kGround + "," + Box("Roof", "range_concrete", {0, 1.7f, 4}, {3, 0.4f, 4})));
    Frames(5);
    controller()->Crouch();
    Frames(40);
    ASSERT_TRUE(controller()->isCrouched());
    Move(0, 1);
    // Crouched walking covers about 1.9125 x 1.8 s = 3.4 m, which ends under the roof. The 130
    // frames further on add about 5 m and end clear of it. The position asserts stop the test if a
    // speed change breaks this.
    Frames(90);
    Move(0, 0);
    Frames(2);
    ASSERT_GT(position().z, 2.5f);
    ASSERT_LT(position().z, 5.5f);
    controller()->Crouch();
    Frames(40);
    EXPECT_TRUE(controller()->isCrouched()) << "no head room";
    EXPECT_FLOAT_EQ(capsule()->height(), 1.25f);
    Move(0, 1);
    Frames(130);
    Move(0, 0);
    Frames(2);
    ASSERT_GT(position().z, 6.5f);
    controller()->Crouch();
    Frames(40);
    EXPECT_FALSE(controller()->isCrouched()) << "clear of the roof, the same press stands up";
    EXPECT_FLOAT_EQ(capsule()->height(), 1.8f);
    // The centre is half of the 1.8 m height, which keeps the capsule's bottom at the player's
    // origin.
    EXPECT_EQ(capsule()->center(), glm::vec3(0.0f, 0.9f, 0.0f));
}

TEST_F(FirstPersonControllerTest, LadderEntryClimbAndExitAtTheTop) {
    const std::string tower = Box("Tower", "range_metal", {0, 2, 3.5f}, {3, 4, 3});
    // Scaled 4.6 high around y = 2.3, the ladder runs from 0 to 4.6, that is 0.6 above the tower's
    // top at 4, so the climb carries the player over the edge before it ends.
    const std::string ladder = R"({"name": "Ladder", "position": [0, 2.3, 1.75], "scale": [1.2, 4.6, 0.5],
        "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Ladder"}]})";
    // Standing on the ground inside the ladder's volume with no input, it does not move.
    ASSERT_TRUE(Build(kGround + "," + tower + "," + ladder, "[0, 0.05, 1.6]"));
    // No frame is run in between: the ladder must already be held when Build returns.
    ASSERT_TRUE(controller()->isClimbing());
    EXPECT_FALSE(controller()->isFalling());
    Frames(10);
    const glm::vec3 at = position();
    Frames(10);
    EXPECT_NEAR(fen::Vec::Distance(position(), at), 0.0f, 1e-3f);
    // Up at the climbing speed limit, 4.25 x 0.8 = 3.4, then off over the top.
    Move(0, 1);
    Frames(20);
    EXPECT_GT(position().y, 0.5f);
    EXPECT_TRUE(controller()->isClimbing());
    // Climbing may combine an upward and a forward part, each up to 3.4, so the bound is 3.4 x the
    // square root of 2, about 4.81.
    EXPECT_LE(controller()->velocitySize(), 3.4f * 1.4143f + 1e-3f);
    // The cap of 200 frames turns a climb that does not end into a failed check instead of a hang.
    for (int i = 0; i < 200 && controller()->isClimbing(); ++i)
        Frames(1);
    EXPECT_FALSE(controller()->isClimbing());
    Move(0, 0);
    Frames(40);
    EXPECT_TRUE(controller()->isGrounded());
    EXPECT_NEAR(position().y, 4.0f, 0.1f) << "standing on the tower";
    // The climbed height must not be charged as a fall on stepping off.
    EXPECT_EQ(health()->CurrentHealth(), 100);
}

TEST_F(FirstPersonControllerTest, PullingBackOnALadderMovesAwayWithoutDescending) {
    const std::string ladder = R"({"name": "Ladder", "position": [0, 2.3, 0], "scale": [2, 4.6, 2],
        "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Ladder"}]})";
    ASSERT_TRUE(Build(kGround + "," + ladder, "[0, 2, 0]"));
    ASSERT_TRUE(controller()->isClimbing());
    const float y = position().y;
    Move(0, -1);
    // At no more than 3.4 m/s, ten frames move the player at most 0.68 m, still within the ladder,
    // which reaches back to z = -1. Leaving it would start a fall and spoil the height check.
    Frames(10);
    EXPECT_NEAR(position().y, y, 1e-3f);
    EXPECT_LT(position().z, -0.1f);
}

TEST_F(FirstPersonControllerTest, PushScalesWithOneOverMassAndStandingOnACrateDoesNot) {
    // Hovering crates without gravity: only the push moves them.
    const auto crate = [](const std::string& name, float x, float mass) {
        // The component text starts with a comma because it is appended to the components Box
        // already lists.
        return Box(name, "range_crate", {x, 1.0f, 2.0f}, {0.6f, 0.6f, 0.6f},
                   R"(, {"type": "Rigidbody", "useGravity": false, "mass": )" + std::to_string(mass) + "}");
    };
    struct Case {
        const char* what;
        float mass;
    };
    const Case cases[] = {{"mass 1", 1.0f}, {"mass 4", 4.0f}};
    float pushed[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].what);
        ASSERT_TRUE(Build(kGround + "," + crate("Crate", 0, cases[i].mass)));
        Move(0, 1);
        fen::Rigidbody* body = Find("Crate")->GetComponent<fen::Rigidbody>();
        // Stops at the first frame in which the crate moves, so both masses are compared on their
        // first contact and not after a different number of pushes.
        for (int f = 0; f < 60 && fen::Vec::Magnitude(body->velocity()) == 0.0f; ++f)
            Frames(1);
        pushed[i] = fen::Vec::Magnitude(body->velocity());
        EXPECT_GT(pushed[i], 0.0f);
        Move(0, 0);
    }
    EXPECT_NEAR(pushed[0] / pushed[1], 4.0f, 0.4f);

    // A loose crate on the floor, the player standing still on top of it.
    ASSERT_TRUE(
        Build(kGround + "," +
                  Box("Crate", "range_crate", {0, 0.5f, 0}, {1.5f, 1, 1.5f}, R"(, {"type": "Rigidbody", "mass": 5})"),
              "[0, 1.2, 0]"));
    Frames(30);
    ASSERT_TRUE(controller()->isGrounded());
    const glm::vec3 at = Find("Crate")->transform().position();
    Frames(30);
    EXPECT_NEAR(fen::Vec::Distance(Find("Crate")->transform().position(), at), 0.0f, 1e-3f);
}

TEST_F(FirstPersonControllerTest, AfterPlayerDieTheCapsuleIsSmallAndNothingMoves) {
    ASSERT_TRUE(Build(kGround));
    Frames(5);
    // Fetched before the death, so the check on the weapon does not depend on what the controller
    // hands out afterwards.
    FirstPersonWeaponSway* sway = controller()->currentFPWeapSway();
    ASSERT_NE(sway, nullptr) << "the gun in hand hands its sway over";
    controller()->PlayerDie();
    EXPECT_FALSE(sway->gameObject().activeInHierarchy()) << "the weapon disappears";
    EXPECT_FLOAT_EQ(capsule()->height(), 0.1f);
    EXPECT_FLOAT_EQ(capsule()->radius(), 0.1f);
    const glm::vec3 at = position();
    Move(0, 1);
    Frames(30);
    // Walking for these 30 frames would cover about 2.55 m, well over the tolerance.
    EXPECT_NEAR(fen::Vec::Distance(position(), at), 0.0f, 0.2f) << "it may settle, it does not walk";
    EXPECT_FALSE(controller()->enabled());
}

TEST_F(FirstPersonControllerTest, RunningIsBlockedByTheIronsightAndTheWeaponScalesSpeed) {
    struct Case {
        const char* what;
        bool zoom;
        float weaponSpeed, speed;
    };
    const Case cases[] = {
        {"zoomed walks, at the zoom's factor 0.5: 2.125", true, 1.0f, 2.125f},
        {"no zoom runs", false, 1.0f, 8.75f},
        {"a heavy weapon runs at 0.8: 7.0", false, 0.8f, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Build(kGround));
        FirstPersonWeaponSway* sway = controller()->currentFPWeapSway();
        ASSERT_NE(sway, nullptr);
        sway->fpMoveSpeed = c.weaponSpeed;
        sway->ironsightMoveSpeed = 0.5f;
        // Switched off and on after the factors are written, so that anything the sway takes up on
        // enabling sees the new values.
        sway->enabled(false);
        sway->enabled(true);
        Frames(30);
        if (c.zoom) {
            Do("key down Mouse1");
            // The zoom must be complete before run is pressed, since a zoom asked for while
            // running is refused.
            Frames(40);
            ASSERT_TRUE(sway->ironsightZoomed());
        }
        Do("key down Left Shift");
        Move(0, 1);
        Frames(60);
        EXPECT_NEAR(controller()->velocitySize(), c.speed, 0.01f);
        Move(0, 0);
        Do("key up Left Shift");
        Do("key up Mouse1");
    }
}

TEST_F(FirstPersonControllerTest, AZoomStillMovingAlsoWalks) {
    ASSERT_TRUE(Build(kGround));
    FirstPersonWeaponSway* sway = controller()->currentFPWeapSway();
    ASSERT_NE(sway, nullptr);
    Frames(30);
    Do("key down Mouse1");
    Frames(1);
    Do("key down Left Shift");
    Move(0, 1);
    Frames(2);
    // Guards the next check: without a zoom under way, a walking player would prove nothing about
    // it.
    ASSERT_TRUE(sway->ironsightZooming());
    EXPECT_FALSE(controller()->isRunning());
}

} // namespace
} // namespace Korvane::test::player
