#pragma once
// The player's weapon inventory: a fixed list of slots, which the player has, which one
// is in hand, and the change between them. The single entry for the player's weapon
// actions from input. At level start it takes the menu's gun choice as its start index:
// the weapon taken into the hand is the first available slot after it.
#include "kit/hud/ECrosshair.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fen {
template <class T> class TypeBuilder;
class AudioSource;
} // namespace fen

namespace Korvane {

class WeaponBase;
class Firearms;
class PlayerCharacter;
class KVNInputManager;
class FirstPersonWeaponSway;
class HudElements;

enum class EWeaponType : std::uint8_t { Standart = 0, Keep = 1, Thrown = 2 };
enum class EIronsightingMode : std::uint8_t { Press = 0, Click = 1, Mixed = 2 };

struct WeaponSlot {
    bool available = false;
    EWeaponType type = EWeaponType::Standart;
    fen::Handle<WeaponBase> weapon;
    fen::Handle<WeaponBase> subWeapon;
    // Thrown into the world when the weapon is dropped.
    fen::TemplateRef dropout;

    static void Reflect(fen::TypeBuilder<WeaponSlot>& t);
};

class WeaponsManager : public fen::Behaviour {
public:
    static constexpr const char* ChangeRoutine = "ChangeWeapon";

    int maxWeapons = 2;
    fen::AssetRef<fen::AudioClip> switchWeapon;
    fen::AssetRef<fen::AudioClip> switchShootingMode;
    fen::AssetRef<fen::AudioClip> subWeaponOnOff;
    fen::AssetRef<fen::AudioClip> switchProjectile;
    EIronsightingMode ironsightingMode = EIronsightingMode::Mixed;
    std::vector<WeaponSlot> weapons{WeaponSlot{}};

    static void Reflect(fen::TypeBuilder<WeaponsManager>& t);

    int size() const { return static_cast<int>(weapons.size()); }
    int weaponIndex() const { return m_WeaponIndex; }
    int weaponsCount() const { return m_WeaponsCount; }
    bool isSubweapon() const { return m_IsSubweapon; }
    bool haveAnyWeapon() const { return m_WeaponIndex >= 0; }
    bool crowded() const { return m_WeaponsCount >= maxWeapons; }
    // The weapon in hand: null when the index is outside the list or nothing is visible.
    WeaponBase* weapon() const;
    Firearms* firearm() const;
    bool isMelee() const { return firearm() == nullptr; }
    bool bespoken() const;
    bool changing() const { return m_Changing; }
    // The weapon sway of the weapon in hand (or of the slot last described), or null.
    FirstPersonWeaponSway* m_FPWeapSway() const;

    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;

    // Input operations; each does nothing while busy or with nothing in hand.
    void WeaponFire();
    void WeaponReset();
    void ReloadWeapon();
    void SwitchFiremode();
    void SwitchAmmotype();
    void SwitchToSubWeapon();
    void SelectWeaponByIndex(int i);
    void SelectPreviousWeapon();
    void SelectNextWeapon();
    void DropCurrentWeapon();

    void UpdateHud(bool updateAll);
    void ChangeEmptyToFirstAvaliable();
    bool PickupWeapon(const std::string& name, bool isFirearm, int cartridges);
    bool PickupWeapon(int index, bool isFirearm, int cartridges);
    bool WeaponIsAvailable(const std::string& name) const;
    bool WeaponTypeIsStandart(const std::string& name) const;
    std::vector<std::string> GetNames() const;
    // The point sprite of the weapon in hand and, through view, its crosshair view.
    ECrosshair::EPointMode GetCurrentWeaponPointMode(ECrosshair::EView& view) const;

    // Where the menu's gun choice is read at creation; the game installs it (the kit
    // does not link the menus). Without one the choice reads 0.
    static void SetGunChoiceSource(int (*source)());

    // Hands this manager's operations to the player's input manager.
    void FillCompanions(KVNInputManager& input);

    fen::Routine ChangeWeapon();

private:
    bool InRange(int i) const { return i >= 0 && i < size(); }
    bool SlotAvailable(int i) const { return InRange(i) && weapons[static_cast<std::size_t>(i)].available; }
    // The weapon in hand is there and not busy.
    bool Ready() const;
    void RefreshReferences(int i);
    void InitialiseWeapons();
    void RunChange();
    // First available slot from the start other than the one in hand; -1 when none.
    int FirstAvailableOther() const;
    bool FindFirstAvailable();
    void Recount();
    void Drop(int i, int replacement);
    void ThrowOut(int i);
    int FindByName(const std::string& name) const;
    PlayerCharacter* player() const;
    HudElements* hud() const;
    void RefreshInformerAndCrosshair();
    void Play(const fen::AssetRef<fen::AudioClip>& clip);

    fen::Handle<fen::GameObject> m_WeaponGo;
    fen::Handle<WeaponBase> m_Weapon;
    fen::Handle<Firearms> m_Firearm;
    int m_WeaponIndex = -1;
    int m_WeaponsCount = 0;
    bool m_IsSubweapon = false;
    bool m_Changing = false;
    fen::Handle<fen::AudioSource> m_Audio;
    fen::Handle<PlayerCharacter> m_Player;
    fen::Handle<FirstPersonWeaponSway> m_FPWeapSwayHandle;
};

} // namespace Korvane
