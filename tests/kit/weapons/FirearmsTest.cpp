/*
 * Drives a single firearm through the weapon manager and checks firing modes, reloading from the
 * backpack, spread and the answers to broken set-ups. A test makes a player with one gun, changes
 * the fields it needs and then calls Build; after that it presses or releases the trigger and
 * steps frames of 1/64 s. Shots are counted by the gun, cartridges in its current slot and live
 * projectiles in the scene. Table tests remove the player after each case so that the next one
 * starts with a new gun.
 */
#include "WeaponsFixture.h"

#include "platform/math/Random.h"

#include <cmath>

namespace Korvane::test::weapons {
namespace {

class FirearmsTest : public WeaponsFixture {
protected:
    // Gives a gun that is not yet built, so a test can still change its fields before Build.
    Firearms* OneGun(int magazine = 5, int maxAmmo = 5) {
        MakePlayer();
        // A Keep slot: a lone Standart slot does not fit a carrying limit clamped to 1
        // with the count starting at 1.
        Firearms* gun = AddGun("Gun", true, EWeaponType::Keep);
        gun->maxAmmo = maxAmmo;
        gun->projectiles[0].currentAmmo = magazine;
        return gun;
    }
    // Holds the trigger for the frames given, releasing where asked, and counts shots.
    int Hold(Firearms* gun, int frames, int releaseAt = -1) {
        // Counting from here leaves out shots fired before this call.
        const int before = gun->shotsFired();
        for (int f = 0; f < frames; ++f) {
            // At this one frame the trigger is let go, and from the next frame it is pressed
            // again. The default -1 matches no frame, so the trigger is held throughout.
            if (f == releaseAt)
                manager->WeaponReset();
            else
                manager->WeaponFire();
            Step(1, kDt);
        }
        return gun->shotsFired() - before;
    }
};

TEST_F(FirearmsTest, ShotsPerFiringModeTable) {
    // 240 shots a minute: one every 0.25 s, 16 frames of 1/64 s.
    struct Case {
        const char* what;
        EFiringMode mode;
        int frames;
        int releaseAt;
        int shots;
    };
    // 60 / 240 = 0.25 s, or 16 frames. A single shot let go at frame 5 is armed again but must
    // wait for the period: with 17 frames the press at frame 16 fires, with 16 frames the last
    // press is at frame 15 and does not.
    const Case cases[] = {
        {"automatic held 1 s: frames 0, 16, 32, 48", EFiringMode::Automatic, 64, -1, 4},
        {"automatic held 17 frames: frames 0 and 16", EFiringMode::Automatic, 17, -1, 2},
        {"single held: one shot", EFiringMode::Single, 64, -1, 1},
        {"single released after the period: a second shot", EFiringMode::Single, 40, 20, 2},
        {"single released inside the period, pressed on: the next shot when the period ends", EFiringMode::Single, 17,
         5, 2},
        {"single released inside the period, then let go: one", EFiringMode::Single, 16, 5, 1},
        {"double held: a burst of two", EFiringMode::Double, 64, -1, 2},
        {"triple held: a burst of three one period apart", EFiringMode::Triple, 64, -1, 3},
        {"triple released mid-burst does not re-arm it", EFiringMode::Triple, 64, 20, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 30 cartridges are more than any case fires, so no reload gets in the way.
        Firearms* gun = OneGun(30, 30);
        gun->rateOfFire = 240.0f;
        gun->firingModes = {c.mode};
        Build();
        EXPECT_EQ(Hold(gun, c.frames, c.releaseAt), c.shots);
        Remove(playerGo);
    }
}

TEST_F(FirearmsTest, TripleBurstReArmsOnlyAfterTheBurst) {
    Firearms* gun = OneGun(30, 30);
    gun->rateOfFire = 240.0f;
    gun->firingModes = {EFiringMode::Triple};
    Build();
    // One press starts the burst, with its first shot at frame 0.
    EXPECT_EQ(Hold(gun, 1), 1);
    manager->WeaponReset();
    EXPECT_FALSE(gun->singleShotReady()) << "a release during the burst does not re-arm";
    // The other two shots follow at frames 16 and 32 with nobody pressing the trigger, so 48
    // further frames cover them.
    Step(48, kDt);
    EXPECT_EQ(gun->shotsFired(), 3);
    // The same release that did nothing during the burst now arms the gun again.
    manager->WeaponReset();
    EXPECT_TRUE(gun->singleShotReady());
}

TEST_F(FirearmsTest, SwitchShootingModeCyclesOrRefuses) {
    Firearms* gun = OneGun();
    gun->firingModes = {EFiringMode::Automatic, EFiringMode::Single};
    Build();
    EXPECT_TRUE(gun->SwitchShootingMode());
    EXPECT_EQ(gun->firingMode(), EFiringMode::Single);
    EXPECT_TRUE(gun->SwitchShootingMode());
    EXPECT_EQ(gun->firingMode(), EFiringMode::Automatic);
    // With a single entry left there is nothing to switch to. The call refuses and keeps the
    // current mode, even though that mode is no longer in the list.
    gun->firingModes = {EFiringMode::Single};
    EXPECT_FALSE(gun->SwitchShootingMode());
    EXPECT_EQ(gun->firingMode(), EFiringMode::Automatic);
}

TEST_F(FirearmsTest, ReloadFromTheBackpackTable) {
    struct Case {
        const char* what;
        int maxAmmo, magazine, reserve, shots;
        bool infinite;
        int magazineAfter, reserveAfter;
    };
    // A reload takes what the magazine lacks, up to what the reserve holds. In the first row 32 -
    // 10 = 22 remain, so 10 move over and the reserve falls from 100 to 90.
    const Case cases[] = {
        {"32 and 100, 10 shots -> 32 and 90", 32, 32, 100, 10, false, 32, 90},
        {"5 and 3 -> 8 and 0", 8, 5, 3, 0, false, 8, 0},
        {"infinite fills, reserve unchanged", 8, 2, 5, 0, true, 8, 5},
        {"full magazine: refused", 8, 8, 5, 0, false, 8, 5},
        {"empty reserve: refused", 8, 3, 0, 0, false, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Firearms* gun = OneGun(c.magazine, c.maxAmmo);
        // Otherwise the gun might reload by itself and upset the count checked before the reload
        // call.
        gun->autoReload = false;
        gun->rateOfFire = 3840.0f; // one shot a frame
        backpack->ammunition = {Ammunition{"shells", "", c.reserve, 200}};
        backpack->infiniteAmmo = c.infinite;
        Build();
        for (int i = 0; i < c.shots; ++i) {
            manager->WeaponFire();
            Step(1, kDt);
        }
        // Confirms the starting point of the reload: each frame's press spent one cartridge.
        EXPECT_EQ(gun->currentSlot()->currentAmmo, c.magazine - c.shots);
        manager->ReloadWeapon();
        // One frame is enough for the reload to finish here, so isReloading is false afterwards.
        Step(1, kDt);
        EXPECT_EQ(gun->currentSlot()->currentAmmo, c.magazineAfter);
        EXPECT_EQ(backpack->GetCurrentAmmo("shells"), c.reserveAfter);
        EXPECT_FALSE(gun->isReloading());
        Remove(playerGo);
    }
}

TEST_F(FirearmsTest, EmptyMagazineWithoutReserveClicksAndWaits) {
    Firearms* gun = OneGun(0);
    gun->autoReload = true;
    // With a reserve of 0 automatic reloading has nothing to load, although it is on.
    backpack->ammunition = {Ammunition{"shells", "", 0, 40}};
    Build();
    manager->WeaponFire();
    EXPECT_EQ(gun->shotsFired(), 0);
    EXPECT_FALSE(gun->weaponReady()) << "the click holds the weapon for 0.75 s";
    // 0.75 s are 48 frames, so the weapon is still held after 47 and free after one more.
    Step(47, kDt);
    EXPECT_FALSE(gun->weaponReady());
    Step(1, kDt);
    EXPECT_TRUE(gun->weaponReady());
    EXPECT_EQ(Pellets(), 0);
}

TEST_F(FirearmsTest, LastCartridgeWithReserveReloadsAtOnce) {
    Firearms* gun = OneGun(1);
    Build();
    // The shot empties the magazine and the gun reloads with no call from the test. Five
    // cartridges fill the empty magazine, and the 15 left show that they came out of a reserve of
    // 20.
    manager->WeaponFire();
    Step(1, kDt);
    EXPECT_EQ(gun->currentSlot()->currentAmmo, 5);
    EXPECT_EQ(backpack->GetCurrentAmmo("shells"), 15);
}

TEST_F(FirearmsTest, SeveralProjectilesPerShotSpendOneCartridge) {
    Firearms* gun = OneGun();
    gun->projectilesPerShot = 8;
    // Without spread the pellets would leave no difference in direction to compare.
    gun->dispersion = 50.0f;
    Build();
    manager->WeaponFire();
    // Read straight after the press, with no frame between: the shot is fired within the call, and
    // eight projectiles cost one cartridge, 5 - 1 = 4.
    EXPECT_EQ(gun->currentSlot()->currentAmmo, 4);
    EXPECT_EQ(gun->projectilesSpawned(), 8);
    EXPECT_EQ(Pellets(), 8);
    // Each pellet has its own spread.
    const auto pellets = engine->FindObjectsOfType<Projectile>();
    EXPECT_NE(pellets[0]->currentVelocity(), pellets[1]->currentVelocity());
}

TEST_F(FirearmsTest, DispersionStaysInsideItsCone) {
    // Without dispersion the result is exactly zero, with no random remainder.
    EXPECT_EQ(Firearms::CalcDispersion(0.0f), glm::vec2(0.0f));
    // The two axes have different limits: a dispersion of 50 allows up to 50 / 25 = 2 on x and 50
    // / 20 = 2.5 on y, in either direction.
    for (float d : {10.0f, 50.0f, 75.0f}) {
        float maxA = 0.0f, maxB = 0.0f;
        // Enough draws that, with an even spread, some come within a tenth of the limit, as the
        // lower bounds below expect.
        for (int i = 0; i < 2000; ++i) {
            const glm::vec2 v = Firearms::CalcDispersion(d);
            maxA = std::max(maxA, std::abs(v.x));
            maxB = std::max(maxB, std::abs(v.y));
        }
        EXPECT_LE(maxA, d / 25.0f);
        EXPECT_LE(maxB, d / 20.0f);
        // The draws spread over the cone, not a corner of it.
        EXPECT_GT(maxA, 0.9f * d / 25.0f);
        EXPECT_GT(maxB, 0.9f * d / 20.0f);
    }
}

TEST_F(FirearmsTest, BrokenSetUpsAreReportedAndDoNotFire) {
    struct Case {
        const char* what;
        float rate;
        bool emptyList;
        const char* error;
    };
    const Case cases[] = {
        {"rate 0", 0.0f, false, "Rate of fire must be above 0, the weapon does not fire in: Gun"},
        {"negative rate", -5.0f, false, "Rate of fire must be above 0, the weapon does not fire in: Gun"},
        {"empty projectile list", 250.0f, true, "Projectile list is empty, the weapon does not fire in: Gun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must count its own message, and the first two share the same text.
        log.Clear();
        Firearms* gun = OneGun();
        gun->rateOfFire = c.rate;
        // Comes after OneGun, which writes to the first entry of this list.
        if (c.emptyList)
            gun->projectiles.clear();
        Build();
        // Counted before the trigger is touched, so the report comes from the set-up and appears
        // exactly once.
        EXPECT_EQ(log.Count(fen::ELogLevel::Error, c.error), 1);
        for (int i = 0; i < 3; ++i) {
            manager->WeaponFire();
            Step(1, kDt);
        }
        EXPECT_EQ(gun->shotsFired(), 0);
        EXPECT_EQ(Pellets(), 0);
        Remove(playerGo);
    }
}

TEST_F(FirearmsTest, MissingProjectileTemplateSpendsTheCartridgeOnly) {
    Firearms* gun = OneGun();
    // The slot keeps its cartridges but has nothing to spawn. The shot is still paid for, 5 - 1 =
    // 4, while no pellet appears and the error names the gun.
    gun->projectiles[0].projectile = {};
    Build();
    manager->WeaponFire();
    EXPECT_TRUE(log.Contains(fen::ELogLevel::Error, "Projectile is not setup in: Gun"));
    EXPECT_EQ(gun->currentSlot()->currentAmmo, 4);
    EXPECT_EQ(Pellets(), 0);
}

TEST_F(FirearmsTest, AddAmmoTable) {
    struct Case {
        const char* what;
        const char* name;
        int current, max, amount;
        bool added;
        int currentAfter, amountAfter;
    };
    const Case cases[] = {
        {"fits whole", "shells", 10, 40, 5, true, 15, 0},
        {"fills and keeps the rest", "shells", 38, 40, 5, true, 40, 3},
        {"full: nothing", "shells", 40, 40, 5, false, 40, 5},
        {"zero offered is no addition", "shells", 10, 40, 0, false, 10, 0},
        {"negative offered is no addition", "shells", 10, 40, -3, false, 10, -3},
        {"unknown name", "slugs", 10, 40, 5, false, 10, 5},
    };
    MakePlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backpack->ammunition = {Ammunition{"shells", "", c.current, c.max}};
        // AddAmmo changes the amount it is given to what did not fit, so it gets a copy. With 38
        // of 40 and 5 offered, 2 go in and 3 are left.
        int amount = c.amount;
        EXPECT_EQ(backpack->AddAmmo(c.name, amount), c.added);
        EXPECT_EQ(backpack->GetCurrentAmmo("shells"), c.currentAfter);
        EXPECT_EQ(amount, c.amountAfter);
    }
    EXPECT_TRUE(log.Contains(fen::ELogLevel::Error, "Incorrect ammo name: slugs"));
    // An unknown name counts as full and not as empty, which agrees with AddAmmo taking nothing
    // for it.
    EXPECT_FALSE(backpack->IsEmpty("slugs"));
    EXPECT_TRUE(backpack->IsFull("slugs"));
}

} // namespace
} // namespace Korvane::test::weapons
