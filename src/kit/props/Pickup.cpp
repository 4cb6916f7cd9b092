/*
 * Works out what one use of a pickup gives. PickupItem raises the event, then offers health, a
 * weapon or ammunition by type; a weapon the manager does not accept falls back to its ammunition.
 * Take and GiveAmmo play the sound, report the pickup and start its respawn, GiveAmmo only for
 * some types. OnRespawn restores the amount saved in OnCreate, since a thrown stack lowers it.
 */
#include "kit/props/Pickup.h"

#include "kit/damage/PlayerCharacter.h"
#include "kit/damage/Respawner.h"
#include "kit/props/PropsReport.h"
#include "kit/utils/KVNAudio.h"
#include "kit/weapons/AmmoBackpack.h"
#include "kit/weapons/WeaponsManager.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/math/Random.h"
#include "kit/utils/KVNEventCodec.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

#include <glm/geometric.hpp>

namespace Korvane {

void Pickup::Reflect(fen::TypeBuilder<Pickup>& t) {
    t.Field("dropChance", &Pickup::dropChance)
        .Field("pickupType", &Pickup::pickupType)
        .Field("pickupDistance", &Pickup::pickupDistance)
        .Field("pickupSound", &Pickup::pickupSound)
        .Field("amount", &Pickup::amount)
        .Field("ammoType", &Pickup::ammoType)
        .Field("weaponType", &Pickup::weaponType)
        .Field("Pickuped", &Pickup::Pickuped)
        .Method("OnSpawn", &Pickup::OnSpawn)
        .Method("OnRespawn", &Pickup::OnRespawn);
}

void Pickup::OnCreate() {
    m_Transform = &transform();
    nativeAmount = amount;
    // The run report lists the props of any scene that has them.
    PropsReport::Of(engine());
}

bool Pickup::CheckDistance(const fen::Transform& playerTransform) const {
    return glm::distance(playerTransform.position(), transform().position()) <= pickupDistance;
}

void Pickup::PickupItem(PlayerCharacter& player) {
    Pickuped.Invoke();
    switch (pickupType) {
    case EType::Health:
        // Without a true result the pack stays where it is, with no sound and no report.
        if (player.IncrementHealth(amount))
            Take();
        break;
    case EType::Melee:
    case EType::Firearms: {
        WeaponsManager* manager = player.weaponsManager();
        if (manager && manager->PickupWeapon(weaponType, pickupType == EType::Firearms, amount))
            Take();
        else
            GiveAmmo(player);
        break;
    }
    case EType::Ammo: GiveAmmo(player); break;
    case EType::Thrown: {
        WeaponsManager* manager = player.weaponsManager();
        if (manager && manager->PickupWeapon(weaponType, true, amount)) {
            // The weapon taken into the hand is one of the stack.
            amount -= 1;
            // From a stack of 3, one goes into the hand and 2 are offered to the backpack; a stack
            // of 1 reaches 0 and is taken whole.
            if (amount < 1)
                Take();
            else
                GiveAmmo(player);
        } else {
            GiveAmmo(player);
        }
        break;
    }
    }
}

void Pickup::OnSpawn() {
    // With dropChance at 75, a roll of 75 keeps the copy and a roll of 76 destroys it.
    if (fen::Random::Range(1, 101) > dropChance)
        engine().Destroy(&gameObject());
}

void Pickup::OnRespawn() { amount = nativeAmount; }

bool Pickup::GiveAmmo(PlayerCharacter& player) {
    AmmoBackpack* backpack = player.ammoBackpack();
    if (!backpack) {
        fen::Log::Error("AmmoBackpack is not found for pickup: " + name());
        return false;
    }
    // Nothing added means no sound, no report and no respawn.
    if (!backpack->AddAmmo(ammoType, amount))
        return false;
    if (WeaponsManager* manager = player.weaponsManager())
        manager->UpdateHud(false);
    PlaySound();
    PropsReport::Of(engine()).PickupTaken(static_cast<int>(pickupType), name());
    // A firearm or melee weapon that only gave up its ammunition stays in the level; from here
    // only ammunition boxes and thrown stacks go to the respawner.
    if (pickupType == EType::Ammo || pickupType == EType::Thrown)
        Respawner::StartRespawn(&gameObject(), 0.0f);
    return true;
}

void Pickup::Take() {
    PropsReport::Of(engine()).PickupTaken(static_cast<int>(pickupType), name());
    PlaySound();
    Respawner::StartRespawn(&gameObject(), 0.0f);
}

void Pickup::PlaySound() { Utils::KVNAudio::PlayClipAtPoint(engine(), pickupSound, transform().position(), 0.0f); }

} // namespace Korvane
