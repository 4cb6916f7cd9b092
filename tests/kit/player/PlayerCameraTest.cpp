// The player camera in the game's own player template: the aim ray colouring the
// crosshair, the use action, the shakes and the death tilt.
#include "PlayerFixture.h"

#include "kit/damage/EDamageIndication.h"
#include "kit/damage/PlayerCharacter.h"
#include "kit/hud/HudElements.h"
#include "kit/player/FirstPersonWeaponSway.h"
#include "kit/player/PlayerCamera.h"
#include "kit/props/KitPropsTypes.h"
#include "kit/weapons/AmmoBackpack.h"
#include "kit/utils/GameSettings.h"
#include "kit/weapons/WeaponBase.h"
#include "kit/weapons/WeaponsManager.h"
#include "platform/math/Rotation.h"

#include <algorithm>
#include <cmath>

namespace Korvane::test {
namespace {

using ECrosshair::EColor;

// The accessors go through player at each call and keep nothing, because several tests build the
// range more than once and must then reach the new player's components.
class PlayerCameraTest : public PlayerFixture {
protected:
    // Targets 8 m ahead (+z) at eye height: a duck-like Health, a Character, a dead Health.
    bool BuildRange() {
        // The crates' centres lie 3 m apart in x, so a view turned to one centre does not cross
        // another. The wall lies behind the player at z = -8, which makes turning to it a clear
        // move away from all three crates.
        const std::string targets =
            Box("Live", "range_crate", {-3, 1.6f, 8}, {1, 1, 0.5f}, R"(, {"type": "Health", "currentHealth": 50})") +
            "," +
            Box("Npc", "range_crate", {0, 1.6f, 8}, {1, 1, 0.5f}, R"(, {"type": "Character", "currentHealth": 50})") +
            "," +
            Box("Dead", "range_crate", {3, 1.6f, 8}, {1, 1, 0.5f}, R"(, {"type": "Health", "currentHealth": 0})") +
            "," + Box("Wall", "range_concrete", {0, 1.6f, -8}, {6, 3, 0.5f});
        return Build(Floor("Ground", "range_grass", -20, 20, -20, 40) + "," + targets);
    }
    PlayerCharacter* character() const { return player->GetComponent<PlayerCharacter>(); }
    PlayerCamera* cam() const { return character()->getCamera(); }
    EColor colour() const { return character()->hud()->crosshair().currentColorType(); }
    // Turns the view to an object (or a point) and lets a physics step cast the ray.
    void AimAt(const std::string& name) { AimAt(Find(name)->transform().position()); }
    // The frame belongs to the aiming: isHitted(), hitInfo() and the crosshair colour are read
    // straight after this call, and without the frame they would still tell of the previous aim.
    void AimAt(glm::vec3 point) {
        controller()->LookToward(point, true);
        Frames(1);
    }
    // The point is 50 m up and 1 m ahead, about 1 degree off the vertical. The metre ahead keeps a
    // heading in the direction, which a view straight up would not have.
    void Sky() { AimAt(camera().position() + glm::vec3(0, 50, 1)); }
};

TEST_F(PlayerCameraTest, TheCrosshairTakesTheDamagerColourOverALiveTargetTable) {
    struct Case {
        const char* what;
        EDamageIndication mode;
        const char* target;
        EColor expected;
    };
    // "Live" and "Npc" appear under both modes, so a changed colour comes from the mode alone:
    // plain Health counts for ForAll and not for OnlyCharacters, while a Character counts for
    // both.
    const Case cases[] = {
        {"all: a live duck", EDamageIndication::ForAll, "Live", EColor::Damager},
        {"all: a character", EDamageIndication::ForAll, "Npc", EColor::Damager},
        {"all: a dead one", EDamageIndication::ForAll, "Dead", EColor::Normal},
        {"all: a wall", EDamageIndication::ForAll, "Wall", EColor::Normal},
        {"characters only: a duck's plain Health", EDamageIndication::OnlyCharacters, "Live", EColor::Normal},
        {"characters only: a character", EDamageIndication::OnlyCharacters, "Npc", EColor::Damager},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameSettings::DamageIndication(c.mode);
        // Each case gets a new range. The colour is kept until the aim moves to another collider,
        // so on a shared range one case could pass with the colour left by the case before it.
        ASSERT_TRUE(BuildRange());
        AimAt(c.target);
        EXPECT_TRUE(cam()->isHitted());
        // The object hit is checked as well as the colour, since EColor::Normal would also be seen
        // if the ray had struck the ground in place of "Dead" or "Wall".
        EXPECT_EQ(&cam()->hitInfo().collider.Get()->gameObject(), Find(c.target));
        EXPECT_EQ(colour(), c.expected);
    }
}

TEST_F(PlayerCameraTest, TheAimRayLooksThroughTriggerVolumes) {
    // The mist is centred at 4 m, halfway to the crate at 8 m and 4 m wide and high, so the line
    // from the eye to the crate has to cross it.
    ASSERT_TRUE(
        Build(Floor("Ground", "range_grass", -20, 20, -20, 40) + "," +
              Box("Npc", "range_crate", {0, 1.6f, 8}, {1, 1, 0.5f}, R"(, {"type": "Character", "currentHealth": 50})") +
              R"(, {"name": "Mist", "position": [0, 1.6, 4], "scale": [4, 4, 1],
                            "components": [{"type": "BoxCollider", "isTrigger": true}]})"));
    AimAt("Npc");
    ASSERT_TRUE(cam()->isHitted());
    EXPECT_EQ(&cam()->hitInfo().collider.Get()->gameObject(), Find("Npc"));
    EXPECT_EQ(colour(), EColor::Damager);
}

TEST_F(PlayerCameraTest, TheColourIsDecidedOnlyWhenTheAimMovesToAnotherCollider) {
    // The steps build on each other: each starts with the colour that the last one left. No mode
    // is set before the OFF near the end, so the test counts on the indication being on from the
    // start.
    ASSERT_TRUE(BuildRange());
    AimAt("Live");
    EXPECT_EQ(colour(), EColor::Damager);
    AimAt("Npc");
    EXPECT_EQ(colour(), EColor::Damager) << "from one live target to another";
    Sky();
    EXPECT_FALSE(cam()->isHitted());
    EXPECT_EQ(colour(), EColor::Damager) << "no hit decides no colour";
    AimAt("Dead");
    EXPECT_EQ(colour(), EColor::Normal);
    AimAt("Live");
    // 100 points are more than the crate's 50, so it is now as dead as "Dead", which gave Normal
    // above. The two frames cast the ray at it again, and only the unchanged collider keeps the
    // old colour.
    Find("Live")->GetComponent<Health>()->DecrementHealth(100);
    Frames(2);
    EXPECT_EQ(colour(), EColor::Damager) << "the same collider: no new decision";
    GameSettings::DamageIndication(EDamageIndication::OFF);
    // "Dead" is another collider than "Live" and turned the colour to Normal earlier in this test,
    // so the colour kept here is the work of the OFF setting.
    AimAt("Dead");
    EXPECT_EQ(colour(), EColor::Damager) << "with the indication off the colour never changes";
}

TEST_F(PlayerCameraTest, AUseRequestWaitsForAPickupAndIsRefusedWhenDead) {
    ASSERT_TRUE(BuildRange());
    // Aiming takes a single frame of 0.02 s, so the first request comes while the gun is still on
    // its way up. The 60 frames after it, 1.2 s, let the raising finish.
    AimAt("Wall");
    cam()->UseItem();
    EXPECT_FALSE(cam()->useRequested()) << "refused while the gun is being raised";
    Frames(60);
    cam()->UseItem();
    EXPECT_TRUE(cam()->useRequested()) << "pending while the aim is on a wall";
    Frames(5);
    EXPECT_TRUE(cam()->useRequested());
    ASSERT_TRUE(BuildRange());
    character()->Kill();
    cam()->UseItem();
    EXPECT_FALSE(cam()->useRequested());
}

TEST_F(PlayerCameraTest, UsingWhileZoomedOnlyLeavesTheIronsight) {
    ASSERT_TRUE(BuildRange());
    Frames(60);
    const FirstPersonWeaponSway* sway =
        character()->weaponsManager()->weapon()->GetComponentInChildren<FirstPersonWeaponSway>(true);
    ASSERT_NE(sway, nullptr);
    Do("key down Mouse1");
    // Zooming takes a number of frames. The limit of 200, 4 s, makes a zoom that never completes
    // fail at the assertion below instead of looping for ever.
    for (int i = 0; i < 200 && !sway->ironsightZoomed(); ++i)
        Frames(1);
    ASSERT_TRUE(sway->ironsightZoomed());
    // The zoom must have come to rest before the use, or the ironsightZooming() checked at the end
    // could still be the way in. Mouse1 is not released in this test, so the way out is started by
    // UseItem().
    ASSERT_FALSE(sway->ironsightZooming());
    cam()->UseItem();
    EXPECT_FALSE(cam()->useRequested());
    EXPECT_TRUE(sway->ironsightZooming()) << "leaving the ironsight";
}

// The roll of the camera against its rotation before the shake, in degrees.
float RollAgainst(const glm::quat& from, const glm::quat& now) {
    // The inverse takes the starting rotation out, so what remains is the turn since then, seen in
    // the camera's own starting frame.
    const glm::vec3 e = fen::Rot::EulerAngles(glm::inverse(from) * now);
    // Angles above 180 are turned into negative ones before the sign is dropped: 358 becomes -2
    // and counts as a roll of 2 degrees, not 358.
    return std::abs(e.z > 180.0f ? e.z - 360.0f : e.z);
}

TEST_F(PlayerCameraTest, AnExplosionShakeStaysWithinItsAmplitudeAndFades) {
    ASSERT_TRUE(BuildRange());
    controller()->enabled(false); // no look: only the shake moves the camera
    // The resting pose has to be read before the first Shake(), because every later roll and move
    // is measured against it.
    const glm::quat r0 = camera().localRotation();
    const glm::vec3 p0 = camera().localPosition();
    cam()->Shake(1.0f, 0.01f);
    EXPECT_TRUE(cam()->isShaking());
    EXPECT_FLOAT_EQ(cam()->shakeStrength(), 2.5f);
    cam()->Shake(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(cam()->shakeStrength(), 2.5f) << "a second long shake is ignored";
    float maxRoll = 0.0f, maxMove = 0.0f;
    // 60 frames are 1.2 s, a little more than the shake lasts. The largest values are kept over
    // all of them, as in a single frame the camera may be close to its resting pose.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        maxRoll = std::max(maxRoll, RollAgainst(r0, camera().localRotation()));
        maxMove = std::max(maxMove, glm::length(camera().localPosition() - p0));
    }
    // Up to 2.5 x 1.75 degrees of roll and 2.5 x 0.035 of position.
    EXPECT_GT(maxRoll, 0.01f);
    EXPECT_LE(maxRoll, 4.375f + 1e-3f);
    // The lower bounds show that the camera moved at all; a camera standing still would meet the
    // upper bounds too.
    EXPECT_GT(maxMove, 0.0f);
    EXPECT_LE(maxMove, 0.0875f + 1e-4f);
    EXPECT_FALSE(cam()->isShaking()) << "over after its second";
}

TEST_F(PlayerCameraTest, AKickCutsALongShakeShortAndEndsItThroughTheSameRoutine) {
    ASSERT_TRUE(BuildRange());
    cam()->Shake(2.0f, 0.02f);
    Frames(5);
    cam()->ShakeOneShot(0.1f);
    EXPECT_FLOAT_EQ(cam()->shakeStrength(), 5.0f);
    EXPECT_TRUE(cam()->isShaking()) << "a kick neither tests nor clears the flag";
    // Had this shake been accepted, the strength would read 1.0 x 2.5 = 2.5 and no longer 5.
    cam()->Shake(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(cam()->shakeStrength(), 5.0f) << "long shakes are still ignored";
    Frames(8); // 0.16 s: the kick's 0.1 s are over
    EXPECT_FALSE(cam()->isShaking()) << "the kick's end clears it";
    // The same kind of call that was ignored above is accepted now that the flag is clear, and the
    // strength drops from 5 to 2.5.
    cam()->Shake(1.0f, 0.01f);
    EXPECT_TRUE(cam()->isShaking());
    EXPECT_FLOAT_EQ(cam()->shakeStrength(), 2.5f);
}

TEST_F(PlayerCameraTest, TheDeathTiltIsAppliedAtDeathAndAgainWhenAShakeEnds) {
    ASSERT_TRUE(BuildRange());
    cam()->ShakeOneShot(0.5f);
    Frames(1);
    character()->Kill();
    // The kick goes on moving the camera after the tilt...
    Frames(1);
    // ...and puts the tilt back when it ends with the player dead.
    Frames(10);
    // 12 frames have run since the kick, 0.24 s, which is longer than a kick's 0.1 s, so this is
    // the pose after its end. With x and y back at 0, nothing of the shake is left beside the
    // tilt.
    const glm::vec3 e = camera().localEulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, 0.0f, 1e-3f);
    EXPECT_NEAR(e.z, 64.0f, 1e-3f);
    // The tilt is set as an angle and not added to the present one: a second call leaves 64
    // degrees, not 128.
    cam()->PlayerDie();
    EXPECT_NEAR(camera().localEulerAngles().z, 64.0f, 1e-3f);
}

} // namespace
} // namespace Korvane::test

