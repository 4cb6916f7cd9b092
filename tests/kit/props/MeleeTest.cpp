/*
 * Drives Melee mostly through the weapon manager: Press calls WeaponFire and runs one frame, and a
 * StrikeRecorder on the target keeps the DamageInfo of its hits. The constructor puts the knife in
 * a manager slot; the tests that press then place their targets and call Build first. A press
 * counts as held until WeaponReset, so a second strike needs a reset as well as the end of the
 * firing period. Hits and shotsFired are separate measures, since a strike can miss and still kick
 * the camera.
 */
#include "kit/weapons/WeaponsFixture.h"

#include "kit/ballistics/HitEffect.h"
#include "kit/damage/DamageHandler.h"
#include "kit/weapons/Melee.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Rigidbody.h"

#include <vector>

namespace Korvane::test::props {
namespace {

using weapons::kDt;

// Records every hit it takes, and never dies.
class StrikeRecorder : public DamageHandler {
public:
    std::vector<DamageInfo> hits;
    static void Reflect(fen::TypeBuilder<StrikeRecorder>& t) { t.Inherit<DamageHandler>(); }
    // Staying alive lets one target count several strikes; the rate test hits the same crate
    // twice.
    bool isAlive() const override { return true; }
    void TakeDamage(const DamageInfo& damage) override { hits.push_back(damage); }
};

// The player holding a knife whose strike starts at the camera and looks along +Z.
class MeleeTest : public weapons::WeaponsFixture {
protected:
    MeleeTest() {
        fen::Types::Register<StrikeRecorder>("MeleeStrikeRecorder");
        effect.name = "TestStrikeEffect";
        effect.asset = fen::Template::FromJson(
            "TestStrikeEffect",
            nlohmann::json::parse(R"({"name": "StrikeEffect", "components": [{"type": "HitEffect"}]})"));
        MakePlayer();
        fen::GameObject* go = Create("Knife", &holder->transform());
        knife = go->AddComponent<Melee>();
        knife->projectileOuter = &go->transform();
        knife->hitEffect = effect;
        // Set to Automatic, yet the first test reads Single after Build, so that result cannot
        // come from this setting.
        knife->firingModes = {EFiringMode::Automatic};
        WeaponSlot slot;
        slot.available = true;
        slot.type = EWeaponType::Keep;
        slot.weapon = knife;
        manager->weapons.push_back(slot);
    }
    // A 0.4 m box whose near face is at z - 0.2.
    fen::GameObject* Box(const std::string& name, float z, float mass = 0.0f, bool trigger = false) {
        fen::GameObject* go = Create(name);
        go->transform().position({0.0f, 0.0f, z});
        auto* c = go->AddComponent<fen::BoxCollider>();
        c->size({0.4f, 0.4f, 0.4f});
        c->isTrigger(trigger);
        // Mass 0 stands for no Rigidbody at all: the box is then a fixed collider that a strike
        // can hit but not push.
        if (mass > 0.0f) {
            auto* rb = go->AddComponent<fen::Rigidbody>();
            rb->mass(mass);
            rb->useGravity(false);
        }
        return go;
    }
    StrikeRecorder* Target(float z, float mass = 0.0f) { return Box("Crate", z, mass)->AddComponent<StrikeRecorder>(); }
    void Press() {
        manager->WeaponFire();
        Step(1, kDt);
    }
    int Effects() { return static_cast<int>(engine->FindObjectsOfType<HitEffect>().size()); }

