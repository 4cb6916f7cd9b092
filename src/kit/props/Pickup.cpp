#include "kit/props/Pickup.h"

#include "kit/damage/PlayerCharacter.h"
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
}

bool Pickup::CheckDistance(const fen::Transform& playerTransform) const {
    return glm::distance(playerTransform.position(), transform().position()) <= pickupDistance;
}

void Pickup::PickupItem(PlayerCharacter& player) {
    (void)player;
    Pickuped.Invoke();
}

void Pickup::OnSpawn() {}

void Pickup::OnRespawn() { amount = nativeAmount; }

bool Pickup::GiveAmmo(PlayerCharacter& player) {
    (void)player;
    return false;
}

void Pickup::Take() {}

void Pickup::PlaySound() {}

} // namespace Korvane
