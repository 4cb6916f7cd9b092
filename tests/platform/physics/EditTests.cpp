// Editing colliders and bodies in place (ModifyCollider, ModifyBody), the ids that name
// them, and the components whose setters go through those edits.
#include "PhysicsTestWorld.h"
#include "support/SceneFixture.h"

#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsQuery.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/Rigidbody.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <type_traits>

namespace fen {
namespace {

using test::AddBox;
using test::AddBoxBody;
using test::VelocityOf;

// A body id cannot stand in for a collider id, nor a plain number for either.
static_assert(!std::is_convertible_v<ColliderId, BodyId> && !std::is_convertible_v<BodyId, ColliderId>);
// Stronger than the convertible check above: even an explicit cast from one kind of id to the
// other must not compile.
static_assert(!std::is_constructible_v<ColliderId, BodyId> && !std::is_constructible_v<BodyId, ColliderId>);
static_assert(!std::is_convertible_v<std::uint32_t, ColliderId> && !std::is_convertible_v<int, BodyId>);
// The other direction: an id does not turn into a number unasked, so it cannot slip into
// arithmetic or an index.
static_assert(!std::is_convertible_v<ColliderId, std::uint32_t> && !std::is_convertible_v<BodyId, int>);
static_assert(std::is_constructible_v<ColliderId, std::uint32_t>, "written out, a number still makes an id");

constexpr float kDt = 0.02f;
const glm::vec3 kForward(0.0f, 0.0f, 1.0f);

// Distance along +Z from the origin to the first thing hit, or -1.
float HitDistance(const BulletWorld& world, const QueryFilter& filter = {}) {
    // A real distance is not negative, so -1 can stand for a miss in the same tables as the
    // distances.
    QueryHit hit;
    return PhysicsQuery::Raycast(world, glm::vec3(0.0f), kForward, kUnlimited, hit, filter) ? hit.distance : -1.0f;
}

TEST(PhysicsEdit, AColliderEditChangesWhatTheQueriesSee) {
    struct Case {
        const char* name;
        std::function<void(ColliderSettings&)> edit;
        QueryFilter filter;
        float distance;
    };
    // Same layers as the default filter, with triggers left out, so the two trigger cases differ
    // in this setting alone.
    const QueryFilter noTriggers{kDefaultQueryMask, EQueryTriggerInteraction::Ignore};
    const Case cases[] = {
        {"unchanged: the near face at 4.5", [](ColliderSettings&) {}, {}, 4.5f},
        {"disabled: nothing to hit", [](ColliderSettings& s) { s.enabled = false; }, {}, -1.0f},
        {"a trigger, triggers ignored: missed", [](ColliderSettings& s) { s.isTrigger = true; }, noTriggers, -1.0f},
        {"a trigger, triggers reported: hit at 4.5", [](ColliderSettings& s) { s.isTrigger = true; }, {}, 4.5f},
        {"on layer 2: the default mask misses it",
         [](ColliderSettings& s) { s.layer = kIgnoreRaycastLayer; },
         {},
         -1.0f},
        {"layer 40 is kept to 31: a layer-31 mask hits", [](ColliderSettings& s) { s.layer = 40; }, {1u << 31}, 4.5f},
        {"half size 1: the near face at 4",
         [](ColliderSettings& s) { s.shape.halfExtents = glm::vec3(1.0f); },
         {},
         4.0f},
        {"centre 2 further: the near face at 6.5",
         [](ColliderSettings& s) {
             // The offset adds to the collider's position: 5 + 2 - 0.5 = 6.5.
             s.localPosition = {0, 0, 2};
         },
         {},
         6.5f},
        {"scale 3: the near face at 3.5", [](ColliderSettings& s) { s.scale = glm::vec3(3.0f); }, {}, 3.5f},
        {"a sphere of radius 1 instead: hit at 4",
         [](ColliderSettings& s) {
             // The type is changed in place and the box's half extents stay behind unused; the
             // radius now counts, so the near side is at 5 - 1 = 4.
             s.shape.type = EShapeType::Sphere;
             s.shape.radius = 1.0f;
         },
         {},
         4.0f},
    };
    // A fresh world for each case, so no edit carries over to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BulletWorld world;
        // AddBox takes half sizes: 0.5 makes a cube of 1 whose near face is at 4.5.
        const ColliderId box = AddBox(world, {0, 0, 5}, glm::vec3(0.5f));
        ASSERT_TRUE(world.ModifyCollider(box, c.edit));
        EXPECT_NEAR(HitDistance(world, c.filter), c.distance, 1e-3f);
    }

