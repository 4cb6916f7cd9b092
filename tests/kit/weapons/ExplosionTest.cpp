/*
 * Sets off explosions near recording targets and checks who is hit, how hard and when. The targets
 * are damage handlers that keep each hit instead of losing health, so a test can count hits and
 * read their value, type and owner. An explosion can be started directly, after a delay, by being
 * given an owner, or by a projectile that carries a template of it. Targets are given a frame
 * before the blast, so that their colliders are in place.
 */
#include "WeaponsFixture.h"

#include "kit/ballistics/Explosion.h"
#include "kit/damage/DamageHandler.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <vector>

namespace Korvane::test::weapons {
namespace {

// Records every hit it takes, and never dies.
class HitRecorder : public DamageHandler {
public:
    // Copies in order of arrival, so they can still be read after the explosion and its damage
    // data are gone.
    std::vector<DamageInfo> hits;
    // Declares the recorder as a kind of DamageHandler, so that code working with damage handlers
    // can also reach it through the type data.
    static void Reflect(fen::TypeBuilder<HitRecorder>& t) { t.Inherit<DamageHandler>(); }
    bool isAlive() const override { return true; }
    void TakeDamage(const DamageInfo& damage) override { hits.push_back(damage); }
};

class ExplosionTest : public WeaponsFixture {
protected:
    ExplosionTest() { fen::Types::Register<HitRecorder>("ExplosionHitRecorder"); }

