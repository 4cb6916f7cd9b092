#include "kit/player/PlayerReport.h"

#include "kit/damage/Health.h"
#include "kit/damage/PlayerCharacter.h"
#include "kit/hud/HudElements.h"
#include "kit/input/KVNInputManager.h"
#include "kit/player/FirstPersonController.h"
#include "kit/player/FirstPersonWeaponSway.h"
#include "kit/weapons/AmmoBackpack.h"
#include "kit/weapons/Firearms.h"
#include "kit/weapons/WeaponsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Report.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Image.h"

#include <cmath>

namespace Korvane {

namespace {

fen::Handle<FirstPersonController>& Tracked() {
    static fen::Handle<FirstPersonController> tracked;
    return tracked;
}

// The weapon in hand and its ammunition: the magazine of the current projectile slot and
// what the backpack holds of that slot's ammunition; null parts where there is none.
nlohmann::json WeaponPart(const PlayerCharacter* player) {
    nlohmann::json j;
    WeaponsManager* weapons = player ? player->weaponsManager() : nullptr;
    WeaponBase* weapon = weapons ? weapons->weapon() : nullptr;
    j["weapon"] = weapon ? nlohmann::json(weapon->name()) : nlohmann::json(nullptr);
    auto* firearm = dynamic_cast<Firearms*>(weapon);
    const ProjectileSlot* slot = firearm ? firearm->currentSlot() : nullptr;
    j["ammoType"] = slot ? nlohmann::json(slot->ammoType) : nlohmann::json(nullptr);
    j["magazine"] = slot ? nlohmann::json(slot->currentAmmo) : nlohmann::json(nullptr);
    j["magazineSize"] = firearm ? nlohmann::json(firearm->maxAmmo) : nlohmann::json(nullptr);
    AmmoBackpack* pack = firearm ? firearm->ammoBackpack() : nullptr;
    j["backpack"] = pack && slot ? nlohmann::json(pack->GetCurrentAmmo(slot->ammoType)) : nlohmann::json(nullptr);
    j["reloading"] = firearm && firearm->isReloading();
    return j;
}

// What the HUD shows: whether it is up, and the pain screen's opacity (0 clear, 1 full red;
// its fade ends on a small positive value).
nlohmann::json HudPart(HudElements* hud) {
    nlohmann::json j;
    j["hudShown"] = hud && hud->isActive();
    const fen::Image* pain = hud ? hud->healthBar().painScreen.Get() : nullptr;
    j["painScreen"] = pain ? nlohmann::json(std::round(pain->color.a * 1000.0f) / 1000.0f) : nlohmann::json(nullptr);
    return j;
}

} // namespace

void PlayerReport::Track(FirstPersonController& controller) { Tracked() = &controller; }

void PlayerReport::Install() {
    fen::Report::SetSection("player", []() -> nlohmann::json {
        FirstPersonController* c = Tracked().Get();
        if (!c)
            return nullptr;
        const glm::vec3 p = c->transform().position();
        nlohmann::json j;
        j["position"] = {p.x, p.y, p.z};
        j["yaw"] = c->lookRotation().x;
        j["pitch"] = c->lookRotation().y;
        j["grounded"] = c->isGrounded();
        j["crouched"] = c->isCrouched();
        j["climbing"] = c->isClimbing();
        j["running"] = c->isRunning();
        j["lastFallDamage"] = c->lastFallDamage();
        if (fen::CharacterController* cc = c->characterController())
            j["capsuleHeight"] = cc->height();
        Health* h = c->GetComponent<Health>();
        j["health"] = h ? nlohmann::json(h->CurrentHealth()) : nlohmann::json(nullptr);
        j["maxHealth"] = h ? nlohmann::json(h->MaxHealth()) : nlohmann::json(nullptr);
        j["dead"] = h && !h->isAlive();
        j.update(WeaponPart(c->GetComponent<PlayerCharacter>()));
        const KVNInputManager* input = c->GetComponent<KVNInputManager>();
        j["paused"] = input && input->gameIsPaused();
        // The weapon's zoom, not the zoom control: a held control may zoom nothing (running,
        // a wall, a clip playing) and a clicked zoom stays after the release.
        const FirstPersonWeaponSway* sway = c->currentFPWeapSway();
        j["zoomHeld"] = input && input->zoomAction();
        j["zoomed"] = sway && sway->ironsightZoomed();
        j["zooming"] = sway && sway->ironsightZooming();
        j["scope"] = sway && sway->scoped();
        j.update(HudPart(input ? input->hud() : nullptr));
        return j;
    });
}

} // namespace Korvane
