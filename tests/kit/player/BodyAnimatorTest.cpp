/*
 * Moves, turns and lifts a player and compares what BodyAnimator computes with the parameters its
 * Animator received. Build() makes the world, Move(), Do() and SetLook() supply the input, and
 * Frames() lets the smoothed values settle before they are read. The numbers of frames matter:
 * long runs check the settled value, short ones catch a value still on its way.
 */
#include "PlayerFixture.h"

#include "kit/player/BodyAnimator.h"
#include "platform/anim/Animator.h"

#include <cmath>

namespace Korvane::test::player {
namespace {

constexpr float kQuarterPi = 0.78539816f;
constexpr float kHalfPi = 1.5707964f;

class BodyAnimatorTest : public PlayerFixture {
protected:
    const std::string kGround = Floor("Ground", "range_concrete", -80, 80, -80, 80);

    // Looked up on every call instead of being kept, because the table tests build the world again
    // for each row.
    BodyAnimator* body() const { return player->GetComponentInChildren<BodyAnimator>(); }
    fen::Animator* animator() const { return body()->GetComponent<fen::Animator>(); }
};

TEST_F(BodyAnimatorTest, SpeedAndDirectionFromTheMovementTable) {
    struct Case {
        const char* what;
        float x, y;
        bool run;
        float speed, radians;
    };
    // About 0.7071, so that a diagonal input has length 1 (0.5 + 0.5) and reaches the same speed
    // as a straight one.
    const float diagonal = std::sqrt(0.5f);
    // Moving backwards shows in the sign of the speed, and the angle is mirrored to the front:
    // back and right is 3pi/4 from straight ahead, and pi - 3pi/4 = pi/4. Straight back is
    // mirrored from pi to 0. Pure strafing keeps a positive speed.
    const Case cases[] = {
        {"straight ahead at the walking limit: 1 and 0", 0, 1, false, 1.0f, 0.0f},
        {"running: 2", 0, 1, true, 2.0f, 0.0f},
        {"straight back at its limit: -1 and 0", 0, -1, false, -1.0f, 0.0f},
        {"back and right by 45: mirrored from 3pi/4 to +pi/4", diagonal, -diagonal, false, -1.0f, kQuarterPi},
        {"strafing right: pi/2", 1, 0, false, 1.0f, kHalfPi},
        {"strafing left: -pi/2", -1, 0, false, 1.0f, -kHalfPi},
        {"forward and right by 45: pi/4", diagonal, diagonal, false, 1.0f, kQuarterPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Build(kGround));
        if (c.run)
            Do("key down Left Shift");
        Move(c.x, c.y);
        Frames(90);
        EXPECT_TRUE(body()->isMoving());
        EXPECT_NEAR(body()->normalizedSpeed(), c.speed, 0.01f);
        EXPECT_NEAR(body()->radians(), c.radians, 0.01f);
        EXPECT_TRUE(animator()->GetBool("IsMoving"));
        EXPECT_FLOAT_EQ(animator()->GetFloat("NormalizedSpeed"), body()->normalizedSpeed());
        EXPECT_FLOAT_EQ(animator()->GetFloat("Radians"), body()->radians());
        // After release the comparison with 0 is exact. A decay that only halved the rest again
        // and again would leave a small remainder, so the value has to snap.
        Move(0, 0);
        Do("key up Left Shift");
        Frames(90);
        EXPECT_FALSE(body()->isMoving());
        EXPECT_EQ(body()->normalizedSpeed(), 0.0f) << "decays and snaps to 0";
        EXPECT_EQ(body()->radians(), 0.0f);
    }
}

TEST_F(BodyAnimatorTest, TurningInPlaceTable) {
    struct Case {
        const char* what;
        float perFrame, turn;
    };
    const Case cases[] = {
        {"1 degree a frame: 1", 1.0f, 1.0f},
        {"-1 degree a frame: -1", -1.0f, -1.0f},
        {"5 degrees a frame saturates at 2", 5.0f, 2.0f},
        {"still: 0", 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Build(kGround));
        Frames(10);
        // Turning starts from the present view, so the first frame adds perFrame and not a jump
        // from some other angle.
        float yaw = controller()->lookRotation().x;
        for (int i = 0; i < 60; ++i) {
            yaw += c.perFrame;
            controller()->SetLook(yaw, 0.0f);
            Frames(1);
        }
        // Read right after the last turning frame, because the value sinks back to 0 once the view
        // stands still.
        EXPECT_NEAR(body()->turn(), c.turn, 0.01f);
        EXPECT_FLOAT_EQ(animator()->GetFloat("Turn"), body()->turn());
        Frames(60);
        EXPECT_EQ(body()->turn(), 0.0f) << "settles once the view stops";
    }
}

TEST_F(BodyAnimatorTest, AJumpFallsWithTheFloorDistanceAndDecaysTheSpeed) {
    ASSERT_TRUE(Build(kGround));
    Move(0, 1);
    Frames(60);
    ASSERT_NEAR(body()->normalizedSpeed(), 1.0f, 0.01f);
    Do("key down Space");
    Frames(1);
    Do("key up Space");
    // Few enough frames that the player is still in the air and the speed is caught halfway: below
    // 0.5 but not yet 0.
    Frames(8);
    ASSERT_FALSE(controller()->isGrounded());
    EXPECT_TRUE(body()->isFalling());
    EXPECT_TRUE(animator()->GetBool("IsFalling"));
    EXPECT_GT(body()->floorDistance(), 0.1f);
    EXPECT_FLOAT_EQ(animator()->GetFloat("FloorDistance"), body()->floorDistance());
    EXPECT_LT(body()->normalizedSpeed(), 0.5f) << "decays toward 0 in the air";
    EXPECT_GT(body()->normalizedSpeed(), 0.0f);
}

TEST_F(BodyAnimatorTest, OnALadderTheSpeedDecaysWhileClimbing) {
    // The tower's front face is at z = 3.5 - 1.5 = 2, where the ladder's trigger, 1.5 to 2, ends.
    // The player starts at z = -3 and so has to walk up to it first.
    const std::string tower = Box("Tower", "range_metal", {0, 2, 3.5f}, {3, 4, 3});
    const std::string ladder = R"({"name": "Ladder", "position": [0, 2.3, 1.75], "scale": [1.2, 4.6, 0.5],
        "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Ladder"}]})";
    ASSERT_TRUE(Build(kGround + "," + tower + "," + ladder, "[0, 0.05, -3]"));
    Move(0, 1);
    Frames(30);
    ASSERT_FALSE(controller()->isClimbing());
    ASSERT_GT(body()->normalizedSpeed(), 0.5f) << "walking up to the ladder";
    // The limit of 200 frames makes a player who never reaches the ladder fail at the next check
    // instead of looping forever.
    for (int i = 0; i < 200 && !controller()->isClimbing(); ++i)
        Frames(1);
    ASSERT_TRUE(controller()->isClimbing());
    Frames(25);
    // Checked again, because the speed below says nothing about climbing if the player has left
    // the ladder meanwhile.
    ASSERT_TRUE(controller()->isClimbing());
    EXPECT_TRUE(body()->isClimbing());
    EXPECT_TRUE(animator()->GetBool("IsClimbing"));
    EXPECT_FALSE(body()->isFalling()) << "no fall starts on a ladder";
    EXPECT_LT(body()->normalizedSpeed(), 0.05f) << "decays to 0 while climbing";
    // The blend into the climbing state may still be running at this frame, so a transition is
    // accepted too.
    EXPECT_TRUE(animator()->GetCurrentAnimatorStateInfo(0).IsName("Climb") || animator()->IsInTransition(0));
}

