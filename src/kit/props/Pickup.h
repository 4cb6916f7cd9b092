#pragma once
// An item lying in a level that the player takes with the use action: a health pack, a
// melee weapon, a firearm, a box of ammunition or a stack of throwables. The player
// camera tests the reach and calls PickupItem; a taken pickup is handed to the respawner.
#include "kit/utils/KVNEvent.h"
#include "platform/audio/fwd.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <string>

namespace fen {
template <class T> class TypeBuilder;
class AudioClip;
class Transform;
} // namespace fen

namespace Korvane {

class PlayerCharacter;

class Pickup : public fen::Behaviour {
public:
    enum class EType : std::uint8_t { Health = 0, Melee = 1, Firearms = 2, Ammo = 3, Thrown = 4 };

    // Percent chance that a copy dropped by a death stays in the level.
    int dropChance = 75;
    EType pickupType = EType::Health;
    float pickupDistance = 1.5f;
    fen::AssetRef<fen::AudioClip> pickupSound;
    // Health points, cartridges or number of throwables.
    int amount = 10;
    // Ammunition name in the backpack.
    std::string ammoType;
    // Weapon name in the weapons manager.
    std::string weaponType;
    // Raised at every take attempt.
    Events::KVNEvent Pickuped;
    // amount as it was at creation; a respawn restores it.
    int nativeAmount = 0;

    static void Reflect(fen::TypeBuilder<Pickup>& t);

    EType PickupType() const { return pickupType; }
    void PickupType(EType value) { pickupType = value; }
    int Amount() const { return amount; }
    void Amount(int value) { amount = value; }
    const std::string& AmmoType() const { return ammoType; }
    void AmmoType(const std::string& value) { ammoType = value; }
    const std::string& WeaponType() const { return weaponType; }
    void WeaponType(const std::string& value) { weaponType = value; }

    void OnCreate() override;

    // The player stands within pickupDistance of the pickup.
    bool CheckDistance(const fen::Transform& playerTransform) const;
    // The take attempt.
    void PickupItem(PlayerCharacter& player);
    // The same from a handle's pointer; nothing without a player.
    void PickupItem(PlayerCharacter* player) {
        if (player)
            PickupItem(*player);
    }
    // A dying object dropped this copy: it stays by dropChance, else it goes at once.
    void OnSpawn();
    void OnRespawn();

private:
    // Adds the ammunition that fits; true when anything was added.
    bool GiveAmmo(PlayerCharacter& player);
    // Sound where it lies, then handed to the respawner.
    void Take();
    void PlaySound();

    fen::Handle<fen::Transform> m_Transform;
};

} // namespace Korvane
