/*
 * Tests a bullet from its flight arithmetic to its end: one integration step, the push on loose
 * bodies, damage, penetration, ricochet, triggers, lifetime and reuse from the pool. Two tables
 * call static functions directly; the flight tests spawn a bullet at the origin, step the engine
 * and then look at what is left. Most fields are changed after the spawn but before the first
 * step. At 100 m/s a bullet covers about 1.5 m a frame, so six frames take it well past a wall at
 * 3 m.
 */
#include "WeaponsFixture.h"

#include "kit/ballistics/HitEffect.h"
#include "platform/core/InstancePools.h"
#include "kit/damage/Health.h"
#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace Korvane::test::weapons {
namespace {

class ProjectileTest : public WeaponsFixture {
protected:
    // A bullet at the origin flying along +Z, spawned as a firearm would.
    Projectile* Bullet(float speed = 100.0f, float gravityPower = 1.0f) {
        fen::GameObject* go = Create("Bullet");
        auto* p = go->AddComponent<Projectile>();
        p->speed = speed;
        p->gravityPower = gravityPower;
        p->lifetime = 5.0f;
        p->generic.ricochetChance = 0.0f;
        p->OnSpawn(fen::Physics::DefaultRaycastLayers, nullptr, 0.0f, 0.0f);
        return p;
    }
    // A box across the path at z, thick along z.
    fen::GameObject* Wall(float z, float thickness, const std::string& name = "Wall") {
        fen::GameObject* go = Create(name);
        go->transform().position({0.0f, 0.0f, z});
        go->AddComponent<fen::BoxCollider>()->size({10.0f, 10.0f, thickness});
        return go;
    }
};

TEST_F(ProjectileTest, OneFlightStepTable) {
    // Heun's method on gravity (0, -9.81, 0) and drag 0.012 |v|^2, from 100 m/s along +Z
    // for 0.02 s, worked by hand.
    struct Case {
        float gravityPower;
        float y, vy;
    };
    // Drag at 100 m/s is 120, which predicts 97.6 m/s after 0.02 s. The position uses the mean of
    // both speeds, 98.8 * 0.02 = 1.976. Drag at 97.6 is 114.31, and the mean 117.15 takes 2.343
    // off the speed, leaving 97.657. The fall works alike: -9.81 predicts -0.1962 m/s, and half of
    // that over 0.02 s is -0.001962.
    const Case cases[] = {{0.0f, 0.0f, 0.0f}, {1.0f, -0.001962f, -0.1939021f}, {2.0f, -0.003924f, -0.3878042f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gravityPower);
        glm::vec3 p, v;
        Projectile::Integrate({0, 0, 0}, {0, 0, 100}, {0, -9.81f, 0}, c.gravityPower, 0.02f, p, v);
        EXPECT_NEAR(p.z, 1.976f, 1e-4f);
        EXPECT_NEAR(p.y, c.y, 1e-6f);
        EXPECT_NEAR(v.z, 97.65690f, 1e-3f);
        EXPECT_NEAR(v.y, c.vy, 1e-5f);
        EXPECT_EQ(p.x, 0.0f);
    }
    // Only the vertical part of gravity is scaled.
    glm::vec3 p, v;
    // Starting from rest leaves almost no drag, so gravity's sideways 1.0 gives 0.1 m/s in 0.1 s,
    // while a power of 0 removes the vertical part entirely.
    Projectile::Integrate({0, 0, 0}, {0, 0, 0}, {1.0f, -10.0f, 0}, 0.0f, 0.1f, p, v);
    EXPECT_NEAR(v.x, 0.1f, 1e-4f);
    EXPECT_EQ(v.y, 0.0f);
}

TEST_F(ProjectileTest, ImpulseOnLooseBodiesTable) {
    struct Case {
        float damage, mass, impulse;
    };
    // The rows fit damage squared over 50, divided by the mass but by no less than 1: 65 * 65 / 50
    // = 84.5 for both 0.5 and 1.0, 8.45 for a mass of 10, and 100 / 50 / 2 = 1 for the last.
    const Case cases[] = {{65.0f, 0.5f, 84.5f}, {65.0f, 10.0f, 8.45f}, {65.0f, 1.0f, 84.5f}, {10.0f, 2.0f, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(Projectile::ImpulseFor(c.damage, c.mass), c.impulse, 1e-4f) << c.damage << " on " << c.mass;
}

TEST_F(ProjectileTest, ZeroLengthSegmentCastsAndMovesNothing) {
    // Gravity is shared by the whole physics world, not owned by this test, so it is put back at
    // the end. The checks in between are of the kind that carry on after a failure, so the
    // restoring line is still reached.
    fen::Physics::gravity({0.0f, 0.0f, 0.0f});
    Projectile* p = Bullet(0.0f);
    Step(4, kDt);
    EXPECT_EQ(p->transform().position(), glm::vec3(0.0f));
    EXPECT_TRUE(p->movement());
    fen::Physics::gravity({0.0f, -9.81f, 0.0f});
}

TEST_F(ProjectileTest, HitDamagesHealthOnce) {
    fen::GameObject* duck = Create("Duck");
    duck->transform().position({0.0f, 0.0f, 5.0f});
    duck->AddComponent<fen::SphereCollider>()->radius(0.5f);
    auto* health = duck->AddComponent<Health>();
    health->currentHealth = 100;
    int deaths = 0;
    health->OnDead.AddListener([&] { ++deaths; });
    Projectile* p = Bullet();
    // More than the 100 health, so a single hit kills. With one impact allowed, that hit also ends
    // the bullet.
    p->damage = 150.0f;
    p->maxImpacts = 1;
    // The duck is removed when it dies, so the raw health pointer must not be used after the
    // steps; the handle turns null instead.
    fen::Handle<Health> body(health);
    int damaged = 0;
    health->OnDamage.AddListener([&] { ++damaged; });
    Step(20, kDt);
    EXPECT_EQ(damaged, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(body.Get(), nullptr) << "the dead body is handed on and removed";
    EXPECT_EQ(Pellets(), 0) << "the bullet is gone after the hit";
}

// A shot from the pool: its second life hits, damages and goes back exactly as the first.
TEST_F(ProjectileTest, APooledShotFliesItsSecondLifeAsNew) {
    Wall(5.0f, 0.2f);
    const fen::Template& tpl = *pellet.asset;
    auto fire = [&](float x) {
        fen::GameObject* go = engine->Take(tpl, {x, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        auto* p = go->GetComponent<Projectile>();
        // Set on each life, because a reused copy comes back with the template's values. One
        // allowed impact makes the wall end the shot whatever its thickness.
        p->maxImpacts = 1;
        p->OnSpawn(fen::Physics::DefaultRaycastLayers, nullptr, 0.0f, 0.0f);
        return p;
    };
    Projectile* first = fire(0.0f);
    fen::Handle<Projectile> firstLife(first);
    Step(20, kDt);
    EXPECT_FALSE(firstLife) << "gone at its impact";
    EXPECT_EQ(engine->pools().CountsOf(tpl).kept, 1u);

    // Fired 1 m to the side, still well inside the wall's 10 m width, so the start position shows
    // that the copy was really moved.
    Projectile* second = fire(1.0f);
    EXPECT_EQ(second, first) << "the kept copy flies again";
    EXPECT_EQ(second->impacts(), 0);
    EXPECT_TRUE(second->movement());
    EXPECT_FLOAT_EQ(second->damage, 65.0f) << "the template's damage, not the last life's";
    EXPECT_EQ(second->transform().position(), glm::vec3(1.0f, 0.0f, 0.0f));
    Step(20, kDt);
    EXPECT_EQ(engine->pools().CountsOf(tpl).kept, 1u) << "its second impact removes it too";
    EXPECT_EQ(engine->pools().CountsOf(tpl).made, 1u);
}

TEST_F(ProjectileTest, PenetrationByThicknessTable) {
    struct Case {
        const char* what;
        float thickness;
        bool through;
    };
    const Case cases[] = {{"0.5 thick with 1 to spare passes", 0.5f, true}, {"1.5 thick stops it", 1.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fen::GameObject* wall = Wall(3.0f, c.thickness);
        Projectile* p = Bullet();
        p->generic.outDispersion = 0.0f;
        // Three impacts are allowed, so when the thick wall ends the bullet it is the thickness
        // that does it and not the impact count.
        p->maxImpacts = 3;
        const float speed = p->speed;
        Step(6, kDt);
        if (c.through) {
            ASSERT_EQ(Pellets(), 1);
            EXPECT_GT(p->transform().position().z, 3.0f + c.thickness / 2.0f);
            // Drag slows the velocity in flight but does not touch this field, which is why the
            // exact factor of 0.75 can be tested.
            EXPECT_FLOAT_EQ(p->speed, speed * 0.75f);
            EXPECT_EQ(p->impacts(), 1);
            Remove(&p->gameObject());
        } else {
            EXPECT_EQ(Pellets(), 0);
        }
        Remove(wall);
        Step(1, kDt);
    }
}

TEST_F(ProjectileTest, RicochetFliesOnSlowerAndStopsAtTheLastImpact) {
    fen::GameObject* wall = Wall(3.0f, 0.5f);
    // The face towards the bullet now has the normal (-0.866, 0, -0.5). Reflecting (0, 0, 1) in it
    // gives (-0.866, 0, 0.5), the direction checked below.
    wall->transform().rotation(fen::Rot::Euler(0.0f, 60.0f, 0.0f)); // a glancing face
    Projectile* p = Bullet();
    p->generic.ricochetChance = 1.0f;
    p->generic.ricochetDispersion = 0.0f;
    const float speed = p->speed;
    Step(6, kDt);
    ASSERT_EQ(Pellets(), 1);
    EXPECT_EQ(p->impacts(), 1);
    EXPECT_FLOAT_EQ(p->speed, speed * 0.75f);
    // Off a face turned 60 degrees: along (-0.866, 0, 0.5).
    const glm::vec3 dir = fen::Vec::Normalize(p->currentVelocity());
    EXPECT_NEAR(dir.x, -0.866f, 1e-3f);
    EXPECT_NEAR(dir.z, 0.5f, 1e-3f);
    // A second wall on its new path takes its last impact.
    fen::GameObject* side = Wall(3.0f, 20.0f, "Side");
    side->transform().position({-6.0f, 0.0f, 3.0f});
    // Replaces the size made by Wall: the box now spans x from -7 to -5 and z from -7 to 13. The
    // bullet leaves the first wall near z = 2.5 and would reach x = -5 at about z = 5.4, inside
    // that span.
    side->GetComponent<fen::BoxCollider>()->size({2.0f, 10.0f, 20.0f});
    Step(30, kDt);
    EXPECT_EQ(Pellets(), 0);
}

TEST_F(ProjectileTest, HeadOnHitNeverRicochets) {
    Wall(3.0f, 2.0f);
    Projectile* p = Bullet();
    // The chance is certain, so only the angle can prevent the ricochet. The wall is 2 thick so
    // that the bullet cannot pass through either, and a count of 0 then means neither happened.
    p->generic.ricochetChance = 1.0f;
    p->generic.ricochetAngle = 90.0f;
    Step(6, kDt);
    EXPECT_EQ(Pellets(), 0) << "angle 180 is not below 90, and the wall is too thick";
}

TEST_F(ProjectileTest, TriggersLetTheBulletThrough) {
    fen::GameObject* t = Wall(3.0f, 0.5f);
    t->GetComponent<fen::BoxCollider>()->isTrigger(true);
    Projectile* p = Bullet();
    Step(6, kDt);
    ASSERT_EQ(Pellets(), 1);
    EXPECT_GT(p->transform().position().z, 4.0f);
    EXPECT_EQ(p->impacts(), 0);
}

TEST_F(ProjectileTest, RemovedAfterItsLifetime) {
    Projectile* p = Bullet(1.0f, 0.0f);
    p->lifetime = 0.5f;
    // 0.5 s are 32 frames: after 31 the bullet is still there, after 33 it is gone. It is slow and
    // weightless, and nothing stands in its way.
    Step(31, kDt);
    EXPECT_EQ(Pellets(), 1);
    Step(2, kDt);
    EXPECT_EQ(Pellets(), 0);
}

TEST_F(ProjectileTest, HitEffectTileCoordinatesTable) {
    struct Case {
        const char* what;
        int tile, fx, fy;
        glm::vec2 c00, c01, c10, c11;
    };
    // The corners come as low-low, low-high, high-low and high-high in u and v. Tile 6 of 4 by 2
    // is column 6 % 4 = 2 and row 6 / 4 = 1, so u runs from 2/4 to 3/4 and v from 1/2 to 1. All
    // these are binary fractions, so exact comparison is fair.
    const Case cases[] = {
        {"2x2 tile 3", 3, 2, 2, {0.5f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}, {1.0f, 1.0f}},
        {"2x2 tile 0", 0, 2, 2, {0.0f, 0.0f}, {0.0f, 0.5f}, {0.5f, 0.0f}, {0.5f, 0.5f}},
        {"4x2 tile 6 is column 2 row 1", 6, 4, 2, {0.5f, 0.5f}, {0.5f, 1.0f}, {0.75f, 0.5f}, {0.75f, 1.0f}},
        {"0 frames across reads as 1", 0, 0, 2, {0.0f, 0.0f}, {0.0f, 0.5f}, {1.0f, 0.0f}, {1.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto uv = HitEffect::TileCoordinates(c.tile, c.fx, c.fy);
        EXPECT_EQ(uv[0], c.c00);
        EXPECT_EQ(uv[1], c.c01);
        EXPECT_EQ(uv[2], c.c10);
        EXPECT_EQ(uv[3], c.c11);
    }
}

} // namespace
} // namespace Korvane::test::weapons