    BulletWorld world;
    const ColliderId box = AddBox(world, {0, 0, 5}, glm::vec3(0.5f));
    world.ModifyCollider(box, [](ColliderSettings& s) { s.layer = 40; });
    // The layer is held at the top value, not wrapped: 40 modulo 32 would give 8.
    EXPECT_EQ(world.ReadCollider(box).value().layer, 31);
    // Switching off and on again has to bring the collider back with its other settings, so the
    // ray still looks for it on layer 31.
    world.ModifyCollider(box, [](ColliderSettings& s) { s.enabled = false; });
    world.ModifyCollider(box, [](ColliderSettings& s) { s.enabled = true; });
    EXPECT_NEAR(HitDistance(world, {1u << 31}), 4.5f, 1e-3f) << "enabled again, it is hit again";
}

TEST(PhysicsEdit, AStaleIdReachesNothingAndLeavesTheNewOccupantOfItsSlotAlone) {
    BulletWorld world;
    int owner = 0;
    ColliderDesc d;
    d.position = {0, 0, 5};
    d.user = &owner;
    const ColliderId gone = world.CreateCollider(d);
    world.DestroyCollider(gone);
    // Made from the same description right after the first was destroyed, so it can take over the
    // freed slot. The ids must differ all the same, or the old one would reach the new collider.
    const ColliderId next = world.CreateCollider(d);
    ASSERT_NE(gone, next);

    EXPECT_FALSE(world.ModifyCollider(gone, [](ColliderSettings& s) { s.enabled = false; }));
    EXPECT_FALSE(world.ReadCollider(gone).has_value());
    EXPECT_EQ(world.UserOf(gone), nullptr);
    EXPECT_EQ(world.UserOf(next), &owner);
    // Had the stale edit above gone through to the new collider, it would be disabled and this
    // would read -1.
    EXPECT_NEAR(HitDistance(world), 4.5f, 1e-3f);

    // Bodies follow the same rule: after the destroy, edits are refused, reads come back empty and
    // the user pointer is null.
    const BodyId body = AddBoxBody(world, glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0.1f), 1.0f);
    world.DestroyBody(body);
    EXPECT_FALSE(world.ModifyBody(body, [](BodyState& s) { s.mass = 5.0f; }));
    EXPECT_FALSE(world.ReadBody(body).has_value());
    EXPECT_EQ(world.UserOf(body), nullptr);
}

