/*
 * Ties the damage component classes to the names the type registry knows them by; within the
 * DamageHandler family, a base is registered before the classes that inherit from it.
 */
#include "kit/damage/KitDamageTypes.h"

#include "kit/damage/DamageHandler.h"
#include "kit/damage/DamagePoint.h"
#include "kit/damage/Health.h"
#include "kit/damage/PlayerCharacter.h"
#include "kit/damage/Respawner.h"
#include "kit/utils/KVNEventCodec.h"
#include "platform/core/Reflect.h"

namespace Korvane {

void RegisterKitDamageTypes() {
    fen::Types::Register<DamageHandler>("DamageHandler");
    fen::Types::Register<Health>("Health");
    fen::Types::Register<Character>("Character");
    fen::Types::Register<PlayerCharacter>("PlayerCharacter");
    fen::Types::Register<DamagePoint>("DamagePoint");
    fen::Types::Register<Respawner>("Respawner");
}

} // namespace Korvane