TEST_F(BodyAnimatorTest, CrouchingShowsInTheFlagAndTheUpperArmsAreHidden) {
    ASSERT_TRUE(Build(kGround));
    Frames(5);
    // The arms are hidden by scaling their bones to zero. The head is checked afterwards to show
    // that the rest of the skeleton was not scaled away with them.
    for (fen::EHumanBodyBones bone : {fen::EHumanBodyBones::LeftUpperArm, fen::EHumanBodyBones::RightUpperArm}) {
        fen::Transform* arm = animator()->GetBoneTransform(bone);
        ASSERT_NE(arm, nullptr);
        EXPECT_EQ(arm->localScale(), glm::vec3(0.0f));
    }
    EXPECT_NE(animator()->GetBoneTransform(fen::EHumanBodyBones::Head)->localScale(), glm::vec3(0.0f))
        << "only the arms go";
    // The key is released after one frame, yet the player is still crouched 30 frames later: a tap
    // is enough, and the key need not be held.
    Do("key down C");
    Frames(1);
    Do("key up C");
    Frames(30);
    EXPECT_TRUE(body()->isCrouched());
    EXPECT_TRUE(animator()->GetBool("IsCrouched"));
    EXPECT_TRUE(animator()->GetCurrentAnimatorStateInfo(0).IsName("Crouch"));
}

} // namespace
} // namespace Korvane::test::player
