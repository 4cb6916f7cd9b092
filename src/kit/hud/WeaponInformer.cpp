/*
 * Shows the weapon in hand: its name, ammunition counts, ammunition icon and firing mode. The
 * update calls write a text or sprite only when its value changes, so they can be repeated
 * cheaply, and ShowWeapon decides separately which parts are visible. Updates do not depend on
 * visibility, so hidden parts still take new values.
 */
#include "kit/hud/WeaponInformer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <charconv>

namespace Korvane {

namespace {

// Writes n in decimal when it differs from what the text last showed.
void ShowCount(fen::Text* text, std::optional<int>& shown, int n) {
    // An empty shown never equals n, so the first count is written even when it is 0. Without a
    // text nothing is recorded, and the same count is still written once a text exists.
    if (!text || shown == n)
        return;
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    text->text.assign(digits, end);
    shown = n;
}

void SetObjectActive(fen::Behaviour* part, bool value) {
    if (part)
        part->gameObject().SetActive(value);
}

} // namespace

void WeaponInformer::Reflect(fen::TypeBuilder<WeaponInformer>& t) {
    t.Field("allAmmoText", &WeaponInformer::allAmmoText)
        .Field("currentAmmoText", &WeaponInformer::currentAmmoText)
        .Field("ammoIcon", &WeaponInformer::ammoIcon)
        .Field("shootingModeIcon", &WeaponInformer::shootingModeIcon)
        .Field("SMAutomatic", &WeaponInformer::SMAutomatic)
        .Field("SMSingle", &WeaponInformer::SMSingle)
        .Field("SMDouble", &WeaponInformer::SMDouble)
        .Field("SMTriple", &WeaponInformer::SMTriple)
        .Field("weaponNameText", &WeaponInformer::weaponNameText)
        .Field("ammoSeparator", &WeaponInformer::ammoSeparator)
        .Field("panel", &WeaponInformer::panel);
}

void WeaponInformer::AwakeInformer() {}

void WeaponInformer::UpdateAmmoIcon(std::string_view sprite) {
    if (fen::Image* icon = ammoIcon.Get(); icon && icon->sprite != sprite)
        icon->sprite.assign(sprite);
}

void WeaponInformer::UpdateCurrentAmmoInfo(int count) { ShowCount(currentAmmoText.Get(), m_ShownCurrent, count); }

void WeaponInformer::UpdateAllAmmoInfo(int count) { ShowCount(allAmmoText.Get(), m_ShownAll, count); }

void WeaponInformer::UpdateShootingModeIcon(EFiringMode mode) {
    // The automatic icon is also the fallback for a mode without a case below.
    const std::string* sprite = &SMAutomatic;
    switch (mode) {
    case EFiringMode::Single: sprite = &SMSingle; break;
    case EFiringMode::Double: sprite = &SMDouble; break;
    case EFiringMode::Triple: sprite = &SMTriple; break;
    default: break;
    }
    if (fen::Image* icon = shootingModeIcon.Get(); icon && icon->sprite != *sprite)
        icon->sprite = *sprite;
}

// Compares with the text itself, not a remembered value, so a name changed from elsewhere is put
// right on the next call.
void WeaponInformer::UpdateWeaponName(std::string_view name) {
    if (fen::Text* text = weaponNameText.Get(); text && text->text != name)
        text->text.assign(name);
}

void WeaponInformer::SetActive(bool value) { ShowWeapon(value, value); }

// Ammunition parts need both flags, the name and panel only inHand: (true, false) shows a named
// weapon without counts, and (false, true) hides everything.
void WeaponInformer::ShowWeapon(bool inHand, bool withAmmo) {
    const bool counts = inHand && withAmmo;
    SetObjectActive(ammoIcon.Get(), counts);
    SetObjectActive(allAmmoText.Get(), counts);
    SetObjectActive(currentAmmoText.Get(), counts);
    SetObjectActive(ammoSeparator.Get(), counts);
    SetObjectActive(shootingModeIcon.Get(), counts);
    SetObjectActive(weaponNameText.Get(), inHand);
    SetObjectActive(panel.Get(), inHand);
}

} // namespace Korvane
