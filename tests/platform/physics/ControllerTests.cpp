// The character motor's move-and-slide on small hand-built levels.
#include "PhysicsTestWorld.h"

#include "platform/physics/CharacterMotor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fen {
namespace {

using test::AddBox;

constexpr float kDt = 0.02f;
// Rest gap of the default capsule over what it stands on: skin width plus the contact offset.
constexpr float kRest = 0.081f;

// A floor whose top is y = 0 and a standard capsule (height 2, radius 0.5) standing on it.
struct ControllerLevel : ::testing::Test {
    BulletWorld scene;
    ColliderId floor = AddBox(scene, {0, -0.5f, 0}, {50, 0.5f, 50});
    std::unique_ptr<CharacterMotor> motor;

    void Spawn(const glm::vec3& at, CharacterMotorSettings settings = {}) {
        settings.center = glm::vec3(0.0f, 1.0f, 0.0f);
        motor = std::make_unique<CharacterMotor>(scene, at, settings);
        for (int i = 0; i < 5; ++i)
            motor->Move({0, -0.2f, 0}, kDt);
    }
    // Steps with a horizontal displacement per step plus a ground-hugging push down.
    void Walk(const glm::vec3& perStep, int steps) {
        for (int i = 0; i < steps; ++i)
            motor->Move(perStep + glm::vec3(0, -0.2f, 0), kDt);
    }
};

TEST_F(ControllerLevel, ClimbsAStepBelowTheStepOffsetAndIsStoppedByOneAboveIt) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    for (const Case& c : {Case{0.2f, true}, Case{0.29f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.stepHeight);
        const ColliderId step = AddBox(scene, {3.0f, c.stepHeight * 0.5f, 0}, {1.0f, c.stepHeight * 0.5f, 3.0f});
        Spawn({0, 0.1f, 0});
        ASSERT_TRUE(motor->isGrounded());
        EXPECT_NEAR(motor->position().y, kRest, 1e-3f);
        Walk({0.1f, 0, 0}, 30);
        if (c.climbs) {
            EXPECT_GT(motor->position().x, 2.5f);
            EXPECT_NEAR(motor->position().y, c.stepHeight + kRest, 2e-3f);
            EXPECT_EQ(motor->collisionFlags(), CollisionBelow);
        } else {
            // The lower cap meets the step's top edge just before the capsule meets its face.
            EXPECT_LT(motor->position().x, 2.0f - 0.5f);
            EXPECT_GT(motor->position().x, 1.3f);
            EXPECT_NEAR(motor->position().y, kRest, 1e-3f);
            EXPECT_EQ(motor->collisionFlags(), CollisionSides | CollisionBelow);
        }
        EXPECT_TRUE(motor->isGrounded());
        motor.reset();
        scene.DestroyCollider(step);
    }
}

TEST_F(ControllerLevel, SlidesAlongAWallItWalksIntoAtAnAngle) {
    AddBox(scene, {0, 1, 3.0f}, {10, 1, 0.5f}); // wall face at z = 2.5
    Spawn({0, 0.1f, 0});
    // 45 degrees into the wall: the part along the wall survives.
    Walk({0.1f, 0, 0.1f}, 40);
    const glm::vec3 p = motor->position();
    EXPECT_NEAR(p.z, 2.5f - 0.5f - kRest, 2e-3f);
    EXPECT_GT(p.x, 3.5f);
    EXPECT_EQ(motor->collisionFlags(), CollisionSides | CollisionBelow);
    // Moving straight along the wall's face touches nothing sideways.
    motor->Move({0.1f, -0.2f, 0}, kDt);
    EXPECT_EQ(motor->collisionFlags(), CollisionBelow);
    EXPECT_NEAR(motor->velocity().x, 0.1f / kDt, 1e-3f);
}

TEST_F(ControllerLevel, IsBlockedByACeilingAndReportsItAboveInsideTheMove) {
    const ColliderId ceiling = AddBox(scene, {0, 2.75f, 0}, {5, 0.25f, 5}); // underside at y = 2.5
    Spawn({0, 0.1f, 0});
    int flagsSeenInCallback = -1;
    std::vector<ColliderId> touched;
    const int flags = motor->Move({0, 1.0f, 0}, kDt, [&](const ControllerContact& c) {
        touched.push_back(c.collider);
        flagsSeenInCallback = motor->collisionFlags();
        if (c.collider == ceiling) {
            EXPECT_NEAR(c.normal.y, -1.0f, 1e-3f);
            EXPECT_NEAR(c.moveDirection.y, 1.0f, 1e-6f);
        }
    });
    EXPECT_EQ(flags, CollisionAbove);
    EXPECT_EQ(touched, std::vector<ColliderId>{ceiling});
    // The callback ran before the move's flags replaced the previous ones.
    EXPECT_EQ(flagsSeenInCallback, CollisionBelow);
    EXPECT_NEAR(motor->position().y + 2.0f, 2.5f - kRest, 2e-3f);
    EXPECT_FALSE(motor->isGrounded());
}

TEST_F(ControllerLevel, StandsOnASlopeUnderTheLimitAndSlidesOffOneAboveIt) {
    struct Case {
        float degrees;
        bool grounded;
    };
    for (const Case& c : {Case{30.0f, true}, Case{60.0f, false}}) {
        SCOPED_TRACE(c.degrees);
        // A long slab tilted about z, rising toward +x; the capsule drops on it above x = 0.
        const glm::quat tilt = glm::angleAxis(glm::radians(c.degrees), glm::vec3(0, 0, 1));
        const ColliderId slope = AddBox(scene, {0, 10, 0}, {20, 0.5f, 3}, 0, false, tilt);
        motor =
            std::make_unique<CharacterMotor>(scene, glm::vec3(0, 14, 0), CharacterMotorSettings{2, 0.5f, {0, 1, 0}});
        for (int i = 0; i < 40; ++i)
            motor->Move({0, -0.2f, 0}, kDt);
        const glm::vec3 rested = motor->position();
        for (int i = 0; i < 10; ++i)
            motor->Move({0, -0.2f, 0}, kDt);
        EXPECT_EQ(motor->isGrounded(), c.grounded);
        if (c.grounded) {
            EXPECT_EQ(motor->collisionFlags(), CollisionBelow);
            EXPECT_NEAR(glm::length(motor->position() - rested), 0.0f, 1e-4f);
        } else {
            EXPECT_EQ(motor->collisionFlags() & CollisionSides, CollisionSides);
            // Down the slope, toward -x, and lower.
            EXPECT_LT(motor->position().x, rested.x - 0.5f);
            EXPECT_LT(motor->position().y, rested.y - 0.5f);
        }
        motor.reset();
        scene.DestroyCollider(slope);
    }
}

} // namespace
} // namespace fen
