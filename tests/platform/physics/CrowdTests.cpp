// A crowd of colliders moved by code (flying ducks): they never pair with one another,
// yet bodies, triggers on bodies and every query still meet each of them where it is now.
#include "PhysicsTestWorld.h"

#include "platform/physics/PhysicsQuery.h"

#include <btBulletDynamicsCommon.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace fen {
namespace {

using test::AddBox;
using test::AddSphere;

constexpr float kDt = 0.02f;
constexpr int kCrowd = 40;

// Broadphase pairs come from overlapping bounding boxes, before any exact shape test, so zero here
// is stricter than an empty event list: the crowd costs no pair work at all.
int PairCount(const BulletWorld& scene) {
    return scene.collisionWorld()->getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs();
}

// GoogleTest builds a new fixture for each test, so poses and gathered events never carry over.
struct Crowd : ::testing::Test {
    BulletWorld scene;
    std::vector<ColliderId> ducks;
    StepEvents events;
    Crowd() {
        for (int i = 0; i < kCrowd; ++i)
            ducks.push_back(AddSphere(scene, Place(i, 0), 0.8f, 8));
    }
    // Overlapping spheres around (0, 5, 0), shifted a little more each step.
    static glm::vec3 Place(int duck, int step) {
        // Duck 7 at step 10 stands at x = 0.05 * 2 + 0.01 * 10 = 0.2, z = 0.05. Centres stay
        // within about 0.4 of each other, far less than the 1.6 of two radii, so all the spheres
        // overlap at every step.
        return {0.05f * static_cast<float>(duck % 5) + 0.01f * static_cast<float>(step), 5.0f,
                0.05f * static_cast<float>(duck / 5)};
    }
    // Poses every duck before each step and gathers the events of all steps, so a hit in any one
    // of them can be checked afterwards. Every call puts the ducks back in the grid, undoing a
    // pose set by hand.
    void Step(int steps, int from = 0) {
        for (int s = from; s < from + steps; ++s) {
            for (int i = 0; i < kCrowd; ++i)
                scene.SetColliderPose(ducks[static_cast<size_t>(i)], Place(i, s), glm::quat(1, 0, 0, 0));
            StepEvents e = scene.Step(kDt);
            events.triggers.insert(events.triggers.end(), e.triggers.begin(), e.triggers.end());
            events.contacts.insert(events.contacts.end(), e.contacts.begin(), e.contacts.end());
        }
    }
    bool IsDuck(ColliderId id) const { return std::find(ducks.begin(), ducks.end(), id) != ducks.end(); }
};

TEST_F(Crowd, MovingOverlappingCollidersMakeNoPairsWithOneAnother) {
    Step(10);
    EXPECT_EQ(PairCount(scene), 0);
    EXPECT_TRUE(events.triggers.empty());
    EXPECT_TRUE(events.contacts.empty());
}

TEST_F(Crowd, AFallingBodyHitsTheCrowdAndATriggerOnABodySeesADuckMovedIntoIt) {
    ColliderId crate;
    test::AddBoxBody(scene, {0.2f, 7.0f, 0.2f}, glm::vec3(0.25f), 1.0f, true, &crate);
    BodyDesc holder;
    holder.position = {20, 5, 0};
    holder.useGravity = false;
    const BodyId held = scene.CreateBody(holder);
    const ColliderId zone = AddBox(scene, {20, 5, 0}, glm::vec3(1.0f), 0, true);
    scene.AttachCollider(zone, held, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    // The crate's underside starts at 6.75 and the spheres' tops are at 5.8, so it has 1.2 s to
    // fall about 0.95.
    Step(60);
    ASSERT_FALSE(events.contacts.empty());
    const ContactEvent& hit = events.contacts.front();
    // Either collider may come first in a contact.
    EXPECT_TRUE((hit.a == crate && IsDuck(hit.b)) || (hit.b == crate && IsDuck(hit.a)));
    // The crowd reaches x = 1.6 at most, well short of the zone's near face at 19.
    EXPECT_TRUE(events.triggers.empty());
    scene.SetColliderPose(ducks[3], {20, 5, 0}, glm::quat(1, 0, 0, 0));
    // Steps the scene directly, since the fixture's Step would move the duck back out of the zone.
    StepEvents e = scene.Step(kDt);
    ASSERT_EQ(e.triggers.size(), 1u);
    EXPECT_EQ(e.triggers[0].trigger, zone);
    EXPECT_EQ(e.triggers[0].other, ducks[3]);
    EXPECT_TRUE(e.triggers[0].enter);
}

TEST_F(Crowd, ADuckMadeATriggerOnABodyMeetsTheCrowdAndMadePlainAgainMeetsNoOne) {
    // A duck's sphere taken onto a body as a trigger; the crowd around it is plain.
    BodyDesc holder;
    holder.position = Place(0, 0);
    holder.useGravity = false;
    const BodyId held = scene.CreateBody(holder);
    scene.ModifyCollider(ducks[0], [](ColliderSettings& s) { s.isTrigger = true; });
    scene.AttachCollider(ducks[0], held, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    StepEvents e = scene.Step(kDt);
    size_t entered = 0;
    for (const TriggerEvent& t : e.triggers)
        entered += t.trigger == ducks[0] && t.enter && IsDuck(t.other);
    EXPECT_EQ(entered, static_cast<size_t>(kCrowd - 1)) << "every overlapping duck enters the trigger";
    scene.DetachCollider(ducks[0]);
    scene.ModifyCollider(ducks[0], [](ColliderSettings& s) { s.isTrigger = false; });
    scene.DestroyBody(held);
    // Starts from 1 because the ducks already stand at their step 0 places; this way each step
    // really moves them.
    Step(3, 1);
    EXPECT_EQ(PairCount(scene), 0);
}

TEST_F(Crowd, QueriesFindADuckWhereItWasMovedAndTheReachCoversIt) {
    Step(3);
    scene.SetColliderPose(ducks[0], {300, 5, 0}, glm::quat(1, 0, 0, 0));
    scene.Step(kDt);
    QueryHit hit;
    ASSERT_TRUE(PhysicsQuery::Raycast(scene, {300, 20, 0}, {0, -1, 0}, 100.0f, hit));
    EXPECT_EQ(hit.collider, ducks[0]);
    EXPECT_NEAR(hit.distance, 15.0f - 0.8f, 1e-3f);
    // With duck 0 away, the ray passes within about 0.31 of every other centre, inside the 0.8
    // radius, so it hits all 39.
    EXPECT_EQ(PhysicsQuery::RaycastAll(scene, {0.2f, 20, 0.1f}, {0, -1, 0}, 100.0f).size(),
              static_cast<size_t>(kCrowd - 1));
    EXPECT_GT(scene.ReachFrom(glm::vec3(0.0f)), 300.0f);
}

} // namespace
} // namespace fen
