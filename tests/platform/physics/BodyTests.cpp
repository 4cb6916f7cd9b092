// Rigid bodies and the events of a step: force modes, explosion impulses, collision and
// trigger reports.
#include "PhysicsTestWorld.h"

#include "platform/physics/CharacterMotor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fen {
namespace {

using test::AddBox;
using test::AddBoxBody;
using test::VelocityOf;

constexpr float kDt = 0.02f;

TEST(PhysicsBody, ForceModesChangeTheVelocityAtTheNextStep) {
    struct Case {
        EForceMode mode;
        float amount;
        float mass;
        float speed;
    };
    const Case cases[] = {
        {EForceMode::Impulse, 2.0f, 0.5f, 4.0f},
        {EForceMode::Impulse, 84.5f, 0.5f, 169.0f},
        {EForceMode::VelocityChange, 2.0f, 0.5f, 2.0f},
        {EForceMode::Force, 2.0f, 0.5f, 2.0f / 0.5f * kDt},
        {EForceMode::Acceleration, 2.0f, 0.5f, 2.0f * kDt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        BulletWorld scene;
        const BodyId body = AddBoxBody(scene, glm::vec3(0.0f), glm::vec3(0.1f), c.mass);
        scene.ModifyBody(body, [](BodyState& s) { s.maxAngularVelocity = 100.0f; });
        scene.AddForce(body, {c.amount, 0, 0}, c.mode);
        EXPECT_EQ(VelocityOf(scene, body), glm::vec3(0.0f)); // nothing before the step
        scene.Step(kDt);
        EXPECT_NEAR(VelocityOf(scene, body).x, c.speed, 1e-4f * c.speed);
    }
    // A velocity written after an impulse is added still gets the impulse on top.
    BulletWorld scene;
    const BodyId shell = AddBoxBody(scene, glm::vec3(0.0f), glm::vec3(0.1f), 0.5f);
    scene.AddForce(shell, {0, 1, 0}, EForceMode::Impulse);
    scene.ModifyBody(shell, [](BodyState& s) { s.velocity = {0, 2.5f, 0}; });
    scene.Step(kDt);
    EXPECT_NEAR(VelocityOf(scene, shell).y, 4.5f, 1e-4f);
}

TEST(PhysicsBody, ExplosionImpulseFallsOffWithDistanceAndLiftsByTheModifier) {
    struct Case {
        glm::vec3 at;
        float radius;
        float upwards;
        glm::vec3 velocity;
    };
    // Strength 3.5 on mass 1, centre at the origin.
    const Case cases[] = {
        {{2, 0, 0}, 4.0f, 0.0f, {1.75f, 0, 0}},                                          // half way: half strength
        {{5, 0, 0}, 4.0f, 0.0f, {0, 0, 0}},                                              // beyond the radius
        {{2, 0, 0}, 0.0f, 0.0f, {3.5f, 0, 0}},                                           // radius 0: no fall-off
        {{2, 0, 0}, 4.0f, 2.0f, glm::vec3(1.75f * 0.70710678f, 1.75f * 0.70710678f, 0)}, // centre seen 2 lower
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x + c.radius + c.upwards);
        BulletWorld scene;
        const BodyId body = AddBoxBody(scene, c.at, glm::vec3(0.1f), 1.0f);
        scene.AddExplosionForce(body, 3.5f, glm::vec3(0.0f), c.radius, c.upwards, EForceMode::Impulse);
        scene.Step(kDt);
        const glm::vec3 v = VelocityOf(scene, body);
        EXPECT_NEAR(v.x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(v.y, c.velocity.y, 1e-4f);
        EXPECT_NEAR(v.z, c.velocity.z, 1e-4f);
    }
}

TEST(PhysicsEvents, CollisionEnterIsReportedOnceWithTheImpactSpeed) {
    BulletWorld scene;
    const ColliderId floor = AddBox(scene, {0, -0.5f, 0}, {10, 0.5f, 10});
    ColliderId crate;
    const BodyId body = AddBoxBody(scene, {0, 1.25f, 0}, glm::vec3(0.25f), 2.0f, true, &crate);
    std::vector<ContactEvent> contacts;
    float lastSpeed = 0.0f;
    for (int i = 0; i < 100; ++i) {
        const float before = std::abs(VelocityOf(scene, body).y);
        StepEvents e = scene.Step(kDt);
        if (!e.contacts.empty() && contacts.empty())
            lastSpeed = before + 9.81f * kDt;
        contacts.insert(contacts.end(), e.contacts.begin(), e.contacts.end());
    }
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].a, crate);
    EXPECT_EQ(contacts[0].b, floor);
    // A 1 m fall: about sqrt(2 g h) = 4.43 m/s, read as the speed going into the touching step.
    EXPECT_NEAR(contacts[0].relativeSpeed, lastSpeed, 1e-3f);
    EXPECT_NEAR(contacts[0].relativeSpeed, 4.43f, 0.3f); // within one step of gravity
    // It came to rest on the floor and its collider followed it.
    glm::vec3 p;
    glm::quat q;
    scene.BodyPose(body, p, q);
    EXPECT_NEAR(p.y, 0.25f, 0.02f);
    glm::vec3 lo, hi;
    scene.ColliderBounds(crate, lo, hi);
    EXPECT_NEAR(lo.y, 0.0f, 0.03f);
}

TEST(PhysicsEvents, TriggerExitsComeBeforeEntersAndEachPairOnce) {
    BulletWorld scene;
    AddBox(scene, {0, -0.5f, 0}, {20, 0.5f, 20});
    const ColliderId first = AddBox(scene, {2, 1, 0}, {1, 1, 1}, 0, true);  // x 1..3
    const ColliderId second = AddBox(scene, {4, 1, 0}, {1, 1, 1}, 0, true); // x 3..5
    CharacterMotor motor(scene, {-2, 0.1f, 0}, CharacterMotorSettings{1.0f, 0.25f, {0, 0.5f, 0}});
    std::vector<TriggerEvent> events;
    const auto stepTo = [&](float x) {
        motor.SetPosition({x, motor.position().y, 0});
        StepEvents e = scene.Step(kDt);
        events.insert(events.end(), e.triggers.begin(), e.triggers.end());
    };
    stepTo(-1.0f);
    EXPECT_TRUE(events.empty());
    stepTo(2.0f); // inside the first only
    stepTo(2.0f); // still inside: nothing new
    stepTo(4.0f); // out of the first, into the second, in one step
    stepTo(8.0f); // out of both
    const ColliderId capsule = motor.collider();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_TRUE(events[0].enter && events[0].trigger == first && events[0].other == capsule);
    EXPECT_TRUE(!events[1].enter && events[1].trigger == first);
    EXPECT_TRUE(events[2].enter && events[2].trigger == second);
    EXPECT_TRUE(!events[3].enter && events[3].trigger == second);
}

} // namespace
} // namespace fen
