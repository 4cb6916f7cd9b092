#pragma once
// The player's character: the hub through which the player's weapons manager, ammunition
// backpack and camera find each other. Each is looked up when asked for, on this object
// or below it, so a component added later is still found.
#include "kit/damage/Character.h"

namespace fen {
class Camera;
}

namespace Korvane {

class WeaponsManager;
class AmmoBackpack;

class PlayerCharacter : public Character {
public:
    static void Reflect(fen::TypeBuilder<PlayerCharacter>& t);

    bool isPlayer() const override { return true; }
    bool isNPC() const override { return false; }

    WeaponsManager* weaponsManager() const;
    AmmoBackpack* ammoBackpack() const;
    // The first camera below the player.
    fen::Camera* getCamera() const;
};

} // namespace Korvane