// A crate of half size 0.25 dropped from 1 m onto a floor whose top is at y = 0.
TEST(PhysicsEdit, ABodyIsRebuiltFromItsEditedColliders) {
    struct Case {
        const char* name;
        std::function<void(ColliderSettings&)> edit;
        float restsAt; // below -1: fell through the floor
    };
    const Case cases[] = {
        {"unchanged: rests at 0.25", [](ColliderSettings&) {}, 0.25f},
        {"grown to half size 0.5: rests at 0.5", [](ColliderSettings& s) { s.shape.halfExtents = glm::vec3(0.5f); },
         0.5f},
        {"made a trigger: nothing solid left, it falls through", [](ColliderSettings& s) { s.isTrigger = true; },
         -2.0f},
        {"disabled: it falls through", [](ColliderSettings& s) { s.enabled = false; }, -2.0f},
        {"moved to layer 1: the body still lands", [](ColliderSettings& s) { s.layer = 1; }, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BulletWorld world;
        AddBox(world, {0, -0.5f, 0}, {10, 0.5f, 10});
        ColliderId crate;
        // The crate's underside starts at 1.25 - 0.25 = 1. Grown to half size 0.5 it is still 0.75
        // above the floor, so no case begins in overlap.
        const BodyId body = AddBoxBody(world, {0, 1.25f, 0}, glm::vec3(0.25f), 2.0f, true, &crate);
        // The edit goes to the collider, but the result is read from the body, so it passes only
        // if the body takes over the new shape.
        world.ModifyCollider(crate, c.edit);
        // 3 s of simulation: enough to settle, and a crate with nothing solid falls about 44 m,
        // far below the -1 used as the limit.
        for (int i = 0; i < 150; ++i)
            world.Step(kDt);
        glm::vec3 p;
        glm::quat q;
        world.BodyPose(body, p, q);
        if (c.restsAt < -1.0f)
            EXPECT_LT(p.y, -1.0f);
        else
            EXPECT_NEAR(p.y, c.restsAt, 0.02f);
    }
}

// Impulse (2, 0, 0) on a free body of mass 1 after the edit, then one step.
TEST(PhysicsEdit, ABodyEditTakesEffectAtTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(BodyState&)> edit;
        glm::vec3 velocity;
        float spinY;
    };
    const Case cases[] = {
        {"unchanged: 2", [](BodyState&) {}, {2, 0, 0}, 0.0f},
        {"mass 4: 0.5", [](BodyState& s) { s.mass = 4.0f; }, {0.5f, 0, 0}, 0.0f},
        {"mass -1 is kept to 0.001: 2000", [](BodyState& s) { s.mass = -1.0f; }, {2000, 0, 0}, 0.0f},
        {"velocity 3 written: 3 + 2",
         [](BodyState& s) {
             // The written velocity replaces the old one, and the impulse sent after the edit adds
             // to it.
             s.velocity = {3, 0, 0};
         },
         {5, 0, 0},
         0.0f},
        {"frozen along x: 0", [](BodyState& s) { s.constraints = FreezePositionX; }, {0, 0, 0}, 0.0f},
        {"gravity on: 2, and -9.81 x 0.02 down", [](BodyState& s) { s.useGravity = true; }, {2, -0.1962f, 0}, 0.0f},
        {"drag 5: 2 x (1 - 5 x 0.02) = 1.8", [](BodyState& s) { s.drag = 5.0f; }, {1.8f, 0, 0}, 0.0f},
        {"kinematic, a velocity written: no motion from code",
         [](BodyState& s) {
             // Neither the written velocity nor the later impulse may move a kinematic body.
             s.isKinematic = true;
             s.velocity = {3, 0, 0};
         },
         {0, 0, 0},
         0.0f},
        {"spin 10 capped at 2, then angular drag: 2 x (1 - 0.05 x 0.02) = 1.998",
         [](BodyState& s) {
             // The cap comes before the drag. In the other order, the spin would end at exactly 2.
             s.maxAngularVelocity = 2.0f;
             s.angularVelocity = {0, 10, 0};
         },
         {2, 0, 0},
         1.998f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BulletWorld world;
        const BodyId body = AddBoxBody(world, glm::vec3(0.0f), glm::vec3(0.1f), 1.0f);
        ASSERT_TRUE(world.ModifyBody(body, c.edit));
        // Sent after the edit, so it is divided by the new mass: 2 / 4 = 0.5, and 2 / 0.001 =
        // 2000.
        world.AddForce(body, {2, 0, 0}, EForceMode::Impulse);
        world.Step(kDt);
        const BodyState s = world.ReadBody(body).value();
        // The tolerance grows with the expected value. At 2000 it is 0.2, since a float cannot
        // hold 1e-4 there; for values up to 1 it stays 1e-4.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(s.velocity[i], c.velocity[i], 1e-4f * std::max(1.0f, std::abs(c.velocity[i])));
        EXPECT_NEAR(s.angularVelocity.y, c.spinY, 1e-4f);
    }

    BulletWorld world;
    const BodyId body = AddBoxBody(world, glm::vec3(0.0f), glm::vec3(0.1f), 1.0f);
    // Out-of-range values are corrected when stored, so they read back changed without a step. The
    // Rigidbody component differs: its mass reads back as it was set.
    world.ModifyBody(body, [](BodyState& s) {
        s.mass = -1.0f;
        s.drag = -3.0f;
        s.layer = 99;
    });
    const BodyState s = world.ReadBody(body).value();
    EXPECT_EQ(s.mass, kMinPhysicsSize);
    EXPECT_EQ(s.drag, 0.0f);
    EXPECT_EQ(s.layer, 31);
}

TEST(PhysicsEdit, AGivenInertiaTurnOutlastsRebuildsOfTheBody) {
    BulletWorld world;
    // Three different half sizes give three different moments of inertia, so the turn of the axes
    // matters for this body.
    const BodyId body = AddBoxBody(world, glm::vec3(0.0f), glm::vec3(0.1f, 0.2f, 0.3f), 1.0f);
    // angleAxis needs an axis of length 1, and (1, 1, 0) is longer, hence the normalize.
    const glm::quat turn = glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(1, 1, 0)));
    world.ModifyBody(body, [&turn](BodyState& s) { s.inertiaRotation = turn; });
    // q and -q are the same rotation, so the sign of the dot product is dropped. The limit allows
    // a difference of about 0.16 degrees.
    const auto same = [&turn](const glm::quat& q) { return std::abs(glm::dot(q, turn)) > 1.0f - 1e-6f; };
    EXPECT_TRUE(same(world.ReadBody(body).value().inertiaRotation));
    // A second collider and a new mass both rebuild the body.
    world.AttachCollider(AddBox(world, {1, 0, 0}, glm::vec3(0.5f)), body, {1, 0, 0}, glm::quat(1, 0, 0, 0));
    world.ModifyBody(body, [](BodyState& s) { s.mass = 3.0f; });
    EXPECT_TRUE(same(world.ReadBody(body).value().inertiaRotation));
}

