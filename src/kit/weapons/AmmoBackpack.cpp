/*
 * Keeps the reserve as a list of named entries and does each operation by a linear search for the
 * name. Everything but GetNames and the infinite-ammo case of IsEmpty goes through Entry and
 * FindIndex, which logs a miss, so the callers only choose what a missing entry means. Setters do
 * nothing for an unknown name.
 */
#include "kit/weapons/AmmoBackpack.h"

#include "platform/base/Log.h"
#include "platform/core/Reflect.h"

#include <algorithm>

namespace Korvane {

void Ammunition::Reflect(fen::TypeBuilder<Ammunition>& t) {
    t.Field("name", &Ammunition::name)
        .Field("hudIcon", &Ammunition::hudIcon)
        .Field("currentAmmo", &Ammunition::currentAmmo)
        .Field("maxAmmo", &Ammunition::maxAmmo);
}

void AmmoBackpack::Reflect(fen::TypeBuilder<AmmoBackpack>& t) {
    t.Field("ammunition", &AmmoBackpack::ammunition).Field("infiniteAmmo", &AmmoBackpack::infiniteAmmo);
}

int AmmoBackpack::FindIndex(const std::string& name) const {
    for (std::size_t i = 0; i < ammunition.size(); ++i)
        if (ammunition[i].name == name)
            return static_cast<int>(i);
    fen::Log::Error("Incorrect ammo name: " + name);
    return -1;
}

// The pointer leads into the ammunition vector, so it must not be kept across a change to that
// list.
const Ammunition* AmmoBackpack::Entry(const std::string& name) const {
    const int i = FindIndex(name);
    return i < 0 ? nullptr : &ammunition[static_cast<std::size_t>(i)];
}

Ammunition* AmmoBackpack::Entry(const std::string& name) {
    return const_cast<Ammunition*>(static_cast<const AmmoBackpack*>(this)->Entry(name));
}

// Infinite ammo is answered before the lookup, so no name is searched or logged then, and the
// stored counts do not matter.
bool AmmoBackpack::IsEmpty(const std::string& name) const {
    if (infiniteAmmo)
        return false;
    const Ammunition* a = Entry(name);
    return a && a->currentAmmo < 1;
}

bool AmmoBackpack::IsFull(const std::string& name) const {
    const Ammunition* a = Entry(name);
    return !a || a->currentAmmo >= a->maxAmmo;
}

int AmmoBackpack::GetCurrentAmmo(const std::string& name) const {
    const Ammunition* a = Entry(name);
    return a ? a->currentAmmo : 0;
}

int AmmoBackpack::GetMaxAmmo(const std::string& name) const {
    const Ammunition* a = Entry(name);
    return a ? a->maxAmmo : 0;
}

void AmmoBackpack::SetCurrentAmmo(const std::string& name, int value) {
    // The inner max keeps the upper bound at 0 or more, because std::clamp requires its bounds in
    // order even if maxAmmo is negative.
    if (Ammunition* a = Entry(name))
        a->currentAmmo = std::clamp(value, 0, std::max(0, a->maxAmmo));
}

void AmmoBackpack::SetMaxAmmo(const std::string& name, int value) {
    // currentAmmo is left as it is. If it now exceeds the maximum, IsFull reads true and AddAmmo
    // refuses more.
    if (Ammunition* a = Entry(name))
        a->maxAmmo = value;
}

std::string AmmoBackpack::GetHudIcon(const std::string& name) const {
    const Ammunition* a = Entry(name);
    return a ? a->hudIcon : std::string();
}

void AmmoBackpack::SetHudIcon(const std::string& name, const std::string& icon) {
    if (Ammunition* a = Entry(name))
        a->hudIcon = icon;
}

// With 20 of 30 held and amount 15, space is 10: the entry becomes 30, amount becomes 5 and the
// result is true. On false, amount is unchanged.
bool AmmoBackpack::AddAmmo(const std::string& name, int& amount) {
    Ammunition* a = Entry(name);
    if (!a)
        return false;
    const int space = a->maxAmmo - a->currentAmmo;
    const int added = std::min(std::max(0, amount), space);
    // Nothing added (no space, or nothing offered) is not an addition.
    if (space <= 0 || added <= 0)
        return false;
    a->currentAmmo += added;
    amount = std::max(0, amount - space);
    return true;
}

std::vector<std::string> AmmoBackpack::GetNames() const {
    std::vector<std::string> out;
    for (const Ammunition& a : ammunition)
        out.push_back(a.name);
    return out;
}

} // namespace Korvane
