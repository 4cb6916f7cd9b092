#pragma once
// The HUD's weapon display: rounds in the magazine and in reserve, the ammunition icon,
// the firing-mode icon and the weapon's name. A plain record owned by the HUD; the
// template fills its references. Texts are written only when their value changes.
#include "kit/weapons/EFiringMode.h"
#include "platform/core/Handle.h"

#include <optional>
#include <string>
#include <string_view>

namespace fen {
template <class T> class TypeBuilder;
class Image;
class Text;
} // namespace fen

namespace Korvane {

class WeaponInformer {
public:
    fen::Handle<fen::Text> allAmmoText;
    fen::Handle<fen::Text> currentAmmoText;
    fen::Handle<fen::Image> ammoIcon;
    fen::Handle<fen::Image> shootingModeIcon;
    // Firing-mode sprites by texture name.
    std::string SMAutomatic, SMSingle, SMDouble, SMTriple;
    // The name of the weapon in hand; optional.
    fen::Handle<fen::Text> weaponNameText;
    // What stands between the two counts ("/"); optional, shown and hidden with them.
    fen::Handle<fen::Text> ammoSeparator;
    // The block's backing; optional, hidden while no weapon is in hand.
    fen::Handle<fen::Image> panel;

    static void Reflect(fen::TypeBuilder<WeaponInformer>& t);

    void AwakeInformer();
    void UpdateAmmoIcon(std::string_view sprite);
    void UpdateCurrentAmmoInfo(int count);
    void UpdateAllAmmoInfo(int count);
    void UpdateShootingModeIcon(EFiringMode mode);
    void UpdateWeaponName(std::string_view name);
    void SetActive(bool value);
    // A weapon in hand shows its name; only one with ammunition (not a knife) shows the
    // counts, their icon and separator and the firing mode. SetActive(v) is ShowWeapon(v, v).
    void ShowWeapon(bool inHand, bool withAmmo);

private:
    // The last counts shown, so an unchanged count writes no text.
    std::optional<int> m_ShownCurrent, m_ShownAll;
};

} // namespace Korvane