    fen::TemplateRef effect;
    Melee* knife = nullptr;
};

TEST_F(MeleeTest, StrikeDamagesMarksAndKicks) {
    StrikeRecorder* crate = Target(1.0f);
    Build();
    EXPECT_EQ(knife->firingMode(), EFiringMode::Single) << "one strike per press for the player";
    Press();
    ASSERT_EQ(crate->hits.size(), 1u);
    EXPECT_FLOAT_EQ(crate->hits[0].value, 45.0f);
    EXPECT_EQ(crate->hits[0].type, EDamageType::Melee);
    EXPECT_EQ(crate->hits[0].owner.Get(), player);
    // The source is the top of the hierarchy the knife hangs in, not the knife object itself.
    EXPECT_EQ(crate->hits[0].source.Get(), &knife->transform().root());
    EXPECT_EQ(Effects(), 1);
    EXPECT_EQ(knife->shotsFired(), 1) << "the shared final stage: the camera kick";
    EXPECT_GE(knife->lastCameraKick(), knife->minCameraShake);
}

TEST_F(MeleeTest, ReachAndTriggers) {
    struct Case {
        const char* what;
        float crateZ;
        bool triggerInFront;
        int hits;
        int kicks;
    };
    const Case cases[] = {
        {"within reach", 1.4f, false, 1, 1},
        {"beyond the 1.3 m reach plus the sphere", 1.8f, false, 0, 1},
        {"a trigger volume first: no damage and no kick", 1.0f, true, 0, 0},
    };
    // The near face counts, not the centre: a crate at 1.4 begins at 1.2 m, inside the 1.3 m
    // reach, and one at 1.8 begins at 1.6 m, outside it. The volume at 0.5 spans 0.3 to 0.7, so
    // the strike meets it before the crate's face at 0.8.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StrikeRecorder* crate = Target(c.crateZ);
        fen::GameObject* volume = c.triggerInFront ? Box("Volume", 0.5f, 0.0f, true) : nullptr;
        Build();
        // The count runs on from row to row, so each row is judged by its difference.
        const int before = knife->shotsFired();
        Press();
        EXPECT_EQ(static_cast<int>(crate->hits.size()), c.hits);
        EXPECT_EQ(knife->shotsFired() - before, c.kicks);
        engine->Destroy(&crate->gameObject());
        if (volume)
            engine->Destroy(volume);
        // Releases the trigger, then lets 0.5 s pass before the next row presses again.
        manager->WeaponReset();
        Step(32, kDt);
    }
}

TEST_F(MeleeTest, PushFallsWithMassAboveOne) {
    // 50 x 1.75 = 87.5, kept whole for the light mass and divided for the heavy one: 87.5 / 10 =
    // 8.75.
    EXPECT_FLOAT_EQ(Melee::PushStrength(50.0f, 0.5f), 87.5f);
    EXPECT_FLOAT_EQ(Melee::PushStrength(50.0f, 10.0f), 8.75f);
    struct Case {
        float mass;
        float speed;
    };
    // The impulse over the mass: 87.5 / 0.5 and 8.75 / 10.
    const Case cases[] = {{0.5f, 175.0f}, {10.0f, 0.875f}};
    // Above 1 the mass counts twice, once in the strength and again when the impulse becomes
    // speed: 20 times the mass gives 200 times less speed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        fen::GameObject* crate = Box("Loose", 1.0f, c.mass);
        Build();
        Press();
        Step(2, kDt);
        const glm::vec3 v = crate->GetComponent<fen::Rigidbody>()->velocity();
        // The tolerance follows the speed: 1 % is 1.75 m/s for the light crate and 0.00875 m/s for
        // the heavy one.
        EXPECT_NEAR(v.z, c.speed, c.speed * 0.01f);
        EXPECT_NEAR(v.x, 0.0f, 1e-3f);
        engine->Destroy(crate);
        manager->WeaponReset();
        Step(32, kDt);
    }
}

TEST_F(MeleeTest, OneStrikePerPressAtTheRate) {
    StrikeRecorder* crate = Target(1.0f);
    knife->rateOfFire = 240.0f; // 0.25 s: 16 frames
    Build();
    // 40 frames are 0.625 s, two and a half periods, so a knife that went on firing while held
    // would strike more than once.
    for (int f = 0; f < 40; ++f)
        Press();
    EXPECT_EQ(crate->hits.size(), 1u) << "holding strikes once";
    manager->WeaponReset();
    Press();
    EXPECT_EQ(crate->hits.size(), 2u) << "a new press after the period strikes again";
    manager->WeaponReset();
    // One frame after the last strike, well short of 16: the reset frees the trigger but does not
    // cut the period short.
    Press();
    EXPECT_EQ(crate->hits.size(), 2u) << "inside the period it waits";
}

TEST_F(MeleeTest, DelayedStrikeLandsAfterTheDelay) {
    StrikeRecorder* crate = Target(1.0f);
    knife->shotDelay = 0.5f; // 32 frames
    Build();
    Press();
    EXPECT_TRUE(crate->hits.empty()) << "the swing starts, the blade has not arrived";
    // Press already ran the first of the 32 frames, so this makes 31 and the two below make 33,
    // one on each side of the delay.
    Step(30, kDt);
    EXPECT_TRUE(crate->hits.empty());
    Step(2, kDt);
    EXPECT_EQ(crate->hits.size(), 1u);
}

// The knife hangs under no player and sits in no slot, so StartShooting is called on it directly.
// The crate stands at the 1 m where the other tests hit, which leaves the missing owner to explain
// the empty record.
TEST_F(MeleeTest, OwnerlessKnifeNeverStrikes) {
    fen::GameObject* loose = Create("LooseKnife");
    auto* k = loose->AddComponent<Melee>();
    k->projectileOuter = &loose->transform();
    StrikeRecorder* crate = Target(1.0f);
    Step(1, kDt);
    k->StartShooting();
    Step(1, kDt);
    EXPECT_TRUE(crate->hits.empty());
}

} // namespace
} // namespace Korvane::test::props
