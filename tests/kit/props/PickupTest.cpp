/*
 * Checks what a Pickup gives to a player and what becomes of it afterwards. Item creates one and
 * stores it in handle, Use makes one attempt and runs a frame, and the tests then compare health,
 * backpack or weapon slots with the amount left. Three outcomes have to be told apart: an empty
 * handle means destroyed, an inactive object means handed to a Respawner, and Lying means it
 * stays. The handle follows the newest Item, so checks on an older pickup need its own pointer.
 */
#include "kit/weapons/WeaponsFixture.h"

#include "kit/damage/Respawner.h"
#include "kit/props/KitPropsTypes.h"
#include "kit/props/Pickup.h"
#include "kit/utils/KVNAudio.h"
#include "kit/utils/TagsManager.h"

#include <algorithm>

namespace Korvane::test::props {
namespace {

using weapons::kDt;
using EType = Pickup::EType;

// A player with 20 of 40 shells, a rifle it holds and a pistol and grenades it lacks.
class PickupTest : public weapons::WeaponsFixture {
protected:
    PickupTest() {
        RegisterKitPropsTypes();
        MakePlayer();
        // No grenades yet, with room for 5; the thrown stacks fill this up.
        backpack->ammunition.push_back(Ammunition{"grenades", "", 0, 5});
        AddGun("Rifle", true);
        AddGun("Pistol", false);
        // A thrown slot is there while it has a magazine or a reserve: this one has neither.
        Firearms* grenade = AddGun("Grenade", false, EWeaponType::Thrown);
        // One grenade fits in the magazine, so taking the weapon uses up exactly one of a stack.
        grenade->maxAmmo = 1;
        grenade->projectiles[0].currentAmmo = 0;
        grenade->projectiles[0].ammoType = "grenades";
        Build();
        // Ten short of full, so the first health pickup has something to add.
        player->currentHealth = 90;
    }

    Pickup* Item(EType type, int amount, const std::string& ammo = "", const std::string& weapon = "",
                 bool respawns = false) {
        fen::GameObject* go = Create("Item");
        go->tag(TagsManager::PickupTag);
        go->transform().position({0.0f, 0.0f, 1.0f});
        // This decides the fate of a pickup that is taken: with a Respawner the object is only
        // deactivated and can still be read, without one it is destroyed and the returned pointer
        // must not be used again.
        if (respawns)
            go->AddComponent<Respawner>();
        auto* p = go->AddComponent<Pickup>();
        p->pickupType = type;
        p->amount = amount;
        p->ammoType = ammo;
        p->weaponType = weapon;
        p->nativeAmount = amount;
        // 500 silent samples in one channel at 1000 per second last 0.5 s, longer than the frame
        // Use runs, so Sounds can still find the one-shot.
        p->pickupSound.asset = std::const_pointer_cast<fen::AudioClip>(
            fen::AudioClip::FromSamples("ding", std::vector<float>(500, 0.0f), 1, 1000));
        handle = p;
        return p;
    }
    // The take attempt, then the frame in which destruction and hand-over happen.
    void Use(Pickup* p) {
        p->PickupItem(*player);
        Step(1, kDt);
    }
    // Counts one-shot objects by name among the cache's children. The figure is a running total
    // within a test, so a refused pickup shows as a number that has not moved.
    int Sounds() {
        const std::vector<std::string> c = CacheChildren();
        return static_cast<int>(std::count(c.begin(), c.end(), Utils::KVNAudio::OneShotName));
    }
    // Needs both a live handle and an active object, so neither a destroyed pickup nor one given
    // to its respawner counts as lying there.
    bool Lying() {
        Pickup* p = handle.Get();
        return p && p->gameObject().activeInHierarchy();
    }