class PhysicsComponentEdits : public test::SceneFixture {
public:
    // Registers the types before a test adds its first component.
    PhysicsComponentEdits() { RegisterPhysicsTypes(); }
};

TEST_F(PhysicsComponentEdits, AVelocityWrittenOutsideTheWorldIsHandedOverAndKeptAcrossADisable) {
    GameObject* puck = Create("Puck");
    // Switched off before the Rigidbody is added, so the velocity below is written while the body
    // is not in the world.
    puck->SetActive(false);
    auto* body = puck->AddComponent<Rigidbody>();
    body->useGravity(false);
    body->velocity({3, 0, 0});
    EXPECT_EQ(body->velocity(), glm::vec3(3, 0, 0));
    puck->SetActive(true);
    Step(1, kDt);
    // One step at 3 m/s is 0.06 m. A velocity lost on activation would leave the puck at 0.
    EXPECT_NEAR(puck->transform().position().x, 3.0f * kDt, 1e-4f);
    puck->SetActive(false);
    // Read while the puck is off again, so the component has to hold on to the velocity it had in
    // the world. The second step then brings the puck to 0.12 m.
    EXPECT_EQ(body->velocity(), glm::vec3(3, 0, 0));
    puck->SetActive(true);
    Step(1, kDt);
    EXPECT_NEAR(puck->transform().position().x, 2.0f * 3.0f * kDt, 1e-4f);
}

TEST_F(PhysicsComponentEdits, AKinematicBodyTakesNoVelocityFromCodeAndADynamicOneDoes) {
    auto* body = Create("Crate")->AddComponent<Rigidbody>();
    body->useGravity(false);
    body->isKinematic(true);
    body->velocity({5, 0, 0});
    // The write is dropped without an error and reads back as zero. It is written again below,
    // once the body is dynamic.
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    body->isKinematic(false);
    body->velocity({5, 0, 0});
    EXPECT_EQ(body->velocity(), glm::vec3(5, 0, 0));
    const glm::quat turn = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 0, 1));
    body->inertiaTensorRotation(turn);
    EXPECT_GT(std::abs(glm::dot(body->inertiaTensorRotation(), turn)), 1.0f - 1e-6f);
}

// A ray along +X from x = -5 at the height of the capsule's middle.
TEST_F(PhysicsComponentEdits, ControllerSizesReshapeItsCapsule) {
    auto* cc = Create("Walker")->AddComponent<CharacterController>();
    // No step runs between a setter and this ray, so each new size has to reach the query at once.
    // Returns -1 on a miss.
    const auto distance = [] {
        RaycastHit hit;
        return Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit) ? hit.distance : -1.0f;
    };
    // The left side of the capsule is at -0.5, which is 4.5 from the start at -5. Radius 1.5
    // brings that side to -1.5, and the centre at -1 then takes it to -2.5, giving 3.5 and 2.5.
    EXPECT_NEAR(distance(), 4.5f, 1e-3f);
    cc->radius(1.5f);
    EXPECT_NEAR(distance(), 3.5f, 1e-3f);
    cc->center({-1, 0, 0});
    EXPECT_NEAR(distance(), 2.5f, 1e-3f);
}

TEST_F(PhysicsComponentEdits, AnObjectsNewLayerIsSeenByTheNextQuery) {
    GameObject* box = Create("Target");
    box->transform().position({0, 0, 5});
    box->AddComponent<BoxCollider>();
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kForward));
    // The collider is not touched, just its object's layer, and no step follows. Setting the layer
    // back to 0 must make the box visible again in the same way.
    box->layer(kIgnoreRaycastLayer);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward));
    box->layer(0);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kForward));
}

} // namespace
} // namespace fen
