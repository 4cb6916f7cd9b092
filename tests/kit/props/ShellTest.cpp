/*
 * Drives ejected shell cases through the real engine: how they spin, when they are removed, and
 * when they make a sound. One test fires a whole firearm; the others take a case straight from the
 * pool and hand it made-up collisions, so no flight or floor is needed. Timing rests on whole
 * frames of kDt, and the random spin is checked by range, not by value.
 */
#include "kit/weapons/WeaponsFixture.h"

#include "kit/weapons/Shell.h"
#include "platform/core/InstancePools.h"
#include "platform/core/PhysicsEvents.h"
#include "platform/physics/Rigidbody.h"

namespace Korvane::test::props {
namespace {

using weapons::kDt;

class ShellTest : public weapons::WeaponsFixture {
protected:
    // The full case starts with non-zero constraints, so finding 0 after a shot proves that
    // spawning cleared them. The bare case differs in having no AudioSource, which is what the
    // missing-source test needs.
    ShellTest() {
        caseTpl.name = "TestCase";
        caseTpl.asset = fen::Template::FromJson("TestCase", nlohmann::json::parse(R"({
            "name": "Case", "components": [
              {"type": "BoxCollider", "size": [0.02, 0.02, 0.05]},
              {"type": "Rigidbody", "mass": 0.01, "useGravity": false, "constraints": 126},
              {"type": "AudioSource"}, {"type": "Shell"}]})"));
        bare.name = "TestBareCase";
        bare.asset =
            fen::Template::FromJson("TestBareCase", nlohmann::json::parse(R"({"name": "BareCase", "components": [
              {"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false}, {"type": "Shell"}]})"));
    }
    // Takes a pooled copy and calls OnSpawn by hand, the step a firearm would otherwise trigger.
    // The caller must not use the pointer once the lifetime has run out; a handle can tell when
    // that happens.
    Shell* Eject(const fen::TemplateRef& tpl) {
        fen::GameObject* go = engine->Take(*tpl.asset, {0.0f, 1.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        auto* shell = go->GetComponent<Shell>();
        shell->OnSpawn({0.5f, 0.0f, 0.0f});
        return shell;
    }
    static fen::Collision Hit(float speed) {
        fen::Collision c;
        c.relativeVelocity = {0.0f, speed, 0.0f};
        return c;
    }

    fen::TemplateRef caseTpl;
    fen::TemplateRef bare;
};

TEST_F(ShellTest, EjectedFromEveryShotOfAFirearm) {
    MakePlayer();
    Firearms* gun = AddGun("Gun", true, EWeaponType::Keep);
    // The shell template and the ejection port are set before Build and the shot.
    gun->projectiles[0].shell = caseTpl;
    fen::GameObject* port = Create("ShellPort", &gun->transform());
    gun->shellOuter = &port->transform();
    Build();
    manager->WeaponFire();
    Step(1, kDt);
    std::vector<Shell*> shells = engine->FindObjectsOfType<Shell>();
    ASSERT_EQ(shells.size(), 1u);
    fen::Rigidbody* body = shells[0]->GetComponent<fen::Rigidbody>();
    EXPECT_EQ(body->constraints(), 0) << "free to tumble";
    EXPECT_GE(body->maxAngularVelocity(), 26.0f);
    EXPECT_LE(body->maxAngularVelocity(), 38.0f);
    EXPECT_EQ(shells[0]->transform().parent()->gameObject().name(), Utils::LevelCache::HolderName);
}

TEST_F(ShellTest, GoesAfterItsLifetimeAndBackToThePool) {
    Shell* shell = Eject(caseTpl);
    fen::Handle<Shell> handle = shell;
    auto* collider = shell->GetComponent<fen::BoxCollider>();
    // 5 s are 320 frames of 1/64 s; 0.32 s more are 20.48 frames.
    Step(319, kDt);
    EXPECT_TRUE(collider->enabled());
    Step(1, kDt);
    EXPECT_FALSE(collider->enabled()) << "it drops through the world";
    // 340 frames are 5.3125 s, just short of 5.32 s, and frame 341 reaches 5.328 s, so the case
    // goes exactly there.
    Step(20, kDt);
    EXPECT_TRUE(handle);
    Step(1, kDt);
    EXPECT_FALSE(handle) << "5.32 s after the ejection";
    EXPECT_EQ(engine->pools().CountsOf(*caseTpl.asset).kept, 1u);
}

TEST_F(ShellTest, ClinksOnlyAboveHalfAMetrePerSecond) {
    Shell* shell = Eject(caseTpl);
    shell->hitSFX.asset = std::const_pointer_cast<fen::AudioClip>(
        fen::AudioClip::FromSamples("clink", std::vector<float>(50, 0.0f), 1, 1000));
    fen::Rigidbody* body = shell->GetComponent<fen::Rigidbody>();
    // Ejection gives 26 to 38 and a landing 12 to 18. The ranges do not overlap, so a landing
    // cannot be mistaken for the old spin.
    const float ejected = body->maxAngularVelocity();
    shell->OnCollisionEnter(Hit(0.4f));
    EXPECT_EQ(shell->clinks(), 0);
    EXPECT_FLOAT_EQ(body->maxAngularVelocity(), ejected) << "a soft touch changes nothing";
    shell->OnCollisionEnter(Hit(0.6f));
    EXPECT_EQ(shell->clinks(), 1);
    EXPECT_GE(body->maxAngularVelocity(), 12.0f);
    EXPECT_LE(body->maxAngularVelocity(), 18.0f);
}

TEST_F(ShellTest, MissingSourceIsReportedOnceAndTheCaseLandsSilently) {
    Shell* shell = Eject(bare);
    // Eject has already spawned this case once; the second spawn must not add a second error.
    shell->OnSpawn({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(log.Count(fen::ELogLevel::Error, "AudioSource is not found in: BareCase"), 1);
    shell->OnCollisionEnter(Hit(2.0f));
    EXPECT_EQ(shell->clinks(), 0);
    EXPECT_LE(shell->GetComponent<fen::Rigidbody>()->maxAngularVelocity(), 18.0f) << "it still spins again";
}

} // namespace
} // namespace Korvane::test::props
