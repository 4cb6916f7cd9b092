// The player's character in the game's own player template: how a hit hurts (the camera
// kick and the pain screen), the health bar, a fall that hurts, and the player's death.
#include "PlayerFixture.h"

#include "kit/damage/DamagePoint.h"
#include "kit/damage/EDifficultyLevel.h"
#include "kit/damage/PlayerCharacter.h"
#include "kit/hud/HudElements.h"
#include "kit/player/BodyAnimator.h"
#include "kit/player/PlayerCamera.h"
#include "kit/utils/GameSettings.h"
#include "kit/weapons/WeaponsManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Korvane::test {
namespace {

class PlayerCharacterTest : public PlayerFixture {
protected:
    // The position is the text of a JSON array. The default starts the player 5 cm above the
    // ground, so that settling onto it costs no health.
    bool BuildPlayer(const std::string& at = "[0, 0.05, 0]") {
        return Build(Floor("Ground", "range_grass", -20, 20, -20, 40), at);
    }
    PlayerCharacter* character() const { return player->GetComponent<PlayerCharacter>(); }
    PlayerCamera* cam() const { return character()->getCamera(); }
    HudElements* hud() const { return character()->hud(); }
    float painAlpha() const { return hud()->healthBar().painScreen.Get()->color.a; }
    std::string healthText() const { return hud()->healthBar().healthText.Get()->text; }
};

TEST_F(PlayerCharacterTest, TheHubFindsThePlayersComponents) {
    ASSERT_TRUE(BuildPlayer());
    PlayerCharacter* p = character();
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->inputManager(), nullptr);
    EXPECT_NE(p->fpController(), nullptr);
    EXPECT_NE(p->weaponsManager(), nullptr);
    EXPECT_NE(p->ammoBackpack(), nullptr);
    ASSERT_NE(p->getCamera(), nullptr);
    // The two sides are different components, so it is their game objects that are compared: the
    // player's camera script has to sit on the very object that renders the view.
    EXPECT_EQ(&p->getCamera()->gameObject(), &camera().gameObject());
    ASSERT_NE(p->hud(), nullptr);
    EXPECT_EQ(healthText(), "100");
    // The template's hit zones sit on the body's own layer.
    const auto zones = player->GetComponentsInChildren<DamagePoint>(true);
    // The minimum also makes sure that the loop below has zones to check.
    ASSERT_GE(zones.size(), 6u);
    for (DamagePoint* z : zones)
        EXPECT_EQ(z->gameObject().layer(), player->layer()) << z->name();
}

