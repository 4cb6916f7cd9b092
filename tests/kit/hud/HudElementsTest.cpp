/*
 * Builds the player's HUD beside a player and drives it through its own calls, then reads the
 * result back from the drawn parts: alpha, size, position, sprite and text. The pain screen and
 * the hit marker are timed, so their tests count frames of 0.25 s against expected alphas. The
 * health bar, crosshair and weapon block change at once and are checked from tables of inputs,
 * several with a value outside the enum. A hidden HUD or a death decides whether later calls still
 * have an effect. The sway test runs short frames instead, because it follows the head bob's
 * motion.
 */
#include "HudFixture.h"

#include "kit/player/CameraHeadBob.h"
#include "kit/utils/GameSettings.h"
#include "platform/core/Time.h"
#include "platform/math/Rotation.h"
#include "support/MathExpect.h"

#include <cmath>

namespace Korvane::test {
namespace {

using ECrosshair::EColor;
using ECrosshair::EPointMode;
using ECrosshair::EView;

class HudElementsTest : public HudFixture {};

// Where the pointer sits and how it is turned, for a hit from `from` (relative to the
// player, in the player's own frame), the player at (3, 0, -2) facing `yaw`.
TEST_F(HudElementsTest, PainPointerPointsTowardTheSourceWhateverWayThePlayerFaces) {
    struct Case {
        const char* name;
        float yaw;
        glm::vec3 from;
        glm::vec2 at;
        float turn;
    };
    // The pointer sits on a circle of radius 175 in the flattened direction of the source, and
    // turns by minus the clockwise angle from straight ahead. Ahead-right is (1, 1) / sqrt(2) x
    // 175 = 123.7437 on both axes at 45 degrees, hence 360 - 45 = 315. In the last row the height
    // of 40 is dropped and (0, -60) shrinks to (0, -1), so the pointer is at -175 as for a near
    // source.
    const Case cases[] = {
        {"behind -> bottom, turned 180", 0.0f, {0, 0, -1}, {0, -175}, 180.0f},
        {"ahead -> top, not turned", 0.0f, {0, 0, 1}, {0, 175}, 0.0f},
        {"right -> right, turned 270", 0.0f, {1, 0, 0}, {175, 0}, 270.0f},
        {"left -> left, turned 90", 0.0f, {-1, 0, 0}, {-175, 0}, 90.0f},
        {"facing +X, behind -> bottom", 90.0f, {0, 0, -1}, {0, -175}, 180.0f},
        {"facing -Z, right -> right", 180.0f, {1, 0, 0}, {175, 0}, 270.0f},
        {"ahead-right at 45 degrees", 0.0f, {1, 0, 1}, {123.7437f, 123.7437f}, 315.0f},
        {"a source far away and above counts only its direction", 30.0f, {0, 40, -60}, {0, -175}, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Away from the origin, a direction taken from the source's position alone would come out
        // wrong.
        const glm::vec3 p(3.0f, 0.0f, -2.0f);
        ASSERT_TRUE(Build(p, c.yaw));
        // Turning from by the yaw gives the world offset: facing +X, behind (0, 0, -1) becomes
        // (-1, 0, 0), and the source stands at (2, 0, -2).
        const glm::vec3 source = p + fen::Rot::Euler(0.0f, c.yaw, 0.0f) * c.from;
        hud->healthBar().SetDamageTargetPosition(source);
        hud->ShowPainScreen();
        auto* pointer = At<fen::RectTransform>("PainPointer");
        EXPECT_NEAR(pointer->anchoredPosition.x, c.at.x, 1e-3f);
        EXPECT_NEAR(pointer->anchoredPosition.y, c.at.y, 1e-3f);
        const float z = pointer->transform().localEulerAngles().z;
        // remainder folds the difference into -180 to 180, so 359.995 against 0 counts as 0.005
        // apart.
        EXPECT_NEAR(std::remainder(z - c.turn, 360.0f), 0.0f, 1e-2f) << z;
        EXPECT_FLOAT_EQ(Alpha("PainPointer"), 1.0f);
        engine->Destroy(player);
        engine->Destroy(&hud->gameObject());
        Step();
    }
}

// A hurt without a source (a fall): the screen goes red and fades, the pointer never shows.
TEST_F(HudElementsTest, WithoutADamageSourceThePainScreenShowsAndThePointerStaysClear) {
    ASSERT_TRUE(Build());
    hud->ShowPainScreen();
    EXPECT_FLOAT_EQ(Alpha("PainScreen"), 1.0f);
    // Twelve frames are 3 s, past the 1.75 s delay and the whole fade, so the pointer is watched
    // through both.
    for (int frame = 1; frame <= 12; ++frame) {
        EXPECT_FLOAT_EQ(Alpha("PainPointer"), 0.0f) << "frame " << frame;
        Frames(1);
    }
    EXPECT_FLOAT_EQ(Alpha("PainScreen"), 0.25f) << "the screen did fade";
}

// Frames of 0.25 s: the screen stays full for the 1.75 s delay (7 frames), the fade then
// sets full once more and loses 0.25 a frame, and the last colour keeps a little alpha.
TEST_F(HudElementsTest, PainScreenStaysForTheDelayThenFadesAndARepeatRestartsIt) {
    ASSERT_TRUE(Build());
    hud->healthBar().SetDamageTargetPosition({0, 0, -5});
    hud->ShowPainScreen();
    // Indexed by frames since the call; entry 0 is the state before a frame has run and is not
    // compared. Frame 7 reaches 1.75 s and still reads 1, frames 8 to 10 lose 0.25 each, and the
    // step that would reach 0 is not drawn, so 0.25 stays.
    const float expected[] = {1, 1, 1, 1, 1, 1, 1, 1, 0.75f, 0.5f, 0.25f, 0.25f, 0.25f};
    for (size_t frame = 1; frame < std::size(expected); ++frame) {
        Frames(1);
        EXPECT_FLOAT_EQ(Alpha("PainScreen"), expected[frame]) << "frame " << frame;
        EXPECT_FLOAT_EQ(Alpha("PainPointer"), expected[frame]) << "frame " << frame;
    }
    // Again, and once more 1 s in: the second restarts the delay from there.
    hud->ShowPainScreen();
    Frames(4);
    hud->ShowPainScreen();
    // These end 11 frames after the first call, when a fade that was not restarted would already
    // be down to 0.25.
    Frames(7);
    EXPECT_FLOAT_EQ(Alpha("PainScreen"), 1.0f) << "1.75 s after the repeat";
    Frames(1);
    EXPECT_FLOAT_EQ(Alpha("PainScreen"), 0.75f);
}

TEST_F(HudElementsTest, PainScreenAndHitIndicatorCountGameTimeSoThePauseHoldsThem) {
    ASSERT_TRUE(Build());
    hud->ShowPainScreen();
    hud->ShowDamegeIndicator();
    fen::Time::timeScale(0.0f);
    Frames(20);
    fen::Time::timeScale(1.0f);
    EXPECT_FLOAT_EQ(Alpha("PainScreen"), 1.0f);
    EXPECT_FLOAT_EQ(Alpha("Crosshair/HitMarker"), 168.0f / 255.0f);
}

// 168/255 of alpha, less 0.25 a frame, ends after three frames (about 0.66 s) with a
// little alpha left; a new hit restarts it from full.
TEST_F(HudElementsTest, HitIndicatorFlashesAndFadesAndANewHitRestartsIt) {
    ASSERT_TRUE(Build());
    const float full = 168.0f / 255.0f;
    EXPECT_FLOAT_EQ(Alpha("Crosshair/HitMarker"), 0.0f) << "clear after the wake-up";
    hud->ShowDamegeIndicator();
    // Entry 0 is read straight after the call. 168/255 is about 0.659, then come 0.409 and 0.159;
    // one more step would go below 0, so the value stays there.
    const float expected[] = {full, full - 0.25f, full - 0.5f, full - 0.5f, full - 0.5f};
    for (size_t frame = 0; frame < std::size(expected); ++frame) {
        if (frame > 0)
            Frames(1);
        EXPECT_NEAR(Alpha("Crosshair/HitMarker"), expected[frame], 1e-6f) << "frame " << frame;
    }
    EXPECT_EQ(At<fen::Image>("Crosshair/HitMarker")->color.r, 1.0f) << "the on-damage red";
    EXPECT_EQ(At<fen::Image>("Crosshair/HitMarker")->color.g, 0.0f);
    Frames(1);
    hud->ShowDamegeIndicator();
    EXPECT_FLOAT_EQ(Alpha("Crosshair/HitMarker"), full);
}

TEST_F(HudElementsTest, DeathFreezesTheDisplayAndLaterHurtsOrHitsChangeNothing) {
    ASSERT_TRUE(Build());
    hud->ShowDamegeIndicator();
    // A colour other than Normal, so that the reset to Normal at death can be seen.
    hud->crosshair().SetColor(EColor::Damager);
    character()->currentHealth = 0;
    hud->PlayerDie();
    // 5 s is longer than the delay and the fade together, so a pain screen that still faded would
    // have dropped to 0.25 by now.
    Frames(20);
    EXPECT_FLOAT_EQ(Alpha("PainScreen"), 1.0f) << "the pain screen stays in full";
    for (const char* part :
         {"Crosshair/Point", "Crosshair/Up", "Crosshair/Down", "Crosshair/Left", "Crosshair/Right", "Sway/Health/Bar",
          "Sway/Health/HealthText", "Sway/Weapon/AllAmmo", "Sway/Weapon/CurrentAmmo", "Sway/Weapon/AmmoIcon",
          "Sway/Weapon/ModeIcon", "Sway/Weapon/Slash", "Sway/Weapon/Plate"})
        EXPECT_FALSE(Shown(part)) << part;
    EXPECT_EQ(hud->crosshair().currentColorType(), EColor::Normal);
    EXPECT_NEAR(Alpha("Crosshair/HitMarker"), 168.0f / 255.0f, 1e-6f) << "its fade was stopped";
    hud->ShowPainScreen();
    hud->ShowDamegeIndicator();
    // If the repeated calls still worked, the marker would have faded to about 0.159 and the pain
    // screen to 0.25.
    Frames(20);
    EXPECT_FLOAT_EQ(Alpha("PainScreen"), 1.0f);
    EXPECT_NEAR(Alpha("Crosshair/HitMarker"), 168.0f / 255.0f, 1e-6f);
}

TEST_F(HudElementsTest, HealthBarWidthAndNumberTable) {
    ASSERT_TRUE(Build());
    HealthBar& bar = hud->healthBar();
    // A round full width replaces the one taken at the wake-up, so the widths are 300 x current /
    // max: 1 of 3 gives 100, 150 of 100 gives 450.
    bar.starterX = 300.0f;
    struct Case {
        int current, max;
        float width;
        const char* text;
    };
    const Case cases[] = {
        {50, 100, 150.0f, "50"}, {100, 100, 300.0f, "100"}, {0, 100, 0.0f, "0"},
        {1, 3, 100.0f, "1"},     {150, 100, 450.0f, "150"}, // over the maximum the bar is not clamped
        {50, 0, 0.0f, "50"},                                // no maximum: an empty bar, not a division by zero
        {50, -20, 0.0f, "50"},                              // a negative maximum: empty, not growing the other way
        {-5, 0, 0.0f, "-5"},
    };
    auto* panel = At<fen::RectTransform>("Sway/Health/Bar");
    const float height = panel->sizeDelta.y;
    for (const Case& c : cases) {
        bar.UpdateBar(c.current, c.max);
        EXPECT_FLOAT_EQ(panel->sizeDelta.x, c.width) << c.current << "/" << c.max;
        EXPECT_FLOAT_EQ(panel->sizeDelta.y, height);
        EXPECT_EQ(At<fen::Text>("Sway/Health/HealthText")->text, c.text);
    }
}

TEST_F(HudElementsTest, TheWakeUpTakesTheBarsFullWidthAndClearsThePainScreen) {
    ASSERT_TRUE(Build());
    auto* panel = At<fen::RectTransform>("Sway/Health/Bar");
    EXPECT_GT(hud->healthBar().starterX, 0.0f);
    // starterX has to be taken before the first update, since the updates resize this same panel
    // and a later reading would take a shortened bar for a full one.
    EXPECT_EQ(hud->healthBar().starterX, panel->sizeDelta.x);
    EXPECT_EQ(Alpha("PainScreen"), 0.0f);
    EXPECT_EQ(Alpha("PainPointer"), 0.0f);
    hud->healthBar().UpdateBar(25, 100);
    EXPECT_FLOAT_EQ(panel->sizeDelta.x, hud->healthBar().starterX / 4);
}

TEST_F(HudElementsTest, CrosshairViewsShowTheirParts) {
    ASSERT_TRUE(Build());
    struct Case {
        EView view;
        bool point, lines;
    };
    const Case cases[] = {
        {EView::OFF, false, false}, {EView::Point, true, false}, {EView::Cross, false, true}, {EView::ALL, true, true}};
    for (const Case& c : cases) {
        hud->crosshair().SetActive(c.view);
        EXPECT_EQ(Shown("Crosshair/Point"), c.point) << static_cast<int>(c.view);
        for (const char* line : {"Crosshair/Up", "Crosshair/Down", "Crosshair/Left", "Crosshair/Right"})
            EXPECT_EQ(Shown(line), c.lines) << static_cast<int>(c.view) << " " << line;
    }
}

TEST_F(HudElementsTest, CrosshairLinesOpenWithTheSpreadOnlyWhileTheHudShows) {
    ASSERT_TRUE(Build());
    // Each line moves out by half the spread, 40 / 2 = 20, along its own axis.
    hud->crosshair().UpdatePosition(40.0f);
    EXPECT_EQ(At<fen::RectTransform>("Crosshair/Up")->anchoredPosition, glm::vec2(0, 20));
    EXPECT_EQ(At<fen::RectTransform>("Crosshair/Down")->anchoredPosition, glm::vec2(0, -20));
    EXPECT_EQ(At<fen::RectTransform>("Crosshair/Left")->anchoredPosition, glm::vec2(-20, 0));
    EXPECT_EQ(At<fen::RectTransform>("Crosshair/Right")->anchoredPosition, glm::vec2(20, 0));
    hud->SetActive(false);
    // Applied, this spread would have put the line at 5.
    hud->crosshair().UpdatePosition(10.0f);
    EXPECT_EQ(At<fen::RectTransform>("Crosshair/Up")->anchoredPosition, glm::vec2(0, 20)) << "hidden: unchanged";
    hud->SetActive(true);
    hud->crosshair().UpdatePosition(7.0f);
    EXPECT_EQ(At<fen::RectTransform>("Crosshair/Right")->anchoredPosition, glm::vec2(3.5f, 0));
}

TEST_F(HudElementsTest, PointSpriteTable) {
    ASSERT_TRUE(Build());
    Crosshair& c = hud->crosshair();
    struct Case {
        EPointMode mode;
        float size;
        std::string sprite;
        bool pointOnly;
    };
    // The two points keep the lines, while the icons take the whole crosshair and hide them.
    // Health has to stay the last row, because the check after the loop expects its icon to be
    // still in place.
    const Case cases[] = {
        {EPointMode::SmallPoint, 2, c.smallPoint, false}, {EPointMode::BigPoint, 10, c.bigPoint, false},
        {EPointMode::Cancel, 64, c.cancelIcon, true},     {EPointMode::Hand, 64, c.handIcon, true},
        {EPointMode::Swap, 64, c.swapIcon, true},         {EPointMode::Ammo, 64, c.ammoIcon, true},
        {EPointMode::Health, 64, c.healthIcon, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.mode));
        ASSERT_FALSE(k.sprite.empty()) << "the template names every sprite";
        // An icon mode leaves the lines hidden, so all parts are shown again first; otherwise a
        // row could pass on what the row before it hid.
        c.SetActive(EView::ALL);
        c.SetPointSprite(k.mode);
        EXPECT_EQ(At<fen::RectTransform>("Crosshair/Point")->sizeDelta, glm::vec2(k.size));
        EXPECT_EQ(At<fen::Image>("Crosshair/Point")->sprite, k.sprite);
        EXPECT_TRUE(Shown("Crosshair/Point"));
        EXPECT_EQ(Shown("Crosshair/Up"), !k.pointOnly);
    }
    // A value outside the modes: enlarged and point-only, the sprite left as it was.
    c.SetPointSprite(static_cast<EPointMode>(9));
    EXPECT_EQ(At<fen::Image>("Crosshair/Point")->sprite, c.healthIcon);
    EXPECT_EQ(At<fen::RectTransform>("Crosshair/Point")->sizeDelta, glm::vec2(64));
}

TEST_F(HudElementsTest, CrosshairColourTable) {
    ASSERT_TRUE(Build());
    Crosshair& c = hud->crosshair();
    struct Case {
        EColor type;
        fen::Color color;
    };
    // A value outside the enum is drawn in the Normal colour, yet currentColorType gives back the
    // value as it was set.
    const Case cases[] = {{EColor::Damager, fen::Color::FromBytes(255, 146, 38, 168)},
                          {EColor::Normal, fen::Color::FromBytes(255, 255, 255, 168)},
                          {static_cast<EColor>(7), fen::Color::FromBytes(255, 255, 255, 168)}};
    for (const Case& k : cases) {
        c.SetColor(k.type);
        EXPECT_EQ(c.currentColorType(), k.type);
        for (const char* part :
             {"Crosshair/Point", "Crosshair/Up", "Crosshair/Down", "Crosshair/Left", "Crosshair/Right"})
            EXPECT_EQ(At<fen::Image>(part)->color.ToVec4(), k.color.ToVec4()) << part;
    }
}

TEST_F(HudElementsTest, ShowingAndHidingTogglesTheHudCameraAndItsCanvas) {
    ASSERT_TRUE(Build());
    ASSERT_NE(hud->cameraObj(), nullptr);
    EXPECT_TRUE(hud->isActive());
    EXPECT_TRUE(hud->cameraObj()->activeSelf());
    hud->SetActive(false);
    EXPECT_FALSE(hud->isActive());
    EXPECT_FALSE(hud->cameraObj()->activeSelf());
    // The elements are refreshed so that FindElement answers for the hidden HUD, not for the state
    // before it was hidden.
    fen::UiSystem::Current()->Refresh();
    EXPECT_EQ(fen::UiSystem::Current()->FindElement(*Find("/PlayerHUD/Crosshair")), nullptr) << "nothing drawn";
}

TEST_F(HudElementsTest, AHudSwitchedOffInTheSettingsWakesHidden) {
    // Set before Build, because the HUD takes this setting when it wakes.
    GameSettings::ShowHud(false);
    ASSERT_TRUE(Build());
    EXPECT_FALSE(hud->isActive());
    EXPECT_FALSE(hud->cameraObj()->activeSelf());
}

TEST_F(HudElementsTest, InformerTextsIconsAndVisibility) {
    ASSERT_TRUE(Build());
    WeaponInformer& w = hud->weaponInformer();
    struct Case {
        EFiringMode mode;
        std::string sprite;
    };
    // A value outside the modes falls back to the Automatic icon. It follows Triple, so the icon
    // has to change for the row to pass.
    const Case cases[] = {{EFiringMode::Automatic, w.SMAutomatic},
                          {EFiringMode::Single, w.SMSingle},
                          {EFiringMode::Double, w.SMDouble},
                          {EFiringMode::Triple, w.SMTriple},
                          {static_cast<EFiringMode>(12), w.SMAutomatic}};
    for (const Case& c : cases) {
        ASSERT_FALSE(c.sprite.empty()) << "the template names every firing-mode sprite";
        w.UpdateShootingModeIcon(c.mode);
        EXPECT_EQ(At<fen::Image>("Sway/Weapon/ModeIcon")->sprite, c.sprite) << static_cast<int>(c.mode);
    }
    // The repeated 7 and the -1 show that a number is written as given, with no clamping at zero.
    // The total is twice the current count, so swapped texts would be noticed.
    for (int n : {7, 0, 123, 7, -1}) {
        w.UpdateCurrentAmmoInfo(n);
        w.UpdateAllAmmoInfo(n * 2);
        EXPECT_EQ(At<fen::Text>("Sway/Weapon/CurrentAmmo")->text, std::to_string(n));
        EXPECT_EQ(At<fen::Text>("Sway/Weapon/AllAmmo")->text, std::to_string(n * 2));
    }
    w.UpdateAmmoIcon("ammo_rifle");
    EXPECT_EQ(At<fen::Image>("Sway/Weapon/AmmoIcon")->sprite, "ammo_rifle");
    w.UpdateWeaponName("Double barrel");
    EXPECT_EQ(At<fen::Text>("Sway/Weapon/WeaponName")->text, "Double barrel");
    // What each state shows: a gun everything, a weapon without ammunition (a knife) its name
    // on the plate, no weapon nothing; SetActive is all or nothing.
    const char* counts[] = {"Sway/Weapon/AllAmmo", "Sway/Weapon/CurrentAmmo", "Sway/Weapon/AmmoIcon",
                            "Sway/Weapon/ModeIcon", "Sway/Weapon/Slash"};
    const char* named[] = {"Sway/Weapon/WeaponName", "Sway/Weapon/Plate"};
    struct Shows {
        const char* what;
        bool inHand, withAmmo;
        bool counts, named;
    };
    const Shows states[] = {{"no weapon", false, false, false, false},
                            {"a knife", true, false, false, true},
                            {"a gun", true, true, true, true},
                            {"ammunition but nothing in hand", false, true, false, false}};
    for (const Shows& c : states) {
        SCOPED_TRACE(c.what);
        w.ShowWeapon(c.inHand, c.withAmmo);
        for (const char* part : counts)
            EXPECT_EQ(Shown(part), c.counts) << part;
        for (const char* part : named)
            EXPECT_EQ(Shown(part), c.named) << part;
    }
    // The last state above hid everything, so true has to bring both groups back whatever
    // ShowWeapon chose.
    for (bool on : {false, true}) {
        w.SetActive(on);
        for (const char* part : counts)
            EXPECT_EQ(Shown(part), on) << part;
        for (const char* part : named)
            EXPECT_EQ(Shown(part), on) << part;
    }
}

// The group moves a fraction 15 x the smoothed frame time of the way to where the bob puts
// it: 100 units against its side output, 125 against its height output.
TEST_F(HudElementsTest, TheSwayGroupFollowsTheHeadBob) {
    ASSERT_TRUE(Build());
    auto* bob = player->GetComponent<CameraHeadBob>();
    fen::Transform& group = Find("/PlayerHUD/Sway")->transform();
    const glm::vec3 native = hud->nativePosition();
    // Walk the player forward so the bob has outputs; short frames keep k below 1.
    for (int i = 0; i < 40; ++i) {
        player->transform().position(player->transform().position() + glm::vec3(0, 0, 0.06f));
        Step(1, 1.0f / 60.0f);
    }
    // With a bob of zero the group would rest at its native place and the comparison would prove
    // little.
    ASSERT_NE(bob->xPos(), 0.0f);
    const glm::vec3 before = group.localPosition();
    Step(1, 1.0f / 60.0f);
    // Read after the frame, so that k and the bob's outputs are the ones that frame used. At a
    // steady 1/60 s, k is 15 / 60 = 0.25, so a group 4 units from its aim moves 1; at k = 1 it
    // would land on the aim and the lag could not be seen.
    const float k = 15.0f * fen::Time::smoothDeltaTime();
    ASSERT_LT(k, 1.0f);
    // The minus signs move the group against the bob: a side output of 0.01 puts the aim 1 unit to
    // the left of its native place.
    const glm::vec3 aim(native.x - 100.0f * bob->xPos(), native.y - 125.0f * bob->yPos(), native.z);
    fen::test::ExpectNear(group.localPosition(), before + (aim - before) * k, 1e-3f);
}

} // namespace
} // namespace Korvane::test