namespace Korvane::test {
namespace {

using ECrosshair::EPointMode;

// A pickup a metre ahead of the player's feet, within the default reach of 1.5 m.
std::string PickupAt(const std::string& name, glm::vec3 at, const std::string& fields) {
    // The fields are the bare JSON members of the Pickup component, without braces or a comma at
    // either end, since the text around them supplies both.
    return R"({"name": ")" + name + R"(", "tag": "KVN/Pickup", "position": [)" + PlayerFixture::V(at) +
           R"(], "scale": [0.4, 0.4, 0.4], "components": [{"type": "BoxCollider"}, {"type": "Pickup", )" + fields +
           "}]}";
}

class PlayerCameraPickupTest : public PlayerCameraTest {
protected:
    // The registration stands in the constructor so that it comes before any Build(), whose scene
    // text names the "Pickup" component.
    PlayerCameraPickupTest() { RegisterKitPropsTypes(); }
    bool BuildWith(const std::string& fields, glm::vec3 at = {0.0f, 0.4f, 1.0f}) {
        // A failed build returns before the frames are run, and the caller's ASSERT_TRUE ends the
        // test there.
        if (!Build(Floor("Ground", "range_grass", -20, 20, -20, 40) + "," + PickupAt("Item", at, fields) + "," +
                   Box("Wall", "range_concrete", {0, 1.6f, -8}, {6, 3, 0.5f})))
            return false;
        Frames(60); // the gun is raised
        return true;
    }
};

TEST_F(PlayerCameraPickupTest, TheHintTellsWhatAUseWouldDoTable) {
    struct Case {
        const char* what;
        std::string fields;
        int health;
        int shells;
        EPointMode mode;
    };
    // The type numbers used are 0 for health, 2 for a gun and 3 for ammunition. The full cases
    // rest on limits of 100 health and 50 shells. A gun already owned counts as its cartridges, so
    // with an amount of 0 it offers nothing and the hint is Cancel.
    const Case cases[] = {
        {"health, player hurt", R"("pickupType": 0, "amount": 25)", 60, 25, EPointMode::Health},
        {"health, player full", R"("pickupType": 0, "amount": 25)", 100, 25, EPointMode::Cancel},
        {"ammunition with room", R"("pickupType": 3, "ammoType": "12 gauge", "amount": 10)", 100, 25, EPointMode::Ammo},
        {"ammunition, backpack full", R"("pickupType": 3, "ammoType": "12 gauge", "amount": 10)", 100, 50,
         EPointMode::Cancel},
        {"a gun already owned gives its cartridges",
         R"("pickupType": 2, "weaponType": "Shotgun", "ammoType": "12 gauge", "amount": 5)", 100, 25, EPointMode::Ammo},
        {"a gun already owned, no cartridges", R"("pickupType": 2, "weaponType": "Shotgun", "amount": 0)", 100, 25,
         EPointMode::Cancel},
        {"a gun not owned is taken in hand", R"("pickupType": 2, "weaponType": "Crossbow", "amount": 5)", 100, 25,
         EPointMode::Hand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(BuildWith(c.fields));
        // Health and shells are set after the build, which brings a new player, and before
        // AimAt(), whose frame works out the hint from them.
        character()->currentHealth = c.health;
        character()->ammoBackpack()->SetCurrentAmmo("12 gauge", c.shells);
        AimAt("Item");
        EXPECT_TRUE(cam()->dirtHair());
        EXPECT_EQ(cam()->crossPointMode(), c.mode);
        EXPECT_EQ(colour(), EColor::Normal);
        // Looking away restores the weapon's own point.
        AimAt("Wall");
        EXPECT_FALSE(cam()->dirtHair());
        EXPECT_EQ(cam()->tmpPickup(), nullptr);
        // Either point is accepted, because which one is shown belongs to the weapon in hand and
        // not to the pickup.
        EXPECT_TRUE(cam()->crossPointMode() == EPointMode::SmallPoint ||
                    cam()->crossPointMode() == EPointMode::BigPoint);
    }
}

TEST_F(PlayerCameraPickupTest, AUsePressedAtAWallPicksUpTheNextPickupInReach) {
    ASSERT_TRUE(BuildWith(R"("pickupType": 0, "amount": 25)"));
    // At 60 the whole amount fits under the limit of 100, so a pickup carried out once gives
    // exactly 60 + 25 = 85.
    character()->currentHealth = 60;
    AimAt("Wall");
    cam()->UseItem();
    ASSERT_TRUE(cam()->useRequested());
    // UseItem() is not called again: the request made at the wall is still pending, and the frame
    // inside AimAt() carries it out on the pickup.
    AimAt("Item");
    EXPECT_FALSE(cam()->useRequested()) << "carried out";
    EXPECT_EQ(character()->CurrentHealth(), 85);
}

TEST_F(PlayerCameraPickupTest, APickupsTriggerIsAimedAtThroughOtherTriggerVolumes) {
    // The range lays its pickups as triggers the player walks through; a mist volume in
    // front of one is looked through, the pickup's own trigger is not.
    std::string item = PickupAt("Item", {0.0f, 0.9f, 1.2f}, R"("pickupType": 0, "amount": 25)");
    // This text must match what PickupAt() writes character for character. Otherwise find()
    // returns npos and replace() throws std::out_of_range.
    const std::string solid = R"({"type": "BoxCollider"})";
    item.replace(item.find(solid), solid.size(), R"({"type": "BoxCollider", "isTrigger": true})");
    // From an eye at 1.6 m to the item at height 0.9 and z = 1.2, the line is at a height of about
    // 1.2 when it passes z = 0.7, which is the centre of the mist.
    ASSERT_TRUE(Build(Floor("Ground", "range_grass", -20, 20, -20, 40) + "," + item +
                      R"(, {"name": "Mist", "position": [0, 1.2, 0.7], "scale": [2, 2, 0.2],
                            "components": [{"type": "BoxCollider", "isTrigger": true}]})"));
    Frames(60);
    character()->currentHealth = 60;
    AimAt("Item");
    ASSERT_TRUE(cam()->isHitted());
    EXPECT_EQ(&cam()->hitInfo().collider.Get()->gameObject(), Find("Item"));
    EXPECT_EQ(cam()->crossPointMode(), EPointMode::Health);
    cam()->UseItem();
    Frames(2);
    EXPECT_EQ(character()->CurrentHealth(), 85) << "taken through the mist";
}

TEST_F(PlayerCameraPickupTest, APickupOutOfReachShowsNoHintAndIsNotTaken) {
    // At 4 m the item is well past the reach of 1.5 m, though nothing stands between it and the
    // eye.
    ASSERT_TRUE(BuildWith(R"("pickupType": 0, "amount": 25)", {0.0f, 0.4f, 4.0f}));
    character()->currentHealth = 60;
    const EPointMode before = cam()->crossPointMode();
    AimAt("Item");
    EXPECT_EQ(cam()->crossPointMode(), before);
    cam()->UseItem();
    Frames(5);
    // This differs from a wall, where the request stays pending: a pickup that is too far away
    // uses the request up without giving anything.
    EXPECT_FALSE(cam()->useRequested()) << "the pickup handling took the request";
    EXPECT_EQ(character()->CurrentHealth(), 60);
    EXPECT_NE(Find("Item"), nullptr);
}

} // namespace
} // namespace Korvane::test