    // A ball of radius 0.5 at x that records its hits.
    HitRecorder* Target(float x, const std::string& name = "Target") {
        fen::GameObject* go = Create(name);
        go->transform().position({x, 0.0f, 0.0f});
        go->AddComponent<fen::SphereCollider>()->radius(0.5f);
        return go->AddComponent<HitRecorder>();
    }
    // An explosion template of damage 40 and radius 5, as a projectile carries it.
    static fen::TemplateRef BlastTemplate() {
        fen::TemplateRef blast;
        blast.name = "TestBlast";
        // The template is built from text in memory, so no content file is needed. It names its
        // component by the registered type name.
        blast.asset = fen::Template::FromJson(
            "TestBlast", nlohmann::json::parse(
                             R"({"name": "Blast", "components": [{"type": "Explosion", "damage": 40, "radius": 5}]})"));
        return blast;
    }
    Explosion* Blast(float damage = 50.0f, float radius = 7.0f) {
        fen::GameObject* go = Create("Blast");
        // Stays at the origin and does not go off by itself; each test chooses how to start it.
        // Distances to targets are therefore their x values less the ball's radius.
        auto* e = go->AddComponent<Explosion>();
        e->damage = damage;
        e->radius = radius;
        e->hitMask = fen::Physics::DefaultRaycastLayers;
        return e;
    }
};

TEST_F(ExplosionTest, DamageFallsOffWithDistanceTable) {
    // The distance is measured to the near side of the ball: centre distance - 0.5.
    struct Case {
        float x;
        bool reached;
        float value;
    };
    // At x = 4 the near side is 3.5 away, half of the radius 7, so 50 becomes 25. At x = 7 the
    // near side is at 6.5 and still reached, although the centre lies on the edge. At x = 8 it is
    // at 7.5 and out of reach.
    const Case cases[] = {
        {1.5f, true, 50.0f * (1.0f - 1.0f / 7.0f)},
        {4.0f, true, 25.0f},
        {7.0f, true, 50.0f * (0.5f / 7.0f)},
        {8.0f, false, 0.0f},
        {-4.0f, true, 25.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        HitRecorder* target = Target(c.x);
        Step(1, kDt);
        // Without a delay the damage is dealt within the call, so the hits can be read with no
        // frame in between.
        Blast()->StartExplode();
        if (c.reached) {
            ASSERT_EQ(target->hits.size(), 1u);
            EXPECT_NEAR(target->hits[0].value, c.value, 1e-3f);
            EXPECT_EQ(target->hits[0].type, EDamageType::Explosion);
        } else {
            EXPECT_TRUE(target->hits.empty());
        }
        // The target would otherwise still stand in range of the next case's blast.
        Remove(&target->gameObject());
    }
}

TEST_F(ExplosionTest, FalloffTable) {
    struct Case {
        float distance, radius, f;
    };
    // Inside the radius the factor is 1 - distance / radius, so 3.5 of 7 gives 0.5. Beyond it the
    // result stops at 0 instead of going negative, as 1 - 9/7 would, and a radius of 0 gives 0 as
    // well.
    const Case cases[] = {
        {0.0f, 7.0f, 1.0f}, {3.5f, 7.0f, 0.5f}, {7.0f, 7.0f, 0.0f}, {9.0f, 7.0f, 0.0f}, {1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Explosion::Falloff(c.distance, c.radius), c.f) << c.distance << " of " << c.radius;
}

TEST_F(ExplosionTest, CoverShieldsAndASecondRequestDoesNothing) {
    HitRecorder* open = Target(-3.0f, "Open");
    HitRecorder* hidden = Target(4.0f, "Hidden");
    fen::GameObject* wall = Create("Wall");
    wall->transform().position({2.0f, 0.0f, 0.0f});
    // The wall covers x from 1.9 to 2.1 and reaches 2 to each side, so it stands between the blast
    // at the origin and the hidden ball, whose near side is at 3.5. The open ball lies on the
    // other side.
    wall->AddComponent<fen::BoxCollider>()->size({0.2f, 4.0f, 4.0f});
    Step(1, kDt);
    Explosion* blast = Blast();
    blast->StartExplode();
    // The second call finds the explosion already done. Had it gone off again, the open target
    // would hold two hits.
    blast->StartExplode();
    EXPECT_TRUE(blast->exploded);
    EXPECT_EQ(open->hits.size(), 1u);
    EXPECT_TRUE(hidden->hits.empty());
}

TEST_F(ExplosionTest, PushesLooseBodiesAwayOnly) {
    fen::GameObject* loose = Create("Loose");
    loose->transform().position({3.0f, 0.0f, 0.0f});
    loose->AddComponent<fen::SphereCollider>()->radius(0.5f);
    auto* body = loose->AddComponent<fen::Rigidbody>();
    // Without gravity the blast is the one thing here that sets the body moving.
    body->useGravity(false);
    fen::GameObject* pinned = Create("Pinned");
    pinned->transform().position({-3.0f, 0.0f, 0.0f});
    pinned->AddComponent<fen::SphereCollider>()->radius(0.5f);
    auto* fixed = pinned->AddComponent<fen::Rigidbody>();
    // A kinematic body takes no forces, so its position can be compared exactly.
    fixed->isKinematic(true);
    Step(1, kDt);
    Blast()->StartExplode();
    // The push is read after another frame, when the physics has worked with it.
    Step(1, kDt);
    EXPECT_GT(body->velocity().x, 0.0f);
    EXPECT_EQ(pinned->transform().position(), glm::vec3(-3.0f, 0.0f, 0.0f));
}

TEST_F(ExplosionTest, OwnerSetOnADeathObjectExplodesNextFrame) {
    MakePlayer();
    HitRecorder* target = Target(2.0f);
    Step(1, kDt);
    Explosion* blast = Blast();
    // Giving the owner is enough to arm the explosion, with no call to StartExplode. It goes off
    // in the next frame and not inside this call, so exploded is still false right after it.
    blast->SetOwner(player);
    EXPECT_FALSE(blast->exploded);
    Step(1, kDt);
    ASSERT_EQ(target->hits.size(), 1u);
    EXPECT_EQ(target->hits[0].owner.Get(), player) << "the owner is who caused it";
}

TEST_F(ExplosionTest, DelayedExplosionWaitsItsTime) {
    HitRecorder* target = Target(2.0f);
    Step(1, kDt);
    // 0.25 s are 16 frames of 1/64 s. After 8 frames nothing may have happened; after 18 the blast
    // must be over.
    Blast()->StartExplode(0.25f);
    Step(8, kDt);
    EXPECT_TRUE(target->hits.empty());
    Step(10, kDt);
    EXPECT_EQ(target->hits.size(), 1u);
}

TEST_F(ExplosionTest, ProjectileWithAnExplosionExplodesInsteadOfHitting) {
    const fen::TemplateRef blast = BlastTemplate();
    struct Case {
        const char* what;
        float speed;
    };
    // One flies into the target; the other stands still and goes off at the end of its life.
    const Case cases[] = {{"on impact", 100.0f}, {"at the end of life", 0.0f}};
    // Keeps the resting projectile in its place until its life ends. Gravity is shared by the
    // whole physics, so it is set back after the loop.
    fen::Physics::gravity({0.0f, 0.0f, 0.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fen::GameObject* go = Create("Target");
        go->transform().position({0.0f, 0.0f, 3.0f});
        go->AddComponent<fen::SphereCollider>()->radius(0.5f);
        HitRecorder* target = go->AddComponent<HitRecorder>();
        Step(1, kDt);
        fen::GameObject* shot = Create("Rocket");
        auto* p = shot->AddComponent<Projectile>();
        p->speed = c.speed;
        p->lifetime = 0.5f;
        // Must be set before OnSpawn, which launches the projectile.
        p->explosionObject = blast;
        p->OnSpawn(fen::Physics::DefaultRaycastLayers, nullptr, 0.0f, 0.0f);
        Step(40, kDt);
        ASSERT_EQ(target->hits.size(), 1u) << "the explosion's damage only, no direct hit";
        EXPECT_EQ(target->hits[0].type, EDamageType::Explosion);
        EXPECT_GT(target->hits[0].value, 0.0f);
        EXPECT_LT(target->hits[0].value, 40.0f);
        // The projectile is gone as well, in both cases.
        EXPECT_EQ(Pellets(), 0);
        Remove(go);
    }
    fen::Physics::gravity({0.0f, -9.81f, 0.0f});
}

TEST_F(ExplosionTest, ThrownProjectileExplodesOnContactWhenSet) {
    const fen::TemplateRef blast = BlastTemplate();
    struct Case {
        bool impactAfterHit;
        bool explodes;
    };
    const Case cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.impactAfterHit);
        fen::GameObject* floor = Create("Floor");
        // The box is 1 thick, so its top lies at height 0 and the grenade starts 0.9 above it.
        floor->transform().position({0.0f, -0.5f, 0.0f});
        floor->AddComponent<fen::BoxCollider>()->size({20.0f, 1.0f, 20.0f});
        HitRecorder* target = floor->AddComponent<HitRecorder>();
        Step(1, kDt);
        fen::GameObject* go = Create("Grenade");
        go->transform().position({0.0f, 1.0f, 0.0f});
        // The throw goes along the object's forward direction, so the grenade is turned to face
        // straight down.
        go->transform().rotation(fen::Rot::LookRotation({0.0f, -1.0f, 0.0f}));
        go->AddComponent<fen::SphereCollider>()->radius(0.1f);
        go->AddComponent<fen::Rigidbody>();
        auto* p = go->AddComponent<Projectile>();
        p->type = Projectile::EType::Throw;
        p->speed = 2.0f;
        // Far longer than the 60 frames simulated, so an explosion must come from the contact.
        // Even without gravity, 0.9 at a speed of 2 takes 0.45 s, about 29 frames.
        p->lifetime = 5.0f;
        p->impactAfterHit = c.impactAfterHit;
        p->explosionObject = blast;
        p->OnSpawn(fen::Physics::DefaultRaycastLayers, nullptr, 0.0f, 0.0f);
        Step(60, kDt);
        EXPECT_EQ(target->hits.size(), c.explodes ? 1u : 0u);
        EXPECT_EQ(Pellets(), c.explodes ? 0 : 1);
        // A grenade that exploded has removed itself and its pointer must not be used; one that
        // did not is still in the scene and would be counted in a later case.
        if (!c.explodes)
            Remove(go);
        Remove(floor);
    }
}

} // namespace
} // namespace Korvane::test::weapons
