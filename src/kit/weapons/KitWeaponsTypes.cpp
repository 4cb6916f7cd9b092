/*
 * Makes the weapon components known to fen::Types, each under a string equal to its class name;
 * plain data such as ProjectileSlot and Ammunition is not registered here.
 */
#include "kit/weapons/KitWeaponsTypes.h"

#include "kit/weapons/AmmoBackpack.h"
#include "kit/weapons/Firearms.h"
#include "kit/weapons/Melee.h"
#include "kit/weapons/Shell.h"
#include "kit/weapons/WeaponsManager.h"
#include "platform/core/Reflect.h"

namespace Korvane {

void RegisterKitWeaponsTypes() {
    fen::Types::Register<WeaponBase>("WeaponBase");
    fen::Types::Register<Firearms>("Firearms");
    fen::Types::Register<Melee>("Melee");
    fen::Types::Register<Shell>("Shell");
    fen::Types::Register<AmmoBackpack>("AmmoBackpack");
    fen::Types::Register<WeaponsManager>("WeaponsManager");
}

} // namespace Korvane
