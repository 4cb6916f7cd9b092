/*
 * Extends the character's health with the player's HUD, camera and controls. A hit is turned into
 * points, may shake the camera and show the pain screen, and then goes through DecrementHealth,
 * which refreshes the health bar or, at zero, leads into OnDie. The other components are reached
 * through accessors that may return null, so each use is checked and a player without a HUD or
 * camera still takes damage and dies.
 */
#include "kit/damage/PlayerCharacter.h"

#include "kit/damage/EDifficultyLevel.h"
#include "kit/hud/HudElements.h"
#include "kit/input/KVNInputManager.h"
#include "kit/player/FirstPersonController.h"
#include "kit/player/PlayerCamera.h"
#include "kit/utils/GameSettings.h"
#include "kit/weapons/AmmoBackpack.h"
#include "kit/weapons/WeaponsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"

#include "kit/player/BodyAnimator.h"

namespace Korvane {

void PlayerCharacter::Reflect(fen::TypeBuilder<PlayerCharacter>& t) {
    t.Inherit<Character>();
    t.Method("ShowPainScreen", &PlayerCharacter::ShowPainScreen);
}

void PlayerCharacter::ShowPainScreen() {
    if (HudElements* h = hud())
        h->ShowPainScreen();
}

// Each reference is taken once at creation; one still empty (a component added after the
// player was made, as tools and tests do) is looked up when asked for.
KVNInputManager* PlayerCharacter::inputManager() const {
    if (KVNInputManager* m = m_InputManager.Get())
        return m;
    return GetComponent<KVNInputManager>();
}

HudElements* PlayerCharacter::hud() const {
    if (HudElements* h = m_Hud.Get())
        return h;
    // Until the HUD registers itself, the one the input manager woke with this player.
    const KVNInputManager* input = inputManager();
    return input ? input->hud() : nullptr;
}

PlayerCamera* PlayerCharacter::getCamera() const {
    if (PlayerCamera* c = m_Camera.Get())
        return c;
    return GetComponentInChildren<PlayerCamera>(true);
}

FirstPersonController* PlayerCharacter::fpController() const {
    if (FirstPersonController* c = m_FpController.Get())
        return c;
    return GetComponent<FirstPersonController>();
}

WeaponsManager* PlayerCharacter::weaponsManager() const {
    if (WeaponsManager* m = m_WeaponsManager.Get())
        return m;
    return GetComponentInChildren<WeaponsManager>(true);
}

AmmoBackpack* PlayerCharacter::ammoBackpack() const {
    if (AmmoBackpack* b = m_AmmoBackpack.Get())
        return b;
    return FindBackpack();
}

// Goes through weaponsManager(), so it also works before that reference has been stored.
AmmoBackpack* PlayerCharacter::FindBackpack() const {
    // Beside the weapons manager; a player that carries it on its body has it found there.
    WeaponsManager* manager = weaponsManager();
    if (AmmoBackpack* b = manager ? manager->GetComponent<AmmoBackpack>() : nullptr)
        return b;
    return GetComponentInChildren<AmmoBackpack>(true);
}

void PlayerCharacter::SetCamera(PlayerCamera* camera) { m_Camera = camera; }

void PlayerCharacter::SetHud(HudElements* hud) { m_Hud = hud; }

// The base call comes first because it records the native layer that OnEnable later gives back to
// the hit zones. Camera and HUD are not looked up here; they arrive through SetCamera and SetHud.
void PlayerCharacter::OnCreate() {
    Character::OnCreate();
    m_InputManager = GetComponent<KVNInputManager>();
    m_FpController = GetComponent<FirstPersonController>();
    m_WeaponsManager = GetComponentInChildren<WeaponsManager>(true);
    // Taken after the weapons manager, so that FindBackpack can use the stored reference instead
    // of searching the children again.
    m_AmmoBackpack = FindBackpack();
    // A hit by the player flashes the player's own hit indicator.
    DamageHandler::SetHitIndicator([](DamageHandler& shooter) {
        auto* player = dynamic_cast<PlayerCharacter*>(&shooter);
        if (HudElements* h = player ? player->hud() : nullptr)
            h->ShowDamegeIndicator();
    });
}

void PlayerCharacter::UpdateBar() {
    if (HudElements* h = hud())
        h->healthBar().UpdateBar(currentHealth, maxHealth);
}

void PlayerCharacter::OnStart() {
    UpdateBar();
    if (HudElements* h = hud()) {
        ECrosshair::EView view = ECrosshair::EView::OFF;
        ECrosshair::EPointMode mode = ECrosshair::EPointMode::SmallPoint;
        // The manager also fills in the view through the reference; without one the crosshair
        // stays OFF with the small point.
        if (WeaponsManager* manager = weaponsManager())
            mode = manager->GetCurrentWeaponPointMode(view);
        h->crosshair().SetPointSprite(mode);
        h->crosshair().SetActive(view);
    }
    Character::OnStart();
}

void PlayerCharacter::OnEnable() {
    Character::OnEnable();
    if (HudElements* h = hud())
        h->SetActive(GameSettings::ShowHud());
}

void PlayerCharacter::OnDisable() {
    if (HudElements* h = hud())
        h->SetActive(false);
}

void PlayerCharacter::TakeDamage(const DamageInfo& damage) {
    HudElements* h = hud();
    if (h) {
        const fen::Transform* source = damage.source.Get();
        // A hit whose source is empty or already gone points the bar at the world origin.
        h->healthBar().SetDamageTargetPosition(source ? source->position() : glm::vec3(0.0f));
    }
    const int points = CalcDamage(damage.value);
    // The percentage is tested before the points come off, while Character::DecrementHealth tests
    // it afterwards. With the default limits, 20 of 100 health and a 12-point explosion, nothing
    // shakes here (12 < 15, 20% > 10%), yet the pain sound plays because 8% is left.
    if (points >= damageToPain || HealthInPercent() <= percentToPain || damage.type == EDamageType::Impact ||
        damage.type == EDamageType::Melee) {
        // Real division: a 5-point hit shakes by 0.5 to 0.825, not by nothing.
        const float s = static_cast<float>(points) / 10.0f;
        if (PlayerCamera* camera = getCamera())
            camera->ShakeOneShot(fen::Random::Range(s, s * 1.65f));
        if (h)
            h->ShowPainScreen();
    }
    DecrementHealth(points);
}

// Regeneration adds its ticks through this override too, so the bar follows them; a refused amount
// leaves it untouched.
bool PlayerCharacter::IncrementHealth(int amount) {
    if (!Character::IncrementHealth(amount))
        return false;
    UpdateBar();
    return true;
}

bool PlayerCharacter::DecrementHealth(int points) {
    if (!Character::DecrementHealth(points))
        return false;
    // On a lethal hit OnDie has already run inside the base call, so the bar is set to zero after
    // the death steps.
    UpdateBar();
    return true;
}

void PlayerCharacter::OnDie() {
    // Runs the shared death first: hit zones change layer, the death sound plays, regeneration
    // stops and OnDead is raised, all before the player's parts are shut down.
    Character::OnDie();
    enabled(false);
    PlayerCamera* camera = getCamera();
    if (camera)
        camera->PlayerDie();
    if (HudElements* h = hud())
        h->PlayerDie();
    if (FirstPersonController* controller = fpController())
        controller->PlayerDie();
    if (camera) {
        // Copied first: the weapons and whatever else hangs under the camera go dark.
        const std::vector<fen::Transform*> children = camera->transform().children();
        // Only the direct children are switched off; the camera's own object stays active.
        for (fen::Transform* child : children)
            child->gameObject().SetActive(false);
    }
    if (BodyAnimator* body = GetComponentInChildren<BodyAnimator>(true))
        body->gameObject().SetActive(false);
    if (KVNInputManager* input = inputManager())
        input->PlayerDie();
}

// Runs opposite to Character's table: harder levels hurt the player more and other characters
// less. At a hardness of 1, a value of 20 costs the player 14 points on Easy and 30 on Extreme,
// against 26 and 10 for a plain Character.
float PlayerCharacter::damageModifierByDifficulty() const {
    switch (GameSettings::DifficultyLevel()) {
    case EDifficultyLevel::Easy: return 0.7f;
    case EDifficultyLevel::Normal: return 1.0f;
    case EDifficultyLevel::Hard: return 1.2f;
    case EDifficultyLevel::Delta: return 1.35f;
    case EDifficultyLevel::Extreme: return 1.5f;
    }
    // Reached only by a level outside the enumeration, which then counts as Normal.
    return 1.0f;
}

} // namespace Korvane
