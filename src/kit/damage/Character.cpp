/*
 * Registers both character classes with their inherited fields only and finds the player's
 * equipment and camera among its children. Nothing is cached: each call searches again, so callers
 * see the current hierarchy and must expect null.
 */
#include "kit/damage/PlayerCharacter.h"

#include "kit/weapons/AmmoBackpack.h"
#include "kit/weapons/WeaponsManager.h"
#include "platform/core/Reflect.h"
#include "platform/render/Camera.h"

namespace Korvane {

void Character::Reflect(fen::TypeBuilder<Character>& t) { t.Inherit<Health>(); }

void PlayerCharacter::Reflect(fen::TypeBuilder<PlayerCharacter>& t) { t.Inherit<Character>(); }

WeaponsManager* PlayerCharacter::weaponsManager() const { return GetComponentInChildren<WeaponsManager>(true); }

AmmoBackpack* PlayerCharacter::ammoBackpack() const { return GetComponentInChildren<AmmoBackpack>(true); }

fen::Camera* PlayerCharacter::getCamera() const { return GetComponentInChildren<fen::Camera>(true); }

} // namespace Korvane
