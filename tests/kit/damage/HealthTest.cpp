/*
 * Checks the arithmetic, events and timing of Health: damage after armour, percentages, healing,
 * immortality, death, regeneration, the hit indicator and loading from scene data. Most tests
 * create a handler with Make, drive it with TakeDamage, DecrementHealth or IncrementHealth, and
 * compare health and raised events, often row by row from a table. Timed tests advance with Step
 * in quarter-second frames, and the first frame activates the handler and records its
 * nativeHealth.
 */
#include "kit/utils/KitFixture.h"

#include "DamageProbes.h"
#include "kit/damage/Respawner.h"
#include "platform/core/Scheduler.h"

#include <limits>

namespace Korvane::test::damage {
namespace {

class HealthTest : public KitFixture {
protected:
    // The scene test needs the probe type registered, because its JSON names it by string, and an
    // empty ProbeLog, because it compares the whole list.
    HealthTest() {
        RegisterProbes();
        ProbeLog().clear();
    }
    // Writes the fields directly, so nothing is clamped and odd pairs such as 60 of 50 are
    // possible. It does so before the first Step, so activation sees these values.
    template <class H = Health> H* Make(const std::string& name, int current = 100, int max = 100) {
        auto* h = Create(name)->AddComponent<H>();
        h->currentHealth = current;
        h->maxHealth = max;
        return h;
    }
};

// Points are value x armour factor x modifier, rounded once at the end with halves going to the
// even number: 2.5 gives 2 and 3.5 gives 4. Rounding before the modifier would change results:
// heavy 5 x 1.5 is 3.75, so 4, whereas 2 x 1.5 would give 3.
TEST_F(HealthTest, DamagePointsTable) {
    struct Case {
        const char* what;
        EArmorType armor;
        float value;
        float modifier;
        int points;
    };
    const Case cases[] = {
        {"heavy 5 -> 2.5 -> 2", EArmorType::Heavy, 5.0f, 1.0f, 2},
        {"heavy 7 -> 3.5 -> 4", EArmorType::Heavy, 7.0f, 1.0f, 4},
        {"medium 10 -> 6.5 -> 6", EArmorType::Medium, 10.0f, 1.0f, 6},
        {"none 10", EArmorType::None, 10.0f, 1.0f, 10},
        {"lite 10 -> 8", EArmorType::Lite, 10.0f, 1.0f, 8},
        {"ultra 10 -> 3.5 -> 4", EArmorType::Ultra, 10.0f, 1.0f, 4},
        {"lite 25 with the player's easy modifier 0.7 -> 14", EArmorType::Lite, 25.0f, 0.7f, 14},
        {"modifier after hardness: heavy 5 x 1.5 -> 3.75 -> 4", EArmorType::Heavy, 5.0f, 1.5f, 4},
        {"rounds to 0: nothing comes off", EArmorType::None, 0.5f, 1.0f, 0},
        {"invalid armour counts as 1.0", static_cast<EArmorType>(9), 10.0f, 1.0f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* h = Make<ScaledHealth>("Target");
        h->armorType = c.armor;
        h->modifier = c.modifier;
        int damaged = 0;
        h->OnDamage.AddListener([&] { ++damaged; });
        // Cleared for each row, so the armour error checked below can only come from this hit.
        log.Clear();
        h->TakeDamage(DamageInfo(c.value, nullptr, nullptr, EDamageType::Impact));
        EXPECT_EQ(h->CurrentHealth(), 100 - c.points);
        // OnDamage is raised once per hit, even in the row where the points round to 0.
        EXPECT_EQ(damaged, 1);
        // The record keeps the value as it was dealt, before armour and modifier.
        EXPECT_EQ(h->lastDamage().value, c.value);
        EXPECT_EQ(h->lastDamage().type, EDamageType::Impact);
        // Armour values above 4 count as invalid. Such a hit logs an error naming the object but
        // still takes full damage.
        const bool invalid = static_cast<int>(c.armor) > 4;
        EXPECT_EQ(log.Contains(fen::ELogLevel::Error, "Invalid ArmorType in Target"), invalid);
        engine->Destroy(&h->gameObject());
        Step();
    }
}

// The percentage is 100 x current / maximum, rounded with halves to even, and is 0 unless the
// maximum is positive. Full only compares current with maximum, so 0 of -10 is full and yet not
// alive.
TEST_F(HealthTest, PercentAndStateTable) {
    struct Case {
        int max, current, percent;
        bool full, alive;
    };
    const Case cases[] = {
        {100, 75, 75, false, true},  {100, 0, 0, false, false},
        {100, 100, 100, true, true}, {200, 1, 0, false, true}, // 0.5 -> 0
        {200, 3, 2, false, true},                              // 1.5 -> 2
        {200, 5, 2, false, true},                              // 2.5 -> 2
        {8, 1, 12, false, true},                               // 12.5 -> 12
        {50, 60, 120, true, true},                             // writing MaxHealth does not clamp
        {0, 50, 0, true, true},                                // no maximum: 0, not a division by zero
        {-10, 5, 0, true, true},                               // a negative maximum gives 0, not -50
        {-10, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        auto* h = Make("Target", c.current, c.max);
        EXPECT_EQ(h->HealthInPercent(), c.percent) << c.current << "/" << c.max;
        EXPECT_EQ(h->isFull(), c.full) << c.current << "/" << c.max;
        EXPECT_EQ(h->isAlive(), c.alive) << c.current << "/" << c.max;
    }
}

// The result tells whether any points were added. Being dead is no obstacle, so callers who must
// not revive something have to check isAlive themselves.
TEST_F(HealthTest, IncrementTable) {
    struct Case {
        const char* what;
        int current, amount;
        bool added;
        int after;
    };
    // In the INT_MAX rows a plain int sum of 50 and the amount would overflow, so the amount has
    // to be limited to the room left before adding.
    const Case cases[] = {
        {"zero points", 50, 0, false, 50},
        {"full", 100, 5, false, 100},
        {"capped at max", 95, 10, true, 100},
        {"dead objects are lifted too", 0, 5, true, 5},
        {"huge amount: 50 + INT_MAX stops at max, no overflow", 50, std::numeric_limits<int>::max(), true, 100},
        {"huge amount on a dead object", 0, std::numeric_limits<int>::max(), true, 100},
    };
    for (const Case& c : cases) {
        auto* h = Make("Target", c.current);
        EXPECT_EQ(h->IncrementHealth(c.amount), c.added) << c.what;
        EXPECT_EQ(h->CurrentHealth(), c.after) << c.what;
    }
}

TEST_F(HealthTest, ImmortalKeepsItsHealthButStillHears) {
    auto* h = Make("Statue", 40);
    h->Immortal(true);
    int damaged = 0;
    h->OnDamage.AddListener([&] { ++damaged; });
    h->TakeDamage(DamageInfo(30.0f, nullptr, nullptr, EDamageType::Melee));
    EXPECT_EQ(h->CurrentHealth(), 40);
    EXPECT_EQ(damaged, 1);
    EXPECT_EQ(h->lastDamage().value, 30.0f);
    EXPECT_EQ(h->lastDamage().type, EDamageType::Melee);
    // False means that nothing was taken off; the hit above was still recorded and announced.
    EXPECT_FALSE(h->DecrementHealth(10));
}

// When OnDead runs, health is already 0, not 20 - 50 = -30, and isAlive is already false, so
// listeners see the final state. OnDamage follows once the subtraction has returned.
TEST_F(HealthTest, DeathRaisesOnDeadInsideTheSubtractionThenOnDamage) {
    auto* h = Make("Duck", 20);
    std::vector<std::string> order;
    h->OnDead.AddListener([&] {
        order.push_back("OnDead health=" + std::to_string(h->CurrentHealth()) + (h->isAlive() ? " alive" : " dead"));
    });
    h->OnDamage.AddListener([&] { order.push_back("OnDamage"); });
    h->TakeDamage(DamageInfo(50.0f, nullptr, nullptr, EDamageType::Impact));
    EXPECT_EQ(order, (std::vector<std::string>{"OnDead health=0 dead", "OnDamage"}));
    // A later hit on the body stores its record and raises OnDamage, but nobody dies twice.
    order.clear();
    h->TakeDamage(DamageInfo(5.0f, nullptr, nullptr, EDamageType::Explosion));
    EXPECT_EQ(order, std::vector<std::string>{"OnDamage"});
    EXPECT_EQ(h->lastDamage().type, EDamageType::Explosion);
    // A dead handler has nothing left to lose, so the call reports false and OnDead is not raised
    // again.
    EXPECT_FALSE(h->DecrementHealth(5));
}

TEST_F(HealthTest, RegenerationWaitsTicksAndRestartsOnEachHit) {
    // 0.25 s frames are exact in binary: the 2 s wait ends on frame 8, and the first
    // frame with more than 1.25 s gathered is 1.5 s later.
    const float dt = 0.25f;
    auto* h = Make("Soldier", 100);
    h->Regeneration(true);
    Step(1, dt); // first activation: full, nothing to do
    EXPECT_EQ(h->nativeHealth, 100);

    ASSERT_TRUE(h->DecrementHealth(10));
    // After 3.25 s the 2 s wait is over and exactly 1.25 s is gathered. The interval must be
    // exceeded, not just reached, so there is no tick yet.
    Step(13, dt); // 3.25 s
    EXPECT_EQ(h->CurrentHealth(), 90);
    Step(1, dt); // 3.5 s
    EXPECT_EQ(h->CurrentHealth(), 91);
    // Five frames again gather exactly 1.25 s and give no tick. This also shows that the gathered
    // time restarts from zero: had the spare 0.25 s of the first tick been kept, the fifth frame
    // would have ticked.
    Step(5, dt);
    EXPECT_EQ(h->CurrentHealth(), 91);
    Step(1, dt); // 1.5 s after the first tick
    EXPECT_EQ(h->CurrentHealth(), 92);

    // A new hit restarts the whole wait.
    Step(3, dt);
    // The 0.75 s gathered so far is lost; the next point needs the full 3.5 s from this hit.
    ASSERT_TRUE(h->DecrementHealth(5));
    EXPECT_EQ(h->CurrentHealth(), 87);
    Step(13, dt);
    EXPECT_EQ(h->CurrentHealth(), 87);
    Step(1, dt);
    EXPECT_EQ(h->CurrentHealth(), 88);

    // It ticks up to the maximum and then ends on its own.
    Step(200, dt);
    EXPECT_EQ(h->CurrentHealth(), 100);
    // The regeneration routine must end when health is full and not keep running idle.
    EXPECT_EQ(engine->scheduler().RunningCount(), 0);
}

TEST_F(HealthTest, RegenerationStartsAtFirstActivationWhenHurtAndStopsOnDeath) {
    const float dt = 0.25f;
    auto* h = Make("Soldier", 75);
    // Writes the field and not the setter, so it is the first activation that has to notice the
    // missing health and start regenerating.
    h->regeneration = true;
    h->regDelay = 0.0f;
    h->regInterval = 0.0f; // a tick every frame
    Step(1, dt);
    EXPECT_EQ(h->nativeHealth, 75);
    Step(1, dt);
    EXPECT_EQ(h->CurrentHealth(), 76);
    h->destroyBodyDelay = 100.0f; // keep the body to look at
    // 200 is more than the health left, but the call still returns true because points came off.
    ASSERT_TRUE(h->DecrementHealth(200));
    // With a tick every frame, five frames would lift health to 5 if death did not stop the
    // regeneration.
    Step(5, dt);
    EXPECT_EQ(h->CurrentHealth(), 0);
}

TEST_F(HealthTest, HitIndicatorFollowsTheIndicationMode) {
    struct Case {
        EDamageIndication mode;
        bool targetIsNpc;
        bool shown;
    };
    const Case cases[] = {
        {EDamageIndication::ForAll, false, true},
        {EDamageIndication::ForAll, true, true},
        {EDamageIndication::OnlyCharacters, false, false},
        {EDamageIndication::OnlyCharacters, true, true},
        {EDamageIndication::OFF, true, false},
    };
    auto* player = Make<PlayerLikeHealth>("Player");
    auto* bystander = Make("Bystander");
    std::vector<std::string> shownFor;
    // The hook receives the shooter, so the expected name is "Player" and not that of the target.
    DamageHandler::SetHitIndicator([&](DamageHandler& shooter) { shownFor.push_back(shooter.name()); });
    for (const Case& c : cases) {
        GameSettings::DamageIndication(c.mode);
        // The cast gives both branches the common type Health*, which the conditional expression
        // needs.
        Health* target = c.targetIsNpc ? static_cast<Health*>(Make<NpcLikeHealth>("Npc")) : Make("Crate");
        shownFor.clear();
        target->TakeDamage(DamageInfo(1.0f, nullptr, OwnerOf(player), EDamageType::Impact));
        EXPECT_EQ(shownFor, c.shown ? std::vector<std::string>{"Player"} : std::vector<std::string>{})
            << static_cast<int>(c.mode) << " npc=" << c.targetIsNpc;
        // An owner that is not the player never shows it, nor does a record without owner.
        shownFor.clear();
        target->TakeDamage(DamageInfo(1.0f, nullptr, OwnerOf(bystander), EDamageType::Impact));
        target->TakeDamage(DamageInfo(1.0f, nullptr, nullptr, EDamageType::Impact));
        EXPECT_TRUE(shownFor.empty());
        // Three hits of 1 point leave 97 in every mode: the indication setting affects the
        // display, not the damage.
        EXPECT_EQ(target->CurrentHealth(), 97);
    }
}

TEST_F(HealthTest, SceneDataSetsTheFieldsAndBindsTheDeathEvent) {
    // The events point at Listener, which comes later in the list, so targets can only be bound
    // once all objects exist. Enums are given as numbers: armorType 3 reads back as Heavy and
    // spawnMode 1 as SamePosition.
    ASSERT_TRUE(LoadScene(R"({"objects": [
        {"name": "Duck", "components": [
            {"type": "Health", "armorType": 3, "maxHealth": 50, "currentHealth": 40, "regeneration": true,
             "regDelay": 0.5, "destroyBodyDelay": 2, "deathObjects": [null], "dropOnlyOnePickup": true,
             "OnDead": [{"target": "@Listener", "method": "OnSpawn"}]},
            {"type": "Respawner", "spawnMode": 1, "minRespawnTime": 1, "maxRespawnTime": 2, "smoothScale": true,
             "scaleSpeed": 2.5, "RespawnEnded": [{"target": "@Listener", "method": "OnRespawn"}]}]},
        {"name": "Listener", "components": [{"type": "DamageSpawnProbe"}]}]})"));
    fen::GameObject* duck = Find("Duck");
    ASSERT_NE(duck, nullptr);
    auto* h = duck->GetComponent<Health>();
    auto* r = duck->GetComponent<Respawner>();
    ASSERT_NE(h, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(h->ArmorType(), EArmorType::Heavy);
    EXPECT_EQ(h->MaxHealth(), 50);
    EXPECT_TRUE(h->Regeneration());
    EXPECT_EQ(h->RegDelay(), 0.5f);
    // A null entry is kept in the list; it is skipped at the death, when nothing is spawned for
    // it.
    EXPECT_EQ(h->deathObjects.size(), 1u);
    EXPECT_TRUE(h->dropOnlyOnePickup);
    EXPECT_EQ(r->spawnMode, ESpawnMode::SamePosition);
    EXPECT_EQ(r->scaleSpeed, 2.5f);
    Step(1, 0.25f);
    // The native health is the 40 set in the scene, not the maximum of 50.
    EXPECT_EQ(h->nativeHealth, 40);
    h->TakeDamage(DamageInfo(200.0f, nullptr, nullptr, EDamageType::Explosion));
    // The only message is the one bound to OnDead, which arrives during TakeDamage itself, before
    // any further Step.
    EXPECT_EQ(ProbeLog(), std::vector<std::string>{"Listener:OnSpawn"});
    EXPECT_FALSE(h->isAlive());
    Step(8 + 8, 0.25f); // hand-over delay 2 s, then at most 2 s away
    EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"Listener:OnSpawn", "Listener:OnRespawn"}));
    // Respawning restores the recorded native health of 40, not the maximum.
    EXPECT_EQ(h->CurrentHealth(), 40);
}

} // namespace
} // namespace Korvane::test::damage
