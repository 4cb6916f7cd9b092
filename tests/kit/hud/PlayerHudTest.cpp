// The game's player template with its HUD: made and woken by the input manager, hidden by
// the pause, showing what the weapons manager reports of the gun in hand, its crosshair
// following the gun's spread.
#include "../player/PlayerFixture.h"

#include "kit/damage/PlayerCharacter.h"
#include "kit/hud/HudElements.h"
#include "kit/input/KVNInputManager.h"
#include "kit/weapons/AmmoBackpack.h"
#include "kit/weapons/Firearms.h"
#include "kit/weapons/WeaponsManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Korvane::test {
namespace {

// Each test starts with the player standing on a small floor, its weapons manager and HUD already
// looked up. Text, Sprite and At dereference what they find, so their paths must name an existing
// object with the wanted component.
class PlayerHudTest : public PlayerFixture {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests use
        // manager and hud without a null check.
        ASSERT_TRUE(Build(Floor("Floor", "range_grass", -10, 10, -10, 10)));
        manager = player->GetComponentInChildren<WeaponsManager>(true);
        ASSERT_NE(manager, nullptr);
        hud = player->GetComponent<KVNInputManager>()->hud();
        ASSERT_NE(hud, nullptr) << "the input manager made the HUD from the template";
        Frames(5);
    }
    std::string Text(const std::string& path) { return Find("/PlayerHUD/" + path)->GetComponent<fen::Text>()->text; }
    std::string Sprite(const std::string& path) {
        return Find("/PlayerHUD/" + path)->GetComponent<fen::Image>()->sprite;
    }
    glm::vec2 At(const std::string& path) {
        return Find("/PlayerHUD/" + path)->GetComponent<fen::RectTransform>()->anchoredPosition;
    }
    AmmoBackpack* pack() { return player->GetComponent<PlayerCharacter>()->ammoBackpack(); }
    // Holds the trigger until one shot leaves (the gun may still be coming up), then lets go.
    void Shoot() {
        Firearms* gun = manager->firearm();
        const int shots = gun->shotsFired();
        // Ends on the frame the shot counter moves, or gives up after 200 frames; the count is
        // then unchanged and the last check below fails.
        for (int i = 0; i < 200 && gun->shotsFired() == shots; ++i) {
            manager->WeaponFire();
            Frames(1);
        }
        manager->WeaponReset();
        Frames(2);
        // Exactly one more shot: this also fails if the gun fires again in the two frames after
        // the trigger is let go.
        EXPECT_EQ(gun->shotsFired(), shots + 1);
    }

    WeaponsManager* manager = nullptr;
    HudElements* hud = nullptr;
};

// The expected values are read from the gun and the backpack, not written as literals, so the test
// holds for whichever gun is in hand first.
TEST_F(PlayerHudTest, TheInformerShowsTheGunInHandItsRoundsAndItsReserve) {
    Firearms* gun = manager->firearm();
    ASSERT_NE(gun, nullptr);
    const ProjectileSlot& slot = *gun->currentSlot();
    ASSERT_NE(pack(), nullptr);
    EXPECT_EQ(Text("Sway/Weapon/WeaponName"), gun->gameObject().name());
    EXPECT_EQ(Text("Sway/Weapon/CurrentAmmo"), std::to_string(slot.currentAmmo));
    EXPECT_EQ(Text("Sway/Weapon/AllAmmo"), std::to_string(pack()->GetCurrentAmmo(slot.ammoType)));
    EXPECT_EQ(Sprite("Sway/Weapon/AmmoIcon"), pack()->GetHudIcon(slot.ammoType));
    EXPECT_FALSE(Sprite("Sway/Weapon/AmmoIcon").empty()) << "the backpack names an icon";
    EXPECT_EQ(Sprite("Sway/Weapon/ModeIcon"), hud->weaponInformer().SMSingle) << "the guns fire single shots";

    // Copied because slot is a reference: it would follow the shot and no longer give the count
    // from before it.
    const int before = slot.currentAmmo;
    Shoot();
    EXPECT_EQ(gun->currentSlot()->currentAmmo, before - 1);
    EXPECT_EQ(Text("Sway/Weapon/CurrentAmmo"), std::to_string(before - 1)) << "a shot updates the magazine count";

    // Another gun, once this one has cycled (the slowest takes 1.33 s): its own name,
    // rounds, reserve and icon.
    Frames(100);
    // The remainder wraps the index: of three weapons, the one after index 2 is index 0. That slot
    // has to hold a gun, as firearm() must not be null below.
    const int next = (manager->weaponIndex() + 1) % manager->size();
    manager->SelectWeaponByIndex(next);
    Frames(120);
    // The switch has to be complete before the texts are compared, or they could still belong to
    // the first gun.
    ASSERT_EQ(manager->weaponIndex(), next);
    Firearms* other = manager->firearm();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Text("Sway/Weapon/WeaponName"), other->gameObject().name());
    EXPECT_EQ(Text("Sway/Weapon/CurrentAmmo"), std::to_string(other->currentSlot()->currentAmmo));
    EXPECT_EQ(Text("Sway/Weapon/AllAmmo"), std::to_string(pack()->GetCurrentAmmo(other->currentSlot()->ammoType)));
    EXPECT_EQ(Sprite("Sway/Weapon/AmmoIcon"), pack()->GetHudIcon(other->currentSlot()->ammoType));
}

