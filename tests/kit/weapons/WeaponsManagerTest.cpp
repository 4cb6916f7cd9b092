/*
 * Checks which weapon the manager puts in the player's hand and when it refuses to change it. Each
 * test sets the stored choice, builds the player with up to three guns and then drives the manager
 * by direct calls or through the input callbacks. The result is read from the weapon in hand, the
 * slots' availability, the shots fired and the error log. The choice must be set before the build,
 * because the first weapon is picked during it.
 */
#include "WeaponsFixture.h"

#include "kit/input/KVNInputManager.h"

namespace Korvane::test::weapons {
namespace {

class WeaponsManagerTest : public WeaponsFixture {
protected:
    // Slots A, B, C, all available; Keep slots unless a type is given, since Standart
    // ones past the carrying limit are dropped.
    void ThreeGuns(int choice, int maxWeapons = 3, EWeaponType type = EWeaponType::Keep) {
        s_Choice = choice;
        MakePlayer();
        a = AddGun("A", true, type);
        b = AddGun("B", true, type);
        c = AddGun("C", true, type);
        Build(maxWeapons);
    }
    const char* InHand() const {
        WeaponBase* w = manager->weapon();
        // Compares pointers, so "nothing" needs all three guns to be set, as ThreeGuns does: a gun
        // left null would equal an empty hand.
        return w == a ? "A" : w == b ? "B" : w == c ? "C" : "nothing";
    }
    Firearms* a = nullptr;
    Firearms* b = nullptr;
    Firearms* c = nullptr;
};

TEST_F(WeaponsManagerTest, GunChoiceTable) {
    struct Case {
        int choice;
        const char* inHand;
    };
    // The weapon taken is the first available slot after the choice.
    const Case cases[] = {{-1, "A"}, {0, "B"}, {1, "C"}, {2, "nothing"}, {3, "nothing"}, {-7, "A"}, {40, "nothing"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.choice);
        ThreeGuns(k.choice);
        EXPECT_STREQ(InHand(), k.inHand);
        // Just the weapon in hand may be active, so an unselected gun left visible fails here even
        // when the right one is held.
        const int visible = (a->gameObject().activeSelf() ? 1 : 0) + (b->gameObject().activeSelf() ? 1 : 0) +
                            (c->gameObject().activeSelf() ? 1 : 0);
        EXPECT_EQ(visible, std::string(k.inHand) == "nothing" ? 0 : 1);
        // Camera, holder and guns hang under the player and go with it, so the next case builds
        // into an empty scene and sets a, b and c again.
        Remove(playerGo);
    }
}

TEST_F(WeaponsManagerTest, NothingInHandIgnoresWeaponActionsButSelects) {
    // Choice 2 is the last slot, so no slot comes after it and the hand stays empty.
    ThreeGuns(2);
    manager->WeaponFire();
    manager->WeaponReset();
    manager->ReloadWeapon();
    manager->SwitchFiremode();
    manager->SwitchAmmotype();
    manager->SwitchToSubWeapon();
    manager->DropCurrentWeapon();
    Step(2, kDt);
    EXPECT_EQ(Pellets(), 0) << "no invisible shots";
    EXPECT_EQ(a->shotsFired() + b->shotsFired() + c->shotsFired(), 0);
    EXPECT_TRUE(manager->weapons[2].available) << "nothing was dropped";
    manager->SelectWeaponByIndex(1);
    EXPECT_STREQ(InHand(), "B");
    // Gives the newly drawn gun one frame before it is fired.
    Step(1, kDt);
    manager->WeaponFire();
    EXPECT_EQ(b->shotsFired(), 1);
}

TEST_F(WeaponsManagerTest, SelectionTable) {
    struct Op {
        const char* what;
        int digit; // -1: next, -2: previous, else by index
        const char* inHand;
    };
    // The rows form one sequence: each starts from the weapon the row above left in hand. So
    // "next" gives B only because the row before it wrapped to A.
    const Op ops[] = {
        {"start", -100, "A"},
        {"digit 3", 2, "C"},
        {"the same digit again", 2, "C"},
        {"digit past the end", 9, "C"},
        {"negative digit", -5, "C"},
        {"next from the last wraps", -1, "A"},
        {"next", -1, "B"},
        {"previous", -2, "A"},
        {"previous from the first wraps", -2, "C"},
    };
    ThreeGuns(-1);
    for (const Op& op : ops) {
        SCOPED_TRACE(op.what);
        if (op.digit == -1)
            manager->SelectNextWeapon();
        else if (op.digit == -2)
            manager->SelectPreviousWeapon();
        else if (op.digit != -100)
            manager->SelectWeaponByIndex(op.digit);
        Step(1, kDt);
        EXPECT_STREQ(InHand(), op.inHand);
    }
}

TEST_F(WeaponsManagerTest, UnavailableAndCoolingWeaponsAreNotSelected) {
    s_Choice = -1;
    MakePlayer();
    a = AddGun("A", true, EWeaponType::Keep);
    b = AddGun("B", false, EWeaponType::Keep);
    c = AddGun("C", true, EWeaponType::Keep);
    Build();
    manager->SelectWeaponByIndex(1);
    EXPECT_STREQ(InHand(), "A");
    // The shot starts the fire period, and until it is over the manager refuses to put the gun
    // away.
    manager->WeaponFire();
    manager->SelectWeaponByIndex(2);
    EXPECT_STREQ(InHand(), "A") << "the weapon in hand is cooling";
    // 20 frames are 0.3125 s, enough for the period to pass.
    Step(20, kDt);
    manager->SelectWeaponByIndex(2);
    EXPECT_STREQ(InHand(), "C");
    // With a single other weapon, next and previous only swap between the two.
    manager->SelectNextWeapon();
    EXPECT_STREQ(InHand(), "A");
}

TEST_F(WeaponsManagerTest, CarryingLimitDropsWhatDoesNotFit) {
    // The count starts at 1: with room for 2, only the first is counted, the other two go.
    ThreeGuns(-1, 2, EWeaponType::Standart);
    EXPECT_TRUE(manager->weapons[0].available);
    EXPECT_FALSE(manager->weapons[1].available);
    EXPECT_FALSE(manager->weapons[2].available);
    // AddGun sets no dropout item, so dropping logs this error, yet the slot still becomes
    // unavailable.
    EXPECT_TRUE(log.Contains(fen::ELogLevel::Error, "Dropout item is null! Item index in weapons: 1"));
    EXPECT_STREQ(InHand(), "A");
}

TEST_F(WeaponsManagerTest, PickupByIndexRefusesOutsideTheList) {
    s_Choice = -1;
    MakePlayer();
    a = AddGun("A", true, EWeaponType::Keep);
    b = AddGun("B", false, EWeaponType::Keep);
    Build();
    // With two slots, index 2 is the first one past the end.
    EXPECT_FALSE(manager->PickupWeapon(2, true, 5));
    EXPECT_FALSE(manager->PickupWeapon(-1, true, 5));
    EXPECT_FALSE(manager->PickupWeapon(0, true, 5)) << "already available";
    EXPECT_TRUE(manager->PickupWeapon(1, true, 5));
    EXPECT_TRUE(manager->weapons[1].available);
    // Lookup by name refuses in the same way, but also logs the name it did not find.
    EXPECT_FALSE(manager->PickupWeapon("Nope", true, 5));
    EXPECT_TRUE(log.Contains(fen::ELogLevel::Error, "ERR: incorrect weapon name: Nope"));
}

TEST_F(WeaponsManagerTest, EmptyWeaponWithoutReserveSwitchesAfterThePeriod) {
    s_Choice = -1;
    MakePlayer();
    a = AddGun("A", true, EWeaponType::Keep);
    b = AddGun("B", true, EWeaponType::Keep);
    // One round in the gun and none in the backpack: the first shot leaves nothing to reload with.
    a->projectiles[0].currentAmmo = 1;
    backpack->ammunition = {Ammunition{"shells", "", 0, 40}};
    Build();
    manager->WeaponFire();
    // The switch is not made by the shot itself. It waits for the fire period, which the 20 frames
    // below cover.
    EXPECT_STREQ(InHand(), "A");
    Step(20, kDt);
    EXPECT_STREQ(InHand(), "B");
}

TEST_F(WeaponsManagerTest, FillsTheInputManagersCompanions) {
    s_Choice = -1;
    MakePlayer();
    a = AddGun("A", true, EWeaponType::Keep);
    Build();
    // The input manager sits on an object of its own, so it survives the player's removal and
    // still holds the callbacks.
    auto* input = Create("Input")->AddComponent<KVNInputManager>();
    manager->FillCompanions(*input);
    ASSERT_TRUE(input->companions().weaponFire);
    input->companions().weaponFire();
    EXPECT_EQ(a->shotsFired(), 1);
    Remove(playerGo);
    // The callback is still set and may be called, so it has to notice by itself that its manager
    // no longer exists.
    input->companions().weaponFire(); // the manager is gone: nothing happens
}

} // namespace
} // namespace Korvane::test::weapons
