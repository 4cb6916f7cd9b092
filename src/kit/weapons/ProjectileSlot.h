#pragma once
// One projectile type a firearm can load: its reserve's ammunition name, the cartridges
// in the magazine, what is spawned per projectile and the shell ejected per shot.
#include "platform/core/Template.h"

#include <string>

namespace fen {
template <class T> class TypeBuilder;
}

namespace Korvane {

struct ProjectileSlot {
    std::string ammoType;
    int currentAmmo = 15;
    fen::TemplateRef projectile;
    fen::TemplateRef shell;

    ProjectileSlot() = default;
    explicit ProjectileSlot(int initial) : currentAmmo(initial) {}

    static void Reflect(fen::TypeBuilder<ProjectileSlot>& t);

    bool isEmpty() const { return currentAmmo <= 0; }
    void AddAmmo(int amount) { currentAmmo += amount; }
    void SetAmmo(int amount) { currentAmmo = amount; }
    void DecrementAmmo() { --currentAmmo; }
};

} // namespace Korvane