// Switches to the knife and back to the gun, so the counts are seen both to disappear and to
// return.
TEST_F(PlayerHudTest, AKnifeInHandShowsItsNameAndNoCounts) {
    // The knife's slot, as its pickup makes it available.
    int knife = -1;
    // The index stays at -1 when no slot holds a weapon of that name, and the check after the loop
    // then stops the test.
    for (int i = 0; i < manager->size(); ++i)
        if (const WeaponBase* w = manager->weapons[static_cast<std::size_t>(i)].weapon.Get();
            w && w->gameObject().name() == "Knife")
            knife = i;
    ASSERT_GE(knife, 0) << "the player template has a knife slot";
    const int gun = manager->weaponIndex();
    manager->weapons[static_cast<std::size_t>(knife)].available = true;
    const char* counts[] = {"Sway/Weapon/AmmoIcon", "Sway/Weapon/CurrentAmmo", "Sway/Weapon/Slash",
                            "Sway/Weapon/AllAmmo", "Sway/Weapon/ModeIcon"};
    // Asks for activity in the hierarchy, so a part also counts as hidden when only its parent was
    // switched off.
    auto shown = [&](const std::string& path) { return Find("/PlayerHUD/" + path)->activeInHierarchy(); };
    struct Step {
        int slot;
        const char* name;
        bool counts;
    };
    // A null name means the gun's name is not fixed here; the HUD must still show whatever the
    // weapon's object is called.
    for (const Step& s : {Step{knife, "Knife", false}, Step{gun, nullptr, true}}) {
        Frames(100); // the weapon in hand ready to be put away
        manager->SelectWeaponByIndex(s.slot);
        Frames(120);
        ASSERT_EQ(manager->weaponIndex(), s.slot);
        const std::string name = manager->weapon()->gameObject().name();
        if (s.name) {
            EXPECT_EQ(name, s.name);
        }
        SCOPED_TRACE(name);
        EXPECT_TRUE(shown("Sway/Weapon/WeaponName"));
        EXPECT_TRUE(shown("Sway/Weapon/Plate"));
        EXPECT_EQ(Text("Sway/Weapon/WeaponName"), name);
        for (const char* part : counts)
            EXPECT_EQ(shown(part), s.counts) << part;
    }
}

// Dispersion is the whole opening and each line stands half of it from the centre: 40 puts Up at
// (0, 20) and Left at (-20, 0).
TEST_F(PlayerHudTest, TheCrosshairOpensWithTheGunsSpread) {
    Firearms* gun = manager->firearm();
    ASSERT_NE(gun, nullptr);
    // Whatever the spread is now (the sway moves it), a refresh puts the lines at half of it.
    manager->UpdateHud(false);
    EXPECT_FLOAT_EQ(At("Crosshair/Up").y, gun->dispersion / 2);
    for (float spread : {0.0f, 12.0f, 40.0f, 90.0f}) {
        // No frame runs between setting the spread and reading the lines, so the sway cannot
        // change it and UpdateHud must move them at once. The halves 0, 6, 20 and 45 are exact in
        // a float, which allows the plain comparison.
        gun->dispersion = spread;
        manager->UpdateHud(false);
        EXPECT_EQ(At("Crosshair/Up"), glm::vec2(0, spread / 2)) << spread;
        EXPECT_EQ(At("Crosshair/Down"), glm::vec2(0, -spread / 2)) << spread;
        EXPECT_EQ(At("Crosshair/Left"), glm::vec2(-spread / 2, 0)) << spread;
        EXPECT_EQ(At("Crosshair/Right"), glm::vec2(spread / 2, 0)) << spread;
    }
}

TEST_F(PlayerHudTest, OneHudWokenWithThePlayerAndHiddenWhilePaused) {
    // A second HUD made by the input manager or left in the scene would make this count 2.
    EXPECT_EQ(engine->FindObjectsOfType<HudElements>(true).size(), 1u);
    EXPECT_EQ(hud->player(), player->GetComponent<PlayerCharacter>());
    EXPECT_EQ(player->GetComponent<PlayerCharacter>()->hud(), hud) << "the HUD registered with the player";
    EXPECT_NE(hud->headBob(), nullptr);
    ASSERT_NE(hud->cameraObj(), nullptr);
    EXPECT_TRUE(hud->cameraObj()->activeSelf());
    // Press and release each get a frame of their own, so that the second Escape below arrives as
    // a new press.
    Do("key down Escape");
    Frames(1);
    Do("key up Escape");
    Frames(1);
    EXPECT_FALSE(hud->isActive()) << "paused";
    EXPECT_FALSE(hud->cameraObj()->activeSelf());
    Do("key down Escape");
    Frames(1);
    Do("key up Escape");
    Frames(1);
    EXPECT_TRUE(hud->isActive()) << "running again";
    EXPECT_TRUE(hud->cameraObj()->activeSelf());
}

// Gives the magazine a new count and then sets health to 0, so a refresh that ignored death would
// change the text. Health is written straight to the field and no frame runs, which leaves
// UpdateHud as the only thing tested.
TEST_F(PlayerHudTest, ADeadPlayersHudIsNotRefreshed) {
    const std::string shown = Text("Sway/Weapon/CurrentAmmo");
    manager->firearm()->currentSlot()->currentAmmo = 1;
    player->GetComponent<PlayerCharacter>()->currentHealth = 0;
    manager->UpdateHud(true);
    EXPECT_EQ(Text("Sway/Weapon/CurrentAmmo"), shown);
}

} // namespace
} // namespace Korvane::test