TEST_F(PlayerCharacterTest, HurtEffectTable) {
    struct Case {
        const char* what;
        EDamageType type;
        float value;
        int health;
        EDifficultyLevel level;
        int points;
        bool hurts;
    };
    // Impact and melee hurt at any size shown here, while an explosion or an unknown cause needs
    // 15 points or a health of at most 10 percent. The points are those left after the
    // difficulty's factor and rounding to a whole number, as in 25 x 0.7 = 17.5, which counts as
    // 18.
    const Case cases[] = {
        {"5-point projectile at full health: kick and pain screen", EDamageType::Impact, 5, 100,
         EDifficultyLevel::Normal, 5, true},
        {"5-point explosion at full health: neither, points still off", EDamageType::Explosion, 5, 100,
         EDifficultyLevel::Normal, 5, false},
        {"unknown 14 at full health: below 15, no effect", EDamageType::Unknown, 14, 100, EDifficultyLevel::Normal, 14,
         false},
        {"explosion 15: 15 >= 15 hurts", EDamageType::Explosion, 15, 100, EDifficultyLevel::Normal, 15, true},
        {"melee 3: always hurts", EDamageType::Melee, 3, 100, EDifficultyLevel::Normal, 3, true},
        {"explosion 2 at 10 of 100: 10% <= 10% hurts", EDamageType::Explosion, 2, 10, EDifficultyLevel::Normal, 2,
         true},
        {"Extreme: projectile 5 x 1.5 = 7.5 -> 8", EDamageType::Impact, 5, 100, EDifficultyLevel::Extreme, 8, true},
        {"Easy: explosion 25 x 0.7 = 17.5 -> 18, hurts", EDamageType::Explosion, 25, 100, EDifficultyLevel::Easy, 18,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameSettings::DifficultyLevel(c.level);
        // A new player for each case starts with no shake and a clear pain screen, so a kick from
        // one case cannot be taken for the next one's.
        ASSERT_TRUE(BuildPlayer());
        PlayerCharacter* p = character();
        p->currentHealth = c.health;
        Frames(1);
        // Low health alone must not show the pain screen. The case at 10 of 100 therefore checks
        // here that it is the hit that brings it up.
        EXPECT_EQ(painAlpha(), 0.0f);
        p->TakeDamage(DamageInfo(c.value, nullptr, nullptr, c.type));
        EXPECT_EQ(p->CurrentHealth(), c.health - c.points);
        EXPECT_EQ(healthText(), std::to_string(c.health - c.points));
        // s = points / 10 in real numbers; the kick starts with 50 x a draw from [s, 1.65 s].
        const float s = static_cast<float>(c.points) / 10.0f;
        // For 5 points s is 0.5, so the strength lies between 25 and 41.25. The draw is random,
        // hence a range and not one value. It is read before another frame runs, while it is still
        // the kick's starting strength.
        if (c.hurts) {
            EXPECT_GE(cam()->shakeStrength(), s * 50.0f - 1e-4f);
            EXPECT_LE(cam()->shakeStrength(), s * 1.65f * 50.0f + 1e-4f);
        } else {
            EXPECT_EQ(cam()->shakeStrength(), 0.0f);
        }
        Frames(1);
        // The comparison works both ways: the screen has to show for a hit that hurts and stay
        // faint for one that does not.
        EXPECT_EQ(painAlpha() > 0.5f, c.hurts);
        EXPECT_FALSE(p->lastDamage().value > 0.0f) << "the player keeps no last damage";
    }
}

TEST_F(PlayerCharacterTest, TheHealthBarFollowsDamageAndHealing) {
    ASSERT_TRUE(BuildPlayer());
    PlayerCharacter* p = character();
    fen::RectTransform* panel = hud()->healthBar().healthPanel.Get();
    ASSERT_NE(panel, nullptr);
    // starterX is the panel's width at full health. The width follows the share of health left, so
    // 40 points off 100 leave 0.6 of it.
    const float full = hud()->healthBar().starterX;
    p->TakeDamage(DamageInfo(40.0f, nullptr, nullptr, EDamageType::Impact));
    EXPECT_FLOAT_EQ(panel->sizeDelta.x, full * 0.6f);
    EXPECT_EQ(healthText(), "60");
    EXPECT_TRUE(p->IncrementHealth(15));
    EXPECT_EQ(healthText(), "75");
    // An increase of 0 is refused with false and changes nothing, which the 70 below confirms: 75
    // - 5.
    EXPECT_FALSE(p->IncrementHealth(0));
    EXPECT_TRUE(p->DecrementHealth(5));
    EXPECT_EQ(healthText(), "70");
}

// A 10 m drop: about 10 x 3.5 = 35 points, no source for the pointer, and the pain
// (at least 15 points) shows the pain screen through the template's OnPain listener.
TEST_F(PlayerCharacterTest, AFallHurtsAndShowsThePainScreen) {
    // The start is the usual 5 cm plus the 10 m of the drop.
    ASSERT_TRUE(Build(Floor("Ground", "range_grass", -20, 20, -20, 40), "[0, 10.05, 0]"));
    PlayerCharacter* p = character();
    int pains = 0;
    // The counter is captured by reference, so the frames that may fire the event have to run
    // inside this test's body.
    p->OnPain.AddListener([&] { ++pains; });
    EXPECT_EQ(painAlpha(), 0.0f);
    // 150 frames are 3 s. A free fall of 10 m takes about 1.4 s under earth's gravity, which
    // leaves time for the landing and its effects.
    Frames(150);
    const int damage = controller()->lastFallDamage();
    // The estimate is only good to a point, so the checks below use the damage the controller
    // reports and not 35.
    EXPECT_NEAR(damage, 35, 1);
    EXPECT_EQ(p->CurrentHealth(), 100 - damage);
    EXPECT_EQ(pains, 1);
    EXPECT_EQ(healthText(), std::to_string(100 - damage));
    EXPECT_GT(painAlpha(), 0.5f);
    EXPECT_EQ(hud()->healthBar().damageTargetPosition, glm::vec3(0.0f));
}

TEST_F(PlayerCharacterTest, DeathHidesWhatHangsUnderTheCameraAndTheBody) {
    ASSERT_TRUE(BuildPlayer());
    PlayerCharacter* p = character();
    // Without children under the camera the loop below would pass with nothing checked.
    ASSERT_GT(camera().childCount(), 0);
    // The body is looked up while it is still active, and the pointer is used again after the
    // death: the body is switched off, not destroyed.
    BodyAnimator* body = player->GetComponentInChildren<BodyAnimator>(true);
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->gameObject().activeSelf());
    // 150 points are more than the 100 there are. The health stops at 0 and does not go to -50, as
    // the last check of this test shows.
    p->TakeDamage(DamageInfo(150.0f, nullptr, nullptr, EDamageType::Impact));
    EXPECT_FALSE(p->isAlive());
    EXPECT_FALSE(p->enabled());
    for (fen::Transform* child : camera().children())
        EXPECT_FALSE(child->gameObject().activeSelf()) << child->gameObject().name();
    EXPECT_FALSE(body->gameObject().activeSelf());
    EXPECT_FALSE(controller()->enabled());
    // This is the tilt the camera takes at death, reached here through ordinary damage and not
    // through Kill().
    EXPECT_NEAR(camera().localEulerAngles().z, 64.0f, 1e-3f);
    EXPECT_FALSE(hud()->isActive()) << "the disabled player hides its HUD";
    // The hit zones left the layers hits reach for the death layer.
    for (DamagePoint* z : player->GetComponentsInChildren<DamagePoint>(false))
        EXPECT_EQ(z->gameObject().layer(), p->deathLayer);
    // Nothing more happens to a dead player.
    p->TakeDamage(DamageInfo(10.0f, nullptr, nullptr, EDamageType::Impact));
    EXPECT_EQ(p->CurrentHealth(), 0);
}

} // namespace
} // namespace Korvane::test