    fen::Handle<Pickup> handle;
};

TEST_F(PickupTest, HealthIsTakenOnlyWhenItAddsHealth) {
    Use(Item(EType::Health, 25));
    EXPECT_EQ(player->currentHealth, 100) << "90 + 25 caps at 100";
    EXPECT_FALSE(handle) << "taken: without a respawner it is destroyed";
    EXPECT_EQ(Sounds(), 1);

    Use(Item(EType::Health, 25));
    EXPECT_TRUE(Lying()) << "at full health it stays";
    EXPECT_EQ(Sounds(), 1);
}

TEST_F(PickupTest, AmmoAddsWhatFitsAndKeepsTheRest) {
    // 30 of 40 leaves room for 10: the backpack ends at 40 and the pickup at 30 - 10 = 20.
    backpack->SetCurrentAmmo("shells", 30);
    Pickup* p = Item(EType::Ammo, 30, "shells", "", true);
    Use(p);
    EXPECT_EQ(backpack->GetCurrentAmmo("shells"), 40);
    EXPECT_EQ(p->amount, 20) << "room for 10 of 30";
    EXPECT_EQ(Sounds(), 1);
    EXPECT_FALSE(p->gameObject().activeSelf()) << "handed to the respawner, which takes it away";
}

TEST_F(PickupTest, NothingAddedMeansNothingHappens) {
    // A full backpack, and a pickup offering nothing or less: no sound, nothing spent, it stays.
    struct Case {
        const char* what;
        int current;
        int amount;
    };
    const Case cases[] = {{"full backpack", 40, 30}, {"empty offer", 20, 0}, {"negative offer", 20, -5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backpack->SetCurrentAmmo("shells", c.current);
        Pickup* p = Item(EType::Ammo, c.amount, "shells", "", true);
        const int before = Sounds();
        Use(p);
        EXPECT_EQ(backpack->GetCurrentAmmo("shells"), c.current);
        EXPECT_EQ(p->amount, c.amount);
        EXPECT_TRUE(Lying());
        EXPECT_EQ(Sounds(), before);
        // The refused item is still in the scene and has to go before the next row adds its own.
        Remove(&p->gameObject());
    }
}

TEST_F(PickupTest, FirearmIsAddedOnceThenGivesItsCartridges) {
    Use(Item(EType::Firearms, 12, "shells", "Pistol"));
    EXPECT_TRUE(manager->WeaponIsAvailable("Pistol"));
    EXPECT_FALSE(handle) << "a new weapon takes the pickup";
    EXPECT_EQ(backpack->GetCurrentAmmo("shells"), 20) << "its cartridges went into the magazine";

    // 35 of 40 takes 5 of the 12 cartridges and leaves 7. The pickup is not used up, so its
    // pointer can still be read after the frame.
    backpack->SetCurrentAmmo("shells", 35);
    Pickup* again = Item(EType::Firearms, 12, "shells", "Pistol");
    Use(again);
    EXPECT_EQ(backpack->GetCurrentAmmo("shells"), 40);
    EXPECT_EQ(again->amount, 7) << "an owned weapon gives what fits and stays with the rest";
    EXPECT_TRUE(Lying());
}

TEST_F(PickupTest, MeleeIsTakenWhenLackingAndStaysWhenOwned) {
    // Lacking it: the slot is filled and the pickup goes, the backpack untouched.
    Use(Item(EType::Melee, 0, "", "Pistol"));
    // The slot is found by its name, so the Pistol slot can serve as the melee weapon here. An
    // amount of 0 does not stop a weapon the player lacks from being taken.
    EXPECT_TRUE(manager->WeaponIsAvailable("Pistol"));
    EXPECT_FALSE(handle);
    EXPECT_EQ(Sounds(), 1);
    EXPECT_EQ(backpack->GetCurrentAmmo("shells"), 20);

    Pickup* p = Item(EType::Melee, 1, "", "Rifle");
    Use(p);
    EXPECT_TRUE(Lying()) << "already owned, and no ammunition to give";
    EXPECT_EQ(Sounds(), 1);
}

TEST_F(PickupTest, ThrownStackGivesOneWeaponAndTheRestAsAmmunition) {
    Pickup* stack = Item(EType::Thrown, 3, "grenades", "Grenade", true);
    Use(stack);
    EXPECT_TRUE(manager->WeaponIsAvailable("Grenade"));
    EXPECT_EQ(backpack->GetCurrentAmmo("grenades"), 2) << "one in hand, two in the backpack";
    EXPECT_EQ(stack->amount, 0);
    EXPECT_FALSE(stack->gameObject().activeSelf()) << "handed to the respawner";
    // By now the amount is 0, so the 3 has to come from a figure kept apart from it; Item sets
    // nativeAmount to the same value.
    stack->OnRespawn();
    EXPECT_EQ(stack->amount, 3) << "it comes back with its amount from creation";

    // Owned now: a second stack is ammunition only, up to the backpack's 5.
    Pickup* more = Item(EType::Thrown, 4, "grenades", "Grenade", true);
    // 2 of 5 leaves room for 3, so 1 of the 4 remains on the pickup.
    Use(more);
    EXPECT_EQ(backpack->GetCurrentAmmo("grenades"), 5);
    EXPECT_EQ(more->amount, 1);
}

TEST_F(PickupTest, SingleThrowableIsTakenWhole) {
    // The only grenade goes into the hand, which leaves nothing for the backpack and nothing on
    // the pickup.
    Use(Item(EType::Thrown, 1, "grenades", "Grenade"));
    EXPECT_TRUE(manager->WeaponIsAvailable("Grenade"));
    EXPECT_FALSE(handle);
    EXPECT_EQ(backpack->GetCurrentAmmo("grenades"), 0);
}

TEST_F(PickupTest, EveryAttemptRaisesTheEvent) {
    Pickup* p = Item(EType::Health, 25);
    // Full health makes both attempts fail, so the event follows the attempt and not its success.
    // The refusal also leaves the pickup there for the second call.
    player->currentHealth = 100;
    int raised = 0;
    p->Pickuped.AddListener([&raised] { ++raised; });
    p->PickupItem(*player);
    p->PickupItem(*player);
    EXPECT_EQ(raised, 2);
}

TEST_F(PickupTest, DropChanceDecidesWhetherADroppedCopyStays) {
    // Only the two ends have a certain result: 0 keeps none and 100 keeps all. Twenty rounds give
    // a roll that is wrong at an end several chances to show.
    for (int chance : {0, 100}) {
        int kept = 0;
        for (int i = 0; i < 20; ++i) {
            Pickup* p = Item(EType::Health, 5);
            p->dropChance = chance;
            p->OnSpawn();
            // The frame lets a copy that lost its roll be destroyed, which empties the handle read
            // next.
            Step(1, kDt);
            kept += handle ? 1 : 0;
            if (Pickup* still = handle.Get())
                Remove(&still->gameObject());
        }
        EXPECT_EQ(kept, chance == 0 ? 0 : 20) << chance;
    }
}

TEST_F(PickupTest, ReachIsInclusive) {
    Pickup* p = Item(EType::Health, 5);
    fen::GameObject* at = Create("Standing");
    // The pickup lies at z = 1, so this is 1.5 m away. Both numbers are exact in floating point,
    // so the check really separates "up to and including" from "less than".
    at->transform().position({0.0f, 0.0f, 2.5f});
    EXPECT_TRUE(p->CheckDistance(at->transform())) << "1.5 m away";
    at->transform().position({0.0f, 0.0f, 2.6f});
    EXPECT_FALSE(p->CheckDistance(at->transform())) << "1.6 m away";
}

} // namespace
} // namespace Korvane::test::props
